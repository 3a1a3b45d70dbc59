#include "x11/canvas/images.h"

#include "raster/colour.h"
#include "raster/picture.h"
#include "x11/canvas/context.h"
#include "x11/canvas/pixel_format.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

int DepthOf(Display* display)
{
    return XDisplayPlanes(display, XDefaultScreen(display));
}

Visual* VisualOf(Display* display)
{
    return XDefaultVisual(display, XDefaultScreen(display));
}

char* RowOf(const XImage& image, int y)
{
    return image.data + static_cast<size_t>(y) * image.bytes_per_line;
}

// An image in this machine's layout, which Xlib converts where the server's differs.
cXImage CreateImage(Display* display, Visual* visual, int depth, int bitsPerPixel, int width, int height)
{
    cXImage image(XCreateImage(display, visual, depth, ZPixmap, 0, nullptr, width, height, 8, 0));
    if (!image)
        return nullptr;
    image->byte_order = LSBFirst;
    image->bits_per_pixel = bitsPerPixel;
    image->bytes_per_line = width * (bitsPerPixel / 8);
    image->data = static_cast<char*>(std::malloc(static_cast<size_t>(height) * image->bytes_per_line));
    return image->data && XInitImage(image.get()) ? std::move(image) : nullptr;
}

Pixmap MakeMask(Display* display, const unsigned int* pixels, int width, int height)
{
    constexpr int kHalfOpaque = 0x80;
    const size_t rowBytes = (width + 7) / 8;
    std::vector<char> bits(rowBytes * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (ChannelOf(*pixels++, kAlphaChannel) >= kHalfOpaque)
                bits[y * rowBytes + x / 8] |= static_cast<char>(1 << x % 8);
    return XCreateBitmapFromData(display, XDefaultRootWindow(display), bits.data(), width, height);
}

} // namespace

cXImage PictureToXImage(const unsigned int* pixels, int width, int height, int depth, Display* display, Visual* visual)
{
    if (!pixels || !display || !visual || width < 1 || height < 1)
        return nullptr;
    const cPixelFormat format(depth, *visual);
    cXImage image =
        format.IsSupported() ? CreateImage(display, visual, depth, format.BitsPerPixel(), width, height) : nullptr;
    for (int y = 0; image && y < height; ++y, pixels += width) {
        if (format.IsDirect())
            std::memcpy(RowOf(*image, y), pixels, image->bytes_per_line);
        else
            for (int x = 0; x < width; ++x)
                XPutPixel(image.get(), x, y, format.Pack(pixels[x]));
    }
    return image;
}

bool PutPixels(Display* display, Drawable drawable, GC gc, const unsigned int* pixels, int width, const sRect& part,
               sPoint to)
{
    const cXImage rows = PictureToXImage(pixels + static_cast<size_t>(part.y) * width, width, part.height,
                                         DepthOf(display), display, VisualOf(display));
    if (rows)
        XPutImage(display, drawable, gc, rows.get(), part.x, 0, to.x, to.y, part.width, part.height);
    return rows != nullptr;
}

bool GetPixels(Display* display, Drawable drawable, const sRect& part, cPicture& picture, sPoint to)
{
    const cPixelFormat format(DepthOf(display), *VisualOf(display));
    const cXImage image(XGetImage(display, drawable, part.x, part.y, part.width, part.height, AllPlanes, ZPixmap));
    if (!image || !format.IsSupported())
        return false;
    const bool sameLayout = format.IsDirect() && image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
    for (int y = 0; y < part.height; ++y) {
        unsigned int* const row = picture.Row(to.y + y) + to.x;
        if (sameLayout) {
            std::memcpy(row, RowOf(*image, y), part.width * sizeof *row);
            continue;
        }
        for (int x = 0; x < part.width; ++x) {
            const auto value = static_cast<uint32_t>(XGetPixel(image.get(), x, y));
            row[x] = format.IsDirect() ? value : format.Unpack(value);
        }
    }
    return true;
}

sWindowIcon MakeIconPixmaps(Display* display, const unsigned int* pixels, int width, int height)
{
    if (!pixels || width < 1 || height < 1)
        return {};
    const Pixmap pixmap = XCreatePixmap(display, XDefaultRootWindow(display), width, height, DepthOf(display));
    const cXContext context(pixmap, display);
    if (context.Get() && PutPixels(display, pixmap, context.Get(), pixels, width, {0, 0, width, height}, {}))
        return {pixmap, MakeMask(display, pixels, width, height)};
    XFreePixmap(display, pixmap);
    return {};
}

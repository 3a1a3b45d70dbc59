/*
 * Manages the storage of a picture: sizing, filling, handing buffers in and out, turning, cropping
 * and unpacking. The pixel buffer and the two sides have to change together, so sizes are set
 * through SetSize or TakePixels, and Free clears all three. Operations that could fail halfway
 * build their result in a separate buffer and bring it in by TakePixels or Swap.
 */
#include "raster/picture.h"

#include "base/byte_reader.h"
#include "raster/colour.h"
#include "raster/picture_scale.h"
#include "raster/pixel_buffer.h"

#include <algorithm>
#include <utility>
#include <zlib.h>

namespace {

constexpr uint32_t kPackedHeaderSize = 8;
constexpr uint32_t kMaxPackedSide = 65536;
// No deflate stream inflates to more than this many times its size.
constexpr uint64_t kMaxInflation = 1032;

} // namespace

cPicture& cPicture::operator=(cPicture&& other) noexcept
{
    // Going through a temporary leaves the other picture empty, frees the old pixels when it ends,
    // and lets a picture be assigned to itself.
    cPicture taken(std::move(other));
    Swap(taken);
    return *this;
}

bool cPicture::Create(int w, int h)
{
    return w >= 1 && h >= 1 && SetSize(w, h);
}

bool cPicture::SetSize(int w, int h)
{
    const int count = PixelCount<unsigned int>(w, h);
    // Only the count is compared: going from 4 x 3 to 6 x 2 keeps the same twelve pixels in
    // sequence, now cut into different rows.
    if (count != m_pixels.count) {
        Free();
        m_pixels.ResizeZeroed(count);
    }
    if (count == 0)
        return false;
    m_width = w;
    m_height = h;
    return true;
}

bool cPicture::CreateFilled(unsigned int colour, int w, int h)
{
    if (!Create(w, h))
        return false;
    // Needed even after a resize, since Create may have kept the old pixels.
    std::ranges::fill(Pixels(), colour);
    return true;
}

void cPicture::Free()
{
    m_pixels.Free();
    m_width = m_height = 0;
}

void cPicture::MakeOpaque()
{
    for (unsigned int& pixel : Pixels())
        pixel = Opaque(pixel);
}

// The source must not lie in this picture's own buffer, which Create may free before the copy.
bool cPicture::SetPixels(const unsigned int* source, int w, int h, bool flip)
{
    if (!source || !Create(w, h))
        return false;
    for (int y = 0; y < h; ++y)
        std::copy_n(source + static_cast<size_t>(flip ? h - 1 - y : y) * w, w, Row(y));
    return true;
}

bool cPicture::TakePixels(_typebuf<unsigned int>& buffer, int w, int h)
{
    Free();
    if (buffer.count == 0 || buffer.count != PixelCount<unsigned int>(w, h)) {
        buffer.Free();
        return false;
    }
    // The picture was emptied above, so the caller's buffer gets no old pixels back.
    m_pixels.Swap(buffer);
    m_width = w;
    m_height = h;
    return true;
}

bool cPicture::ReleasePixels(_typebuf<unsigned int>& buffer, int& outWidth, int& outHeight)
{
    if (IsEmpty())
        return false;
    outWidth = m_width;
    outHeight = m_height;
    m_pixels.Swap(buffer);
    // After the swap this drops whatever the caller's buffer held before, and resets the sides.
    Free();
    return true;
}

bool cPicture::ReleaseAsRGBX(_typebuf<unsigned int>& buffer, int& outWidth, int& outHeight, bool opaque, bool keepOrder)
{
    for (unsigned int& pixel : Pixels()) {
        // 0xFF112233 becomes 0x332211FF and then 0x00332211, which little-endian memory stores as
        // 11 22 33 00.
        pixel = __builtin_bswap32(pixel) >> 8;
        if (opaque)
            pixel = Opaque(pixel);
    }
    if (!keepOrder)
        FlipVertical();
    return ReleasePixels(buffer, outWidth, outHeight);
}

void cPicture::Swap(cPicture& other) noexcept
{
    m_pixels.Swap(other.m_pixels);
    std::swap(m_width, other.m_width);
    std::swap(m_height, other.m_height);
}

bool cPicture::FlipVertical()
{
    ReverseRows(GetPixels(), m_width, m_height);
    return !IsEmpty();
}

bool cPicture::Rotate(int angle)
{
    switch (angle) {
    case 0:
        return true;
    case 180:
        // Reversing the whole pixel sequence mirrors rows and columns at once, which is a half
        // turn.
        std::ranges::reverse(Pixels());
        return !IsEmpty();
    case 90:
    case 270: {
        _typebuf<unsigned int> turned;
        const auto turn = angle == 90 ? RotatePixels90 : RotatePixels270;
        // A quarter turn swaps the sides. Angles are not normalised, so -90 or 360 ends in the
        // default case.
        return turn(GetPixels(), m_width, m_height, turned) && TakePixels(turned, m_height, m_width);
    }
    default:
        return false;
    }
}

bool cPicture::CopyRect(sPixelRect& rect, cPicture* destination) const
{
    const sPixelRect inside = PartInside(rect.x, rect.y, rect.w, rect.h, m_width, m_height);
    if (!destination || inside.w == 0)
        return false;
    rect = inside;

    cPicture temporary;
    // Sizing the destination directly would destroy the source when both are the same picture.
    cPicture& copy = destination == this ? temporary : *destination;
    if (!copy.SetSize(rect.w, rect.h))
        return false;
    const int firstRow = gPictureTopDown ? rect.y : m_height - rect.y - rect.h;
    for (int y = 0; y < rect.h; ++y)
        std::copy_n(Row(firstRow + y) + rect.x, rect.w, copy.Row(y));
    destination->Swap(copy);
    return true;
}

bool cPicture::Unpack(const void* data, uint32_t length)
{
    if (!data || length <= kPackedHeaderSize)
        return false;
    const std::span packed(static_cast<const unsigned char*>(data), length);
    cByteReader header(packed);
    const uint32_t w = header.U32();
    const uint32_t h = header.U32();
    if (w > kMaxPackedSide || h > kMaxPackedSide)
        return false;

    const auto stream = packed.subspan(kPackedHeaderSize);
    // Sides of at most 65536 keep this product within 2^34, so it cannot wrap in 64 bits.
    const uint64_t size = uint64_t{w} * h * sizeof(unsigned int);
    _typebuf<unsigned int> pixels;
    // Tested before allocating: a stream of 100 bytes can back at most 103200 bytes, or 25800
    // pixels.
    if (size > INT32_MAX || size > stream.size() * kMaxInflation || !AllocatePixels(pixels, w, h))
        return false;
    uLongf inflated = size;
    // zlib reads the room from `inflated` and writes back the bytes produced, so a stream that
    // ends early shows up as a smaller size.
    if (uncompress(reinterpret_cast<Bytef*>(pixels.data), &inflated, stream.data(), stream.size()) != Z_OK ||
        inflated != size)
        return false;
    if (gPictureTopDown)
        ReverseRows(pixels.data, w, h);
    return TakePixels(pixels, w, h);
}

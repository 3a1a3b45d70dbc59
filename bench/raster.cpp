// The hot path of all text: a glyph's mask drawn at text size, against cairo's filtered mask paint.
#include "bench.h"
#include "raster/mask_drawing.h"

#include <cairo/cairo.h>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kMaskSide = 66;
constexpr int kSheetSide = 64;
constexpr int kGlyphs = 5000;
// Shrinks the 66-pixel mask to about 13.4 pixels.
constexpr float kScale = 13.0f / 64;

// Counted by the operator new below, which also serves the standard containers; direct calls to
// malloc are not included.
size_t gAllocations = 0;

// A letter O.
std::vector<uint8_t> Ring(int stride)
{
    std::vector<uint8_t> mask(stride * kMaskSide);
    for (int y = 0; y < kMaskSide; ++y)
        for (int x = 0; x < kMaskSide; ++x)
            mask[y * stride + x] = 255 * std::clamp(5 - std::abs(std::hypot(x - 32.5, y - 32.5) - 27), 0.0, 1.0);
    return mask;
}

// Steps of 0.37 vary the fraction of a pixel at which glyphs land. The largest position, 127 *
// 0.37 = 47, plus 13.4 still fits the sheet's 64.
float PenPosition(int glyph)
{
    return glyph % 128 * 0.37f;
}

double TimeCairo(std::vector<uint32_t>& pixels)
{
    // Cairo requires its own row alignment, so the ring is built with this stride.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, kMaskSide);
    auto bytes = Ring(stride);
    auto* mask = cairo_image_surface_create_for_data(bytes.data(), CAIRO_FORMAT_A8, kMaskSide, kMaskSide, stride);
    auto* sheet = cairo_image_surface_create_for_data(reinterpret_cast<uint8_t*>(pixels.data()), CAIRO_FORMAT_RGB24,
                                                      kSheetSide, kSheetSide, kSheetSide * sizeof(uint32_t));
    cairo_t* cairo = cairo_create(sheet);
    const double seconds = BestSeconds([&] {
        for (int glyph = 0; glyph < kGlyphs; ++glyph) {
            const cairo_matrix_t matrix{kScale, 0, 0, kScale, PenPosition(glyph), 20.3};
            cairo_set_matrix(cairo, &matrix);
            // No source is set, because a new context paints opaque black, the colour that is
            // passed to DrawMask32.
            cairo_mask_surface(cairo, mask, 0, 0);
        }
    });
    // The surfaces use `bytes` and `pixels` in place, so they are released while both buffers
    // still exist.
    cairo_destroy(cairo);
    cairo_surface_destroy(sheet);
    cairo_surface_destroy(mask);
    return seconds;
}

} // namespace

void* operator new(size_t size)
{
    ++gAllocations;
    return std::malloc(size);
}

// Both forms of delete must use free, to match the malloc in operator new.
void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, size_t) noexcept
{
    std::free(block);
}

int main()
{
    const auto mask = Ring(kMaskSide);
    std::vector<uint32_t> pixels(kSheetSide * kSheetSide, 0xFFFFFFFF);
    cRasterDrawTarget32 target(pixels.data(), kSheetSide, kSheetSide);

    const auto drawPage = [&] {
        for (int glyph = 0; glyph < kGlyphs; ++glyph) {
            const sAffineMatrix matrix{kScale, 0, 0, kScale, PenPosition(glyph), 20.3f};
            DrawMask32(&target, mask.data(), kMaskSide, kMaskSide, 0xFF000000, false, &matrix, 0, 0);
        }
    };
    // The first page grows the drawing thread's scratch memory; after that, drawing allocates nothing.
    drawPage();
    gAllocations = 0;
    const double ours = BestSeconds(drawPage);
    // Read before the report, since TimeCairo allocates for its own ring.
    const size_t allocations = gAllocations;
    ReportRatio("66 x 66 mask at text size / cairo", ours, TimeCairo(pixels), 2);
    std::printf("Allocations while drawing: %zu\n", allocations);
    // Only an allocation fails the benchmark; a missed ratio is merely printed.
    return allocations != 0;
}

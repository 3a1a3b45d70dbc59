/*
 * Checks the drawing of masks and images on small sheets whose pixels can be worked out by hand.
 * Matrices are tested first, since they place all that follows, then the targets that clip and
 * blend spans and pixels, and then masks, images and resampling on top of them. The last tests
 * give sizes and matrices that must be refused before any pixel is read or a large buffer is made.
 */
#include "raster/clip_control.h"
#include "raster/image_drawing.h"
#include "raster/image_transform.h"
#include "raster/mask_drawing.h"
#include "raster/resample.h"
#include "sheet.h"

#include <climits>
#include <gtest/gtest.h>
#include <numeric>

TEST(Matrix, ComposesAndInverts)
{
    // Scaling after the move doubles the offset of 10 to 20; scaling before it leaves 10.
    sAffineMatrix post{1, 0, 0, 1, 10, 0}, pre = post, inverse;
    MultiplyMatrix(post, {2, 0, 0, 2, 0, 0});
    PreMultiplyMatrix(pre, {2, 0, 0, 2, 0, 0});
    EXPECT_EQ(post, (sAffineMatrix{2, 0, 0, 2, 20, 0}));
    EXPECT_EQ(pre, (sAffineMatrix{2, 0, 0, 2, 10, 0}));
    // The determinant is 1 * 4 - 2 * 2 = 0, so there is no inverse.
    EXPECT_FALSE(InvertMatrix({1, 2, 2, 4, 0, 0}, inverse));

    // The point (3, 7) goes to (12, 18) by the first matrix and to (-2, 8) by the second. Both
    // ways back must agree.
    for (const sAffineMatrix m : {sAffineMatrix{2, 1, 0, 1, 6, 8}, {0, 1, -1, 0, 5, 5}}) {
        sFloatPoint p{3, 7};
        TransformPoint(m, p.x, p.y);
        sFloatPoint q = p;
        InverseTransformPoint(m, p.x, p.y);
        ASSERT_TRUE(InvertMatrix(m, inverse));
        TransformPoint(inverse, q.x, q.y);
        EXPECT_TRUE(p == q && p == (sFloatPoint{3, 7}));
    }
    sFloatRect bounds;
    // Here x becomes 5 - y, from -15 to 5, and y becomes x + 5, from 5 to 15. The result holds a
    // position and a size.
    TransformedBounds({0, 0, 10, 20}, {0, 1, -1, 0, 5, 5}, bounds);
    EXPECT_EQ(bounds, (sFloatRect{-15, 5, 20, 10}));
}

TEST(DrawTarget, BlendsConvertsAndStaysInside)
{
    _sheet<uint32_t> sheet(4, 1, 0x00FFFFFF);
    // Of columns -3 to 0 only the last is on the sheet. Colours of 64 bits keep red in the lowest
    // 16, those of 32 bits in bits 16 to 23, so 0x1100 becomes the red 0x11.
    EXPECT_TRUE(sheet.target.FillSpan64(-3, 0, 4, 0x0000'3300'2200'1100));
    // An opacity of 0.001 is too small to change a level, and the pixel must keep even its alpha
    // of 0.
    EXPECT_TRUE(sheet.target.BlendPixel32(1, 0, 0, 0.5) && sheet.target.BlendPixelGrey(2, 0, 0, 0.001));
    // The length must be cut without adding it to x, as 3 + INT_MAX overflows.
    EXPECT_TRUE(sheet.target.FillSpanGrey(3, 0, INT_MAX, 0x80));
    EXPECT_FALSE(sheet.target.BlendPixel32(4, 0, 0, 1) || sheet.target.FillSpan32(-5, 0, 5, 0));
    EXPECT_EQ(sheet.pixels, (std::vector<uint32_t>{0xFF112233, 0xFF808080, 0x00FFFFFF, 0xFF808080}));
    EXPECT_FALSE(cRasterDrawTarget32(nullptr, 4, 4).BlendPixel32(0, 0, 0, 1));

    sGreySheet grey(2, 1);
    // Weighted as luma, 0.299 * 16 + 0.587 * 32 + 0.114 * 48 is 29.
    grey.target.BlendPixel32(0, 0, 0x102030, 1);
    grey.target.opacity = 0.5;
    // Half of 255 is rounded down to 127.
    grey.target.FillSpanGrey(1, 0, 1, 255);
    EXPECT_EQ(grey.pixels, (Greys{29, 127}));
}

TEST(Mask, IsAveragedOverEachPixel)
{
    // Each expected level is the mask's mean over the pixel's area, with 0 outside the mask: moved
    // by half a pixel, the top row gives 200 / 2, (200 + 100) / 2 and 100 / 2; at half size, all
    // four give 340 / 4 = 85. At a hundredth of its width the mask leaves no trace, yet the call
    // succeeds.
    const uint8_t mask[] = {200, 100, 40, 0};
    const struct {
        sAffineMatrix matrix;
        bool bottomUp;
        Greys expected;
    } cases[] = {
        {{1, 0, 0, 1, 1, 0}, false, {0, 200, 100, 0, 40, 0}},
        {{}, true, {40, 0, 0, 200, 100, 0}},
        {{1, 0, 0, 1, 0.5, 0}, false, {100, 150, 50, 20, 20, 0}},
        {{-1, 0, 0, -1, 3, 2}, false, {0, 0, 40, 0, 100, 200}},
        {{0.5, 0, 0, 0.5, 0, 0}, false, {85, 0, 0, 0, 0, 0}},
        {{1000, 0, 0, 1000, -999, -999}, false, {200, 100, 100, 40, 0, 0}},
        {{0.01, 0, 0, 1, 0, 0}, false, {0, 0, 0, 0, 0, 0}},
        {{0, 1, 1, 0, 0, 0}, false, {200, 40, 0, 100, 0, 0}},
    };
    for (const auto& c : cases) {
        sGreySheet sheet(3, 2);
        EXPECT_TRUE(DrawMask32(&sheet.target, mask, 2, 2, 0xFFFFFF, c.bottomUp, &c.matrix, 0, 0));
        // The comparison serves as the tolerance: 1 for the enlargement by 1000, otherwise 0.
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(sheet.pixels[i], c.expected[i], c.matrix.a == 1000) << "case " << &c - cases;
    }
}

TEST(Mask, CountsTheClipOnce)
{
    // Under a clip of 128 a full mask must give 128; counting the clip twice would give 64. The
    // second mask lies far off the sheet, which is no failure.
    const uint8_t half = 128, full = 255;
    cClipControl clip;
    clip.PushRasterCopy(0, 0, &half, 1, 1);
    sGreySheet sheet(1, 1, 0, &clip);
    EXPECT_TRUE(DrawMaskAt(&sheet.target, &full, 1, 1, 0, 0, 255, kColourGrey));
    EXPECT_TRUE(DrawMaskAt(&sheet.target, &full, 1, 1, INT_MIN, INT_MAX, 255, kColourGrey));
    EXPECT_EQ(sheet.At(0, 0), 128);
}

TEST(Mask, IsBuiltFromAlphaOrGrey)
{
    // The first call takes alpha, inverts it and swaps the rows: 0xFF - 0x20 = 0xDF comes first,
    // then 0. The second takes the grey levels in their order.
    const uint32_t pixels[] = {0xFF101010, 0x20303030};
    sPixelBuffer<uint8_t> mask;
    ASSERT_TRUE(BuildMaskFromPicture(pixels, 1, 2, mask, false, false, false));
    EXPECT_EQ(Greys(mask.begin(), mask.end()), (Greys{0xDF, 0}));
    ASSERT_TRUE(BuildMaskFromPicture(pixels, 1, 2, mask, true, true, false));
    EXPECT_EQ(Greys(mask.begin(), mask.end()), (Greys{0x10, 0x30}));
}

// A mask is coverage: a pixel that a sheared or turned mask covers in part takes that part, so the mask's ink stays its
// area. A bar of one pixel's width would otherwise darken both columns that it straddles, as glyphs did.
TEST(Mask, KeepsItsInkWhenShearedOrTurned)
{
    // A bar of 8 x 32 inside an empty margin, as glyph masks have.
    std::vector<uint8_t> bar(10 * 34, 0);
    for (int row = 1; row <= 32; ++row)
        std::fill_n(bar.begin() + row * 10 + 1, 8, 255);
    // The area is the bar's 8 * 32 = 256 times the determinant, which a shear leaves alone: 256 *
    // 0.125 * 0.125 = 4. For the turn it is 0.1 * 0.1 + 0.05 * 0.05 = 0.0125.
    const struct {
        sAffineMatrix matrix;
        double area;
    } cases[] = {
        {{0.125f, 0, 0.125f * 0.36f, 0.125f, 3.5f, 1.25f}, 4},
        {{0.125f, 0, -0.125f * 0.36f, 0.125f, 4.2f, 1}, 4},
        {{0.25f, 0, 0.25f * 0.7f, 0.25f, 2.3f, 0.5f}, 16},
        {{0.1f, 0.05f, -0.05f, 0.1f, 6, 1}, 256 * 0.0125},
    };
    for (const auto& c : cases) {
        // Large enough for every case, as ink lost over a side would spoil the sum: the third mask
        // reaches furthest, to about x = 10.8 and y = 9.
        sGreySheet sheet(16, 12);
        ASSERT_TRUE(DrawMaskGrey(&sheet.target, bar.data(), 10, 34, 255, false, &c.matrix, 0, 0));
        const double ink = std::accumulate(sheet.pixels.begin(), sheet.pixels.end(), 0.0) / 255;
        EXPECT_NEAR(ink, c.area, c.area * 0.04) << "case " << &c - cases << "\n" << sheet.Art();
    }
}

TEST(Image, LandsWhereTheMatrixPutsIt)
{
    // Unlike a mask, an image leaves the background of 9 wherever it doesn't reach. Doubled in
    // width, it gets the mean of two neighbours between them, (10 + 200) / 2 = 105; at half size
    // it becomes one pixel of 280 / 4 = 70. A bottom-up image under a vertical flip comes out in
    // its stored order.
    const uint8_t image[] = {10, 200, 30, 40};
    const struct {
        sAffineMatrix matrix;
        bool bottomUp;
        Greys expected;
    } cases[] = {
        {{1, 0, 0, 1, 1, 0}, false, {9, 10, 200, 9, 30, 40}},  {{1, 0, 0, 1, 0, 1}, true, {9, 9, 9, 30, 40, 9}},
        {{-1, 0, 0, 1, 2, 0}, false, {200, 10, 9, 40, 30, 9}}, {{1, 0, 0, -1, 0, 2}, false, {30, 40, 9, 10, 200, 9}},
        {{1, 0, 0, -1, 0, 2}, true, {10, 200, 9, 30, 40, 9}},  {{2, 0, 0, 1, -1, 0}, false, {10, 105, 200, 30, 35, 40}},
        {{0.5, 0, 0, 0.5, 2, 1}, false, {9, 9, 9, 9, 9, 70}},  {{0.2, 0, 0, 1, 0, 0}, false, {9, 9, 9, 9, 9, 9}},
    };
    for (const auto& c : cases) {
        sGreySheet sheet(3, 2, 9);
        EXPECT_TRUE(DrawImageGrey(&sheet.target, image, 2, 2, c.bottomUp, &c.matrix, 0, 0));
        EXPECT_EQ(sheet.pixels, c.expected) << "case " << &c - cases;
    }
}

TEST(Image, IsBlendedByItsOwnAlpha)
{
    // Over white, red stays full and the other channels keep 127 / 255 of 0xFFFF, which is 0x7F7F.
    // The opaque pixel replaces its background exactly.
    const uint32_t halfRed = 0x80FF0000;
    const uint64_t opaque = 0xFFFF'0003'0002'0001;
    _sheet<uint64_t> sheet(2, 1, ~uint64_t{0});
    DrawImage32(&sheet.target, &halfRed, 1, 1, false, nullptr, 0, 0);
    DrawImage64(&sheet.target, &opaque, 1, 1, false, nullptr, 1, 0);
    EXPECT_EQ(sheet.pixels, (std::vector<uint64_t>{0xFFFF'7F7F'7F7F'FFFF, opaque}));
}

TEST(Image, IsResampledAndTransformedIntoBuffers)
{
    const uint8_t image[] = {10, 20, 30, 40};
    Greys out(4);
    EXPECT_TRUE(ResampleImageGrey(image, 2, 2, out.data(), 2, 2, true, false));
    EXPECT_EQ(out, (Greys{20, 10, 40, 30}));
    EXPECT_FALSE(ResampleImageGrey(image, 2, 2, out.data(), -2, -2, false, false));
    // Writes to every second place, in reverse: (30 + 40) / 2 = 35 and (10 + 20) / 2 = 15. The 10
    // and 30 between them are left from the call above.
    ResampleLineGrey(image, 4, out.data(), 2, 2, true);
    EXPECT_EQ(out, (Greys{35, 10, 15, 30}));

    const std::vector<uint32_t> red(64, 0xFFFF0000);
    // The turned square spans -4.8 to 6.4 across and 0 to 11.2 down, which takes 12 whole pixels
    // each way. Its rim must fade in alpha alone and keep pure red.
    const sAffineMatrix turn{0.8, 0.6, -0.6, 0.8, 0, 0};
    sPixelBuffer<uint32_t> turned;
    int w, h;
    float x, y;
    ASSERT_TRUE(TransformImage32(red.data(), 8, 8, &turn, turned, w, h, x, y, false));
    EXPECT_EQ(std::pair(w, h), std::pair(12, 12));
    EXPECT_TRUE(std::ranges::all_of(turned, [](uint32_t p) { return p == 0 || (p & 0xFFFFFF) == 0xFF0000; }));
    EXPECT_GT(std::ranges::count(turned, 0x7FFF0000), 0);
}

TEST(Image, RefusesHostileSizesAndMatrices)
{
    const uint8_t pixels[4] = {};
    sGreySheet sheet(8, 8);
    // The image is tried only after the mask has been refused, so a false result means that both
    // were.
    const auto eitherDraws = [&](int size, sAffineMatrix matrix, float x) {
        return DrawMaskGrey(&sheet.target, pixels, size, size, 255, false, &matrix, x, 0) ||
               DrawImageGrey(&sheet.target, pixels, size, size, false, &matrix, x, 0);
    };
    // The buffer holds only 2 x 2 pixels, so a refusal must come before reading. The products
    // alone don't give these sizes away: -2 * -2 is 4, and 65536 * 65536 wraps to 0 in 32 bits.
    for (const int size : {0, -2, 65536, INT_MAX, INT_MIN})
        EXPECT_FALSE(eitherDraws(size, {}, 0)) << size;
    for (const float bad : {NAN, INFINITY, -INFINITY, 3e38f, -2e7f}) {
        EXPECT_FALSE(eitherDraws(2, {}, bad)) << bad;
        for (const auto field : {&sAffineMatrix::a, &sAffineMatrix::b, &sAffineMatrix::d, &sAffineMatrix::f}) {
            sAffineMatrix matrix;
            matrix.*field = bad;
            EXPECT_FALSE(eitherDraws(2, matrix, 0)) << bad;
        }
    }
    // Each entry is finite, but the result would be 400000 pixels a side.
    EXPECT_FALSE(eitherDraws(2, {1e5, 1e5, -1e5, 1e5, 0, 0}, 0));
}

// A whole transformed image is built only up to a size that memory and time allow; drawing one pays only for what the
// target shows.
TEST(Image, TransformsWholeOnlyUpToABound)
{
    const std::vector<uint8_t> source(200 * 200, 255);
    sPixelBuffer<uint8_t> out;
    int width = 0, height = 0;
    float x = 0, y = 0;
    // The first matrix asks for 200 * 151 = 30200 pixels a side, over 900 million in all, the
    // second for only 600 a side.
    const sAffineMatrix slightTurn{150, 1, -1, 150, 0, 0}, smallTurn{2, 1, -1, 2, 0, 0};
    EXPECT_FALSE(TransformImageGrey(source.data(), 200, 200, &slightTurn, out, width, height, x, y, false));
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_FALSE(TransformImageGrey(source.data(), 200, 200, nullptr, out, width, height, x, y, false));
    EXPECT_TRUE(TransformImageGrey(source.data(), 200, 200, &smallTurn, out, width, height, x, y, false));
    EXPECT_EQ(out.count, int64_t{width} * height);

    sGreySheet sheet(8, 8);
    // The matrix refused above is accepted here, since only 64 pixels are needed. One source pixel
    // spans about 150 on the sheet, so all of them get full ink.
    EXPECT_TRUE(DrawMaskGrey(&sheet.target, source.data(), 200, 200, 255, false, &slightTurn, 0, 0));
    EXPECT_EQ(std::ranges::count(sheet.pixels, 255), 8 * 8);
}

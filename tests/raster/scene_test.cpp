/*
 * Draws one scene of fills, strokes and images in three pixel forms and compares a single CRC-32
 * over all the bytes. Scene() makes the sheet and its clip and hands the target to the three
 * drawing functions in turn. Only the fills change the clip, and they clear it again, so the
 * strokes and images are drawn unclipped. A change to any shape, colour or position that alters a
 * pixel needs a new checksum.
 */
#include "raster/clip_control.h"
#include "raster/image_drawing.h"
#include "raster/mask_drawing.h"
#include "raster/vector/fill_path.h"
#include "raster/vector/stroke_path.h"
#include "sheet.h"
#include "support/files.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 320;

Path Moved(Path path, float x, float y)
{
    for (sPathPoint& point : path)
        point = {point.x + x, point.y + y, point.kind};
    return path;
}

void DrawFills(cRasterDrawTarget& target, cClipControl& clip)
{
    const Path star = Polyline({{45, 5}, {70.3, 80}, {5, 33.7}, {85, 33.7}, {20.2, 80}, {45, 5}});
    const auto fill = [&](const Path& path, int rule, uint32_t colour) {
        EXPECT_TRUE(FillPath32(path.data(), path.size(), &target, rule, colour, nullptr));
    };
    // The star's lines cross and go round its middle twice, so the even-odd rule leaves the middle
    // empty and the non-zero rule in the next call fills it.
    fill(star, kFillEvenOdd, 0xC02020);
    fill(Moved(star, 90, 0), kFillNonZero, 0x208020);
    fill(Moved({{40, 80, 1}, {-30, 10, 4}, {30, -10, 4}, {40, 30, 4}, {50, -10, 4}, {110, 10, 4}, {40, 80, 4}}, 190, 0),
         kFillNonZero, 0xE04080);

    Greys fade(80 * 80);
    // Each row rises from 0 to 79 * 3 = 237, so the ramp does not wrap within a byte.
    for (size_t i = 0; i < fade.size(); ++i)
        fade[i] = i % 80 * 3;
    clip.PushRasterCopy(290, 5, fade.data(), 80, 80);
    clip.PushRect({280, 20.5, 200, 50});
    fill(Moved(star, 285, 0), kFillNonZero, 0x2020C0);
    clip.Clear();
}

void DrawStrokes(cRasterDrawTarget& target)
{
    const Path shape{{10, 55, 1}, {22, 15, 2}, {36, 50, 2}, {50, 70, 4}, {75, 60, 4}, {65, 12, 4}};
    const sDashPattern dashes{{14, 12}};
    const struct {
        float width;
        int cap, join;
    } pens[] = {{0, 0, 0},
                {1, 0, 0},
                {2, 0, 0},
                {8, kCapButt, kJoinMiter},
                {8, kCapRound, kJoinRound},
                {8, kCapSquare, kJoinBevel}};
    for (const auto& pen : pens)
        for (const bool dashed : {false, true}) {
            // The loop takes pen by reference because its address gives the column. The sixth pen
            // starts at 5 * 78 = 390 and its points reach 465, inside the width of 480.
            const Path path = Moved(shape, (&pen - pens) * 78, dashed ? 160 : 90);
            EXPECT_TRUE(StrokePath32(path.data(), path.size(), &target, 0x103060, pen.cap, pen.join, false,
                                     dashed ? &dashes : nullptr, nullptr, pen.width, kDefaultMiterLimit));
        }
}

// A letter F, so that mirroring shows.
void DrawImages(cRasterDrawTarget& target)
{
    std::vector<uint32_t> image;
    Greys mask;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 30; ++x) {
            const bool ink = x < 8 || y < 8 || (y / 8 == 2 && x < 20);
            // Red grows by 6 a row, to 39 * 6 = 234 at most, so it does not carry into the alpha,
            // and an upside-down image shows in its colours too.
            image.push_back(ink ? 0xFF000080 + (y * 6 << 16) : 0x80FFC000);
            mask.push_back(ink ? 255 : 0);
        }
    const sAffineMatrix matrices[] = {{0.866, 0.5, -0.5, 0.866, 30, 250},
                                      {-1.3, 0, 0, 1.4, 150, 250},
                                      {-0.7, -0.7, 0.7, -0.7, 240, 305},
                                      {0.8, 0, -0.25, 0.8, 340, 260},
                                      {0.31, 0, 0, 0.31, 415.4, 270.7}};
    // The matrix is a copy, so the shift of 45 that puts the mask beside its image leaves the
    // table as it is.
    for (sAffineMatrix matrix : matrices) {
        EXPECT_TRUE(DrawImage32(&target, image.data(), 30, 40, false, &matrix, 0, 0));
        matrix.e += 45;
        EXPECT_TRUE(DrawMask32(&target, mask.data(), 30, 40, 0, false, &matrix, 0, 0));
    }
}

template <typename Pixel>
std::string Scene()
{
    cClipControl clip;
    // The sheet's target keeps a pointer to the clip, so the clip is declared first. The
    // background has all bits set in each pixel form.
    _sheet<Pixel> sheet(kWidth, kHeight, ~Pixel{0}, &clip);
    DrawFills(sheet.target, clip);
    DrawStrokes(sheet.target);
    DrawImages(sheet.target);
    return {reinterpret_cast<const char*>(sheet.pixels.data()), sheet.pixels.size() * sizeof(Pixel)};
}

} // namespace

// To look at the scene, set PKGDECK_SCENE to a file name and run `display -size 480x320 -depth 8 bgra:<file>`.
TEST(Scene, HasTheSamePixelsOnEveryArchitecture)
{
    // Written before the check, so the scene can be looked at even when the checksum differs.
    if (const char* file = std::getenv("PKGDECK_SCENE"))
        WriteWholeFile(file, Scene<uint32_t>());
    const std::string all = Scene<uint8_t>() + Scene<uint32_t>() + Scene<uint64_t>();
    EXPECT_EQ(crc32(0, BytesOf(all).data(), all.size()), 3169051960u);
}

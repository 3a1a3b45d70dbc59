/*
 * Measures and paints text runs with font objects and checks the masks that the glyph cache hands
 * out. Most runs use a font with one solid block and one space, so that expected positions and
 * pixels follow from a few round numbers. Draw paints a run on a black square of bytes with the
 * pen at a fixed place, and the tests then read single pixels, add them up or compare whole
 * pictures. The cache tests skip the fonts and pass in outlines that have little more than a
 * bounding box.
 */
#include "test_fonts.h"

#include "base/text/wide_literal.h"
#include "fonts/font_registry.h"
#include "raster/draw_target.h"
#include "support/files.h"

#include <gtest/gtest.h>
#include <numeric>
#include <thread>

using namespace std::string_literals;

namespace {

constexpr int kSide = 200;
// Font coordinates grow upwards and rows downwards, so y is negated. The pen stands at column 10,
// row 100: a point 20 pixels above the baseline lands in row 80.
constexpr sAffineMatrix kRowsDownward{.d = -1, .e = 10, .f = 100};

// 'A' is a block from (0, 0) to (0.5, 0.9) with an advance of 0.6; 'B' is a space of 0.5.
cLoadedFace BlockFace()
{
    // The closing zero is added as a char, because a plain literal appended to a string ends at
    // its first zero. The block comes to 10 bytes and the space to 2, as the table says.
    const std::string block = "\x3C\x05\x54\x59\x09"s + "\x32\x8C\x32\x32" + '\0';
    return cLoadedFace(CustomFont({0, 'A', 2, 10, 2}, {"", block, "\x32"s + '\0'}));
}

std::vector<uint8_t> Draw(const cCnvFontObject& font, const unsigned short* text, sTextPaint paint = {.colour = 255})
{
    std::vector<uint8_t> pixels(kSide * kSide);
    cRasterDrawTarget8 target(pixels.data(), kSide, kSide);
    paint.colourKind = kColourGrey;
    // EXPECT rather than ASSERT, which can't be used in a function that returns a value.
    EXPECT_TRUE(font.DrawTextRun(&target, text, -1, 0, 0, paint, &kRowsDownward));
    return pixels;
}

sGlyphOutline Box(float left, float right, float ascent, float descent)
{
    // A descent counts downwards from the baseline, so the lower edge is at -descent. The two
    // points enclose no area; they just make the outline count as not empty.
    const sPathPoint points[] = {{left, -descent, kPathMove}, {right, ascent, kPathLine}};
    return {.points = _typebuf<sPathPoint>(points),
            .ascent = ascent,
            .descent = descent,
            .left = left,
            .right = right,
            .location = {}};
}

} // namespace

TEST(FontObject, Measures)
{
    const cLoadedFace face = BlockFace();
    cCnvFontObject font(*face);
    EXPECT_FALSE(font.SetSlant(0.8f));
    EXPECT_TRUE(font.SetSlant(0.35f) && font.SetSize(10, 20));
    EXPECT_FALSE(font.SetSize(0, 12));
    // The slant is an angle in radians and leans by the width: 10 * tan(0.35) = 3.6502848. The
    // refused calls left both the slant and the size as they were.
    EXPECT_EQ(font.GetTextMatrix(), (sAffineMatrix{10, 0, 3.6502848f, 20, 0, 0}));

    float positions[2], width, ascent, descent;
    const sAffineMatrix wider{.a = 2};
    ASSERT_TRUE(font.GetTextPositions(u"BA"_w, -1, positions, &wider));
    // A position is the end of its character, after the matrix: the space ends at 0.5 * 10 * 2 =
    // 10 and the block at (5 + 6) * 2 = 22.
    EXPECT_FLOAT_EQ(positions[0], 10);
    EXPECT_FLOAT_EQ(positions[1], 22);
    ASSERT_TRUE(font.GetTextExtents(u"B"_w, 1, width, ascent, descent));
    // A run without ink still has a height, here 0.75 and 0.0625 of the size of 20.
    EXPECT_EQ((std::vector{width, ascent, descent}), (std::vector{5.0f, 15.0f, 1.25f}));
    font.SetUnderline(true);
    ASSERT_TRUE(font.GetTextExtents(u"AB"_w, 2, width, ascent, descent));
    EXPECT_FLOAT_EQ(ascent, 18);
    // The block stands on the baseline, so the descent of 2 is due to the underline. The ascent is
    // the block's 0.9 * 20.
    EXPECT_FLOAT_EQ(descent, 2);
    EXPECT_FALSE(font.GetTextExtents(u""_w, -1, width, ascent, descent));
}

TEST(FontObject, AnItalicRunCoversTheSlantOfItsLastGlyph)
{
    const cLoadedFace face = BlockFace();
    const struct {
        bool italic;
        float slant;
        float width;
    } cases[] = {{false, 0.35f, 12}, {true, 0.35f, 6 + 5 + 3.6502848f * 0.9f}, {true, 0, 12}};
    // Two advances of 6 make 12, which covers the upright ink that ends at 11. When slanted, the
    // second block starts at 6, is 5 wide and leans by another 3.285 at its top of 0.9, which
    // takes it past the advance.
    for (const auto& c : cases) {
        cCnvFontObject font(*face);
        ASSERT_TRUE(font.SetSize(10, 20) && font.SetSlant(c.slant));
        font.SetItalic(c.italic);
        float width, ascent, descent;
        ASSERT_TRUE(font.GetTextExtents(u"AA"_w, -1, width, ascent, descent));
        EXPECT_FLOAT_EQ(width, c.width) << c.italic << " " << c.slant;
    }
}

// A slant moves each row of a run sideways and adds no ink. Slanted letters drawn heavier than upright ones ran into
// each other: "italic" read "italk".
TEST(FontObject, AnImitatedItalicRunCarriesTheInkOfTheUprightOne)
{
    cFontRegistry registry;
    ASSERT_TRUE(registry.RegisterBuiltInFace());
    const auto ink = [&](float size, bool italic) {
        const auto pixels =
            Draw(*registry.GetFontObject(kBuiltInFaceName, false, italic, false, size, size), u"italic shown"_w);
        return std::accumulate(pixels.begin(), pixels.end(), 0.0);
    };
    // The em sizes of the interface's text at 11 to 16 pixels.
    for (const float size : {9.5f, 11.0f, 12.5f, 14.0f})
        EXPECT_NEAR(ink(size, true) / ink(size, false), 1, 0.05) << size;
}

TEST(FontObject, ShowsACharacterBeyond16BitsOnce)
{
    // Its missing glyph is a box.
    const cLoadedFace face(ReadWholeFile(kDejaVu + "DejaVuSans.ttf"));
    cCnvFontObject font(*face);
    ASSERT_TRUE(font.SetSize(10, 10));
    float pair[4], single[3];
    ASSERT_TRUE(font.GetTextPositions(u"A\U0001F600A"_w, -1, pair));
    ASSERT_TRUE(font.GetTextPositions(u"A\uE000A"_w, -1, single));
    // The character takes two units, and both report the same end: the first carries the whole
    // advance and the second adds nothing.
    EXPECT_EQ((std::vector<float>(pair, pair + 4)), (std::vector{single[0], single[1], single[1], single[2]}));
    EXPECT_TRUE(Draw(font, u"A\U0001F600A"_w) == Draw(font, u"A\uE000A"_w));
}

TEST(FontObject, PaintsBodyOutlineUnderlineAndBackgroundInPlace)
{
    const cLoadedFace face = BlockFace();
    for (const float size : {40, 100}) {
        SCOPED_TRACE(size);
        cCnvFontObject font(*face);
        font.SetSize(size, size);
        // Takes a point in ems from the pen. At size 40, (0.75, 0.8) is column 10 + 30 and row 100
        // - 32.
        const auto at = [&](const std::vector<uint8_t>& pixels, float x, float y) {
            return pixels[static_cast<int>(100 - y * size) * kSide + static_cast<int>(10 + x * size)];
        };
        const auto plain = Draw(font, u"BA"_w);
        EXPECT_GE(at(plain, 0.75f, 0.8f), 254);
        // In the space, below the baseline and between the block's edge at 1.0 and its advance at
        // 1.1. Levels are never negative, so a sum of 0 means that all three are 0.
        EXPECT_EQ(at(plain, 0.25f, 0.5f) + at(plain, 0.75f, -0.1f) + at(plain, 1.07f, 0.5f), 0);

        font.SetUnderline(true);
        const auto dressed = Draw(font, u"BA"_w,
                                  {.colour = 255,
                                   .outlineColour = 100,
                                   .outlineWidth = 4,
                                   .backgroundColour = 50,
                                   .fill = false,
                                   .transparent = false});
        // Without a fill the background shows inside the outline. The underline is painted all the
        // same, even below the space, and the background stops at 1.1, where the run ends.
        EXPECT_EQ(at(dressed, 0.75f, 0.5f), 50);
        EXPECT_EQ(at(dressed, 1, 0.5f), 100);
        EXPECT_GT(at(dressed, 0.25f, -0.1f), 200);
        EXPECT_EQ(at(dressed, 1.2f, 0.5f), 0);
    }
}

TEST(GlyphCache, SizesMasksAndRefusesUnusableBoxes)
{
    cGlyphCache cache;
    // A cache has no room until it is given a capacity.
    EXPECT_FALSE(cache.GetMask(1, Box(0, 1, 1, 0)));
    cache.SetCapacity(4);
    for (const auto& box : {sGlyphOutline(), Box(1, 1, 1, 0), Box(0, 1, 0, 0), Box(0, 1, 2, -1), Box(0, INFINITY, 1, 0),
                            Box(0, 1, NAN, 0), Box(0, 1e-40f, 1e-40f, 0)})
        EXPECT_FALSE(cache.GetMask(1, box));
    const auto wide = cache.GetMask(1, Box(-0.125f, 0.875f, 0.25f, 0.25f));
    // The longer side gets 64 pixels, plus a border of one pixel on each side: 1 by 0.5 gives 64 +
    // 2 by 32 + 2. The origin is 0.125 * 64 + 1 = 9 from the left and 0.25 * 64 + 1 = 17 from the
    // baseline's edge.
    EXPECT_EQ(std::tuple(wide->width, wide->height, wide->originX, wide->originY), std::tuple(66, 34, 9.0f, 17.0f));
    const auto tall = cache.GetMask(2, Box(0, 0.3f, 1, 0));
    // 0.3 * 64 = 19.2 is rounded up to 20 before the border is added.
    EXPECT_EQ(std::pair(tall->width, tall->height), std::pair(22, 66));
}

TEST(GlyphCache, ReplacesTheLeastRecentIdleMask)
{
    cGlyphCache cache;
    cache.SetCapacity(3);
    const auto held = cache.GetMask(1, Box(0, 1, 1, 0));
    // Glyph 4 finds the cache full. Glyph 1 is the oldest but still held, and 2 was asked for
    // again after 3, so 3 has to go.
    for (const uint16_t glyph : {2, 3, 2, 4})
        cache.GetMask(glyph, Box(0, 1, 1, 0));
    // Without an outline only a cached glyph has a mask.
    for (const uint16_t glyph : {1, 2, 3, 4})
        EXPECT_EQ(cache.GetMask(glyph, {}) != nullptr, glyph != 3) << glyph;
}

TEST(FontObject, ThreadsShareAFace)
{
    // More glyphs than the cache holds.
    std::vector<unsigned short> text(301);
    std::iota(text.begin(), text.end() - 1, u'가');
    cFontRegistry registry;
    ASSERT_TRUE(registry.RegisterBuiltInFace());
    const auto draw = [&](bool bold) {
        // The tiny width keeps the run on the target: even at a full em each, 300 glyphs take 180
        // of the 190 columns right of the pen.
        return Draw(*registry.GetFontObject(kBuiltInFaceName, bold, false, false, 0.6f, 20), text.data());
    };
    std::vector<uint8_t> results[4];
    {
        // Leaving this block joins the threads, so the results are complete before they are
        // compared. Each thread writes to its own element.
        std::vector<std::jthread> threads;
        for (int index = 0; index < 4; ++index)
            threads.emplace_back([&, index] { results[index] = draw(index % 2); });
    }
    // Regular and bold have to give the same pixels for these syllables, so one picture serves for
    // all four threads.
    for (const auto& result : results)
        EXPECT_EQ(result, draw(false));
}

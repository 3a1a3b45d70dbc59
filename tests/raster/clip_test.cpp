/*
 * Checks the clip stack through the coverage that it reports for single pixels. Rectangles,
 * rasters and a clip that covers nothing are pushed and must narrow what lies below them, and
 * popping must bring the earlier coverage back.
 */
#include "raster/raster_clip_store.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

// The row starts at x = -2, so its third character is column 0. Partial coverage counts as
// covered.
std::string CoveredInRow(const cClipControl& clip, int y)
{
    std::string row;
    for (int x = -2; x < 6; ++x)
        row += clip.GetCoverage(x, y) ? '#' : '.';
    return row;
}

} // namespace

TEST(Clip, RoundsRectanglesOutwardAndPopsBack)
{
    cClipControl clip;
    // Pop runs only once both pushes have been refused, and its failure shows that they left
    // nothing behind.
    EXPECT_FALSE(clip.PushRect({0, 0, NAN, 1}) || clip.PushRect({-1e30f, 0, 1, 1}) || clip.Pop());
    ASSERT_TRUE(clip.PushRect({-0.5, 2, 3, 1.02}));
    const auto* mark = clip.Top();
    clip.PushRect({0, 0, 10, 10});
    EXPECT_EQ(CoveredInRow(clip, 3), "..####..");
    clip.PushNoPaint();
    EXPECT_EQ(CoveredInRow(clip, 3), "........");
    EXPECT_TRUE(clip.PopTo(mark));
    EXPECT_EQ(CoveredInRow(clip, 3), ".#####..");
    EXPECT_EQ(CoveredInRow(clip, 4), "........");
    EXPECT_TRUE(clip.PopTo(nullptr) && clip.IsEmpty());
}

TEST(Clip, CombinesRectanglesByTheirRule)
{
    // The rectangles include their last column, so both cover column 2. Windings of 1 + 1 keep it,
    // while 1 - 1, or an even count without winding, drops it.
    const struct {
        bool winding, positive;
        const char* row;
    } cases[] = {{true, true, "..#####."}, {true, false, "..##.##."}, {false, true, "..##.##."}};
    for (const auto& c : cases) {
        cClipControl clip;
        std::vector<sClipRect> rects{{0, 0, 2, 0, true}, {2, 0, 4, 0, c.positive}};
        EXPECT_TRUE(clip.PushRects(rects, c.winding));
        EXPECT_FALSE(clip.PushRects(rects, c.winding));
        EXPECT_EQ(CoveredInRow(clip, 0), c.row);
    }
}

TEST(Clip, MultipliesRastersOfTheRightSize)
{
    // As 3 x 2 at (10, 20) or as 6 x 1 at (7, 21), the 128 lands on (12, 21), and the two together
    // give 128 * 128 / 255 = 64.
    const unsigned char levels[] = {0, 0, 0, 0, 0, 128};
    _typebuf<unsigned char> bytes{std::span(levels)};
    cRasterClipStore store;
    cClipControl clip;
    uint32_t id = 0;
    // Sides must be positive and match the six bytes: -2 * -3 is 6 too. Refused calls must leave
    // the buffer usable, since it is added below.
    EXPECT_FALSE(clip.PushRaster(0, 0, bytes, 4, 2) || clip.PushRasterCopy(0, 0, levels, -2, -3));
    EXPECT_FALSE(store.Add(10, 20, bytes, 7, 1, id) || store.Find(1));
    clip.SetRasterClip(store.Add(10, 20, bytes, 3, 2, id));
    EXPECT_EQ(id, 2u);
    EXPECT_EQ(clip.GetCoverage(12, 21), 128);
    EXPECT_EQ(clip.GetCoverage(INT_MIN, 21) + clip.GetCoverage(15, 20), 0);
    EXPECT_TRUE(clip.PushRasterCopy(7, 21, levels, 6, 1));
    EXPECT_EQ(clip.GetCoverage(12, 21), 64);
    clip.ResetRasterClip();
    store.Remove(id);
    EXPECT_FALSE(store.Find(id));
}

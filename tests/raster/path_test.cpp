/*
 * Draws small vector shapes on grey sheets and compares the pixels, often as text art, with the
 * expected picture. Small helpers turn a list of points into a fill, a stroke or collected points,
 * and the two that draw return the draw's own result, so a test can check for refusal as well as
 * for the picture. The last tests are about limits: malformed or out-of-range paths must be
 * refused, and far but valid ones must stay cheap.
 */
#include "raster/vector/bezier.h"
#include "raster/vector/dot.h"
#include "raster/vector/fill_path.h"
#include "raster/vector/scanline_fill.h"
#include "raster/vector/stroke_path.h"
#include "raster/vector/thin_line.h"
#include "sheet.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// Copies only the coordinates. The kinds keep their default, as in the bare coordinate pairs that
// the tests compare with.
Path Collected(const cLPointsCollector& collector)
{
    Path points;
    sPointsIterator at;
    for (bool more = collector.GetFirst(&at); more; more = collector.GetNext(&at))
        points.push_back({at.point->x, at.point->y});
    return points;
}

void Collect(cLPointsCollector& collector, const Path& path)
{
    for (const sPathPoint& point : path)
        collector.AddPoint(point.x, point.y, point.kind);
}

bool Fill(sGreySheet& sheet, const Path& path)
{
    return FillPath(&sheet.target, path.data(), path.size(), 255, kColourGrey);
}

bool Stroke(sGreySheet& sheet, const Path& path, float width, const sDashPattern* dashes = nullptr)
{
    return StrokePathGrey(path.data(), path.size(), &sheet.target, 255, kCapButt, kJoinMiter, false, dashes, nullptr,
                          width, kDefaultMiterLimit);
}

// The result says whether the pixel is drawn at all: the colour is set each time, but odd columns
// return false and stay as they were.
struct sEvenColumns : cPixelColourSource {
    bool GetColourGrey(int x, int, uint8_t* colour) override
    {
        *colour = 255;
        return x % 2 == 0;
    }
    bool GetColour32(int, int, uint32_t*) override { return false; }
};

} // namespace

TEST(Bezier, GivesPointsTangentsAndOffsets)
{
    const sFloatPoint cubic[] = {{0, 0}, {0, 0}, {10, 0}, {10, 0}}, line[] = {{1, 2}, {4, 6}};
    sFloatPoint p, q;
    EXPECT_TRUE(BezierPoint(cubic, 4, 0.5, &p.x, &p.y) && p == (sFloatPoint{5, 0}));
    // The tangent is the plain derivative, not a unit vector: 3 * 2 * 0.5 * 0.5 * 10 = 15.
    EXPECT_TRUE(BezierTangent(cubic, 4, 0.5, &p.x, &p.y) && p == (sFloatPoint{15, 0}));
    // The line runs along (3, 4), which has length 5, and its middle is (2.5, 4). Going 5 along
    // the normal gives (2.5 - 4, 4 + 3) on one side and (2.5 + 4, 4 - 3) on the other.
    EXPECT_TRUE(BezierOffsetPoints(line, 2, 0.5, 5, &p, &q) && p == (sFloatPoint{-1.5, 7}) &&
                q == (sFloatPoint{6.5, 1}));
    EXPECT_FALSE(BezierPoint(cubic, 4, 1.5, &p.x, &p.y) || BezierPoint(cubic, 7, 0, &p.x, &p.y));
}

TEST(PointsCollector, TestsRepeatsAtTheFarEndOfAReversedFigure)
{
    cLPointsCollector a, b;
    Collect(a, {{0.4, 0, kPathLine}, {-0.4, 0, kPathLine}, {1, 0, kPathLine}});
    Collect(b, Polyline({{5, 0}, {6, 0}}));
    ASSERT_TRUE(a.AppendFrom(&b, true));
    Collect(a, {{6.5, 0, kPathLine}, {5.5, 0, kPathLine}});
    // A repeat is a point that equals the one before it once both are cut to whole numbers: 0.4
    // and -0.4 both give 0. After the reversed append the next point is tested against (6, 0), not
    // against (5, 0), which is stored last, so 6.5 is dropped and 5.5 stays.
    EXPECT_EQ(Collected(a), (Path{{0.4, 0}, {1, 0}, {6, 0}, {5, 0}, {5.5, 0}}));
    EXPECT_EQ(Collected(b), Path{});
}

TEST(ThinLine, SpreadsDotsAndRecordsThem)
{
    sGreySheet corner(2, 2), lastRow(4, 1), line(5, 1);
    // The dot is centred on the corner that the four pixels share and covers a quarter of each:
    // 255 / 4 gives 63.
    DrawDotGrey(&corner.target, 255, false, 1, 1, 1);
    EXPECT_EQ(corner.pixels, Greys(4, 63));
    EXPECT_TRUE(DrawThinLineGrey(&lastRow.target, 255, false, nullptr, nullptr, 0.5, 0.5, 3.5, 0.5, 1));
    EXPECT_EQ(lastRow.Art(), "###.");
    EXPECT_FALSE(DrawThinLineGrey(&line.target, 255, false, nullptr, nullptr, 0, 0, 4, 0, 2.5));

    cLPointsCollector dots;
    DrawThinLineGrey(&line.target, 255, false, nullptr, &dots, 0.2, 0.5, 3.2, 0.5, 1);
    EXPECT_EQ(Collected(dots), (Path{{0.2, 0.5}, {1.5, 0.5}, {2.5, 0.5}, {3.2, 0.5}}));
    EXPECT_EQ(line.Art(), "###+.");
}

// Each dot's centre is rounded to float before it is drawn. The second dot's centre lies just below x = 179 unrounded,
// and reaches it only when rounded: an optimizer that drops the rounding leaves part of column 179 of row 107 white.
TEST(ThinLine, DrawsEachDotAtItsCentreRoundedToFloat)
{
    sGreySheet sheet(200, 150, 255);
    EXPECT_TRUE(DrawThinLineGrey(&sheet.target, 0, false, nullptr, nullptr, 178, 105, 192, 140, 2));
    EXPECT_EQ(sheet.At(179, 107), 0);
}

TEST(Fill, CutsHolesByItsRule)
{
    const Path clockwise = Polyline({{4, 4}, {8, 4}, {8, 8}, {4, 8}, {4, 4}});
    const Path counter = Polyline({{4, 4}, {4, 8}, {8, 8}, {8, 4}, {4, 4}});
    // The outer square runs clockwise too. Inside both squares the even-odd rule counts two edges
    // and cuts a hole, while the non-zero rule adds 1 + 1 = 2 and fills, or 1 - 1 = 0 and cuts.
    const struct {
        Path inner;
        int rule;
        bool hole;
    } cases[] = {{clockwise, kFillEvenOdd, true}, {clockwise, kFillNonZero, false}, {counter, kFillNonZero, true}};
    for (const auto& c : cases) {
        cLPointsCollector points;
        Collect(points, Polyline({{1, 1}, {11, 1}, {11, 11}, {1, 11}, {1, 1}}));
        Collect(points, c.inner);
        sGreySheet sheet(12, 12), expected(12, 12);
        EXPECT_TRUE(FillCollectedGrey(&sheet.target, &points, c.rule, 255, nullptr));
        for (int y = 1; y <= 10; ++y) {
            expected.target.FillSpanGrey(1, y, 10, 255);
            expected.target.FillSpanGrey(4, y, c.hole && y >= 5 && y <= 7 ? 4 : 0, 0);
        }
        EXPECT_EQ(sheet.Art(), expected.Art());
    }
}

TEST(Fill, ClosesAnOpenContourWithoutItsMovePoint)
{
    sGreySheet sheet(8, 8);
    EXPECT_TRUE(Fill(sheet, Polyline({{2, 2}, {6, 2}, {6, 6}, {2, 6}})));
    EXPECT_EQ(sheet.Art(), "........\n"
                           ".++++++.\n"
                           ".++###+.\n"
                           "...###+.\n"
                           "...###+.\n"
                           ".+####+.\n"
                           ".++++++.\n"
                           "........");
}

TEST(Fill, AsksTheColourSource)
{
    sGreySheet sheet(5, 1);
    sEvenColumns source;
    const Path all = Polyline({{-9, -9}, {9, -9}, {9, 9}, {-9, 9}, {-9, -9}});
    // The plain colour passed is 1, so a pixel that did not take its colour from the source would
    // show as '+'.
    EXPECT_TRUE(FillPathGrey(all.data(), all.size(), &sheet.target, kFillNonZero, 1, &source));
    EXPECT_EQ(sheet.Art(), "#.#.#");
}

TEST(Stroke, FollowsOnlyUsableDashPatterns)
{
    const char* solid = "################";
    // The third pattern is doubled to 4 and 2 by its last value and starts in the gap, 0.5 * 2 = 1
    // along it, which leaves one blank pixel. A starting entry outside the list, or lengths that
    // are zero, tiny or not a number, give a solid line.
    const std::pair<sDashPattern, const char*> cases[] = {
        {{{4, 2}}, "#####.#####.####"},
        {{{4, 2}, 0, 1}, "####.#####.#####"},
        {{{2, 1}, 1, 0.5, 2}, ".#####.#####.###"},
        {{{4, 2}, 2}, solid},
        {{{4, 2}, -1}, solid},
        {{{0, 0}}, solid},
        {{{1e-30, 1e-30}}, solid},
        {{{4, NAN}}, solid},
    };
    // A hard dash includes the pixel at its end. The far start is a whole number of periods away.
    for (const float start : {0.0f, -6e6f})
        for (const auto& [pattern, art] : cases) {
            sGreySheet sheet(16, 1);
            EXPECT_TRUE(Stroke(sheet, Polyline({{start, 0.5}, {20, 0.5}}), 0, &pattern));
            EXPECT_EQ(sheet.Art(), art) << start;
        }
}

TEST(Stroke, DashesAStraightWideCurve)
{
    const sDashPattern dashes{{10, 10}};
    sGreySheet sheet(40, 10);
    // The control point lies halfway, so this is a straight line of length 40: a dash up to 10, a
    // gap up to 20, then a dash up to 30.
    EXPECT_TRUE(Stroke(sheet, {{0, 5, kPathMove}, {20, 5, kPathQuadratic}, {40, 5, kPathQuadratic}}, 4, &dashes));
    EXPECT_EQ((Greys{sheet.At(5, 5), sheet.At(15, 5), sheet.At(25, 5)}), (Greys{255, 0, 255}));
}

TEST(Stroke, BevelsANearReversal)
{
    sGreySheet sheet(200, 400);
    EXPECT_TRUE(Stroke(sheet, Polyline({{189, 380}, {50, 100}, {189.05, 380}}), 8));
    // A miter at so sharp a turn would shoot far up the sheet. With a bevel the stroke stays
    // within half its width, 4, of the tip at row 100, so the first 90 rows remain blank.
    EXPECT_EQ(*std::max_element(sheet.pixels.begin(), sheet.pixels.begin() + 200 * 90), 0);
}

TEST(Path, IsRefusedWhenMalformedOrOutOfRange)
{
    std::vector<Path> paths{
        {}, {{1, 1, kPathControl}}, {{1, 1, 7}}, {{1, 1, kPathCubic}}, {{1, 1, kPathQuadratic}, {5, 5, kPathLine}}};
    sGreySheet sheet(8, 8);
    for (const float bad : {NAN, INFINITY, -INFINITY, 16777216.0f, -3e38f}) {
        paths.push_back({{bad, 1, kPathLine}});
        paths.push_back({{1, bad, kPathQuadratic}, {5, 5, kPathQuadratic}});
    }
    // The || goes on only after a refusal, so the fill, the thin stroke and the wide stroke all
    // have to refuse.
    for (const Path& path : paths)
        EXPECT_FALSE(Fill(sheet, path) || Stroke(sheet, path, 1) || Stroke(sheet, path, 5));
    for (const float width : {NAN, INFINITY, -INFINITY, 1e9f})
        EXPECT_FALSE(Stroke(sheet, Polyline({{1, 1}, {5, 5}}), width));
}

TEST(Path, CostsLittleFarOutsideTheTarget)
{
    std::mt19937 random(5);
    const auto coordinate = [&] {
        // The largest value is 1000 * 2^14 = 16384000, just under the 16777216 that the test above
        // expects to be refused.
        return std::ldexp(static_cast<int>(random() % 2001) - 1000.0f, static_cast<int>(random() % 20) - 5);
    };
    const sDashPattern dashes{{7, 3}};
    sGreySheet sheet(32, 32);
    for (int round = 0; round < 60; ++round) {
        // The kind's number is also the number of points in its curve, which is why the loop below
        // and DrawThinCurveGrey take it as a count.
        const unsigned char kind = kPathLine + round % 5;
        Path path{{coordinate(), coordinate(), kPathMove}};
        while (path.size() < kind)
            path.push_back({coordinate(), coordinate(), kind});
        cLPointsCollector dots;
        EXPECT_TRUE(DrawThinCurveGrey(&sheet.target, path.data(), kind, 255, false, nullptr, &dots, 1));
        // A curve can span millions of pixels while the sheet is 32 wide, so the number of dots
        // must not grow with the length.
        EXPECT_LT(Collected(dots).size(), 4000u);
        EXPECT_TRUE(Fill(sheet, path) && Stroke(sheet, path, 9));
        EXPECT_TRUE(Stroke(sheet, path, 1, &dashes) && Stroke(sheet, path, 9, &dashes));
    }
}

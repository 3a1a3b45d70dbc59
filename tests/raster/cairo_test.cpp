// Our shapes are about half a pixel fatter than cairo's, so only pixels well away from an edge are compared.
#include "raster/vector/fill_path.h"
#include "raster/vector/stroke_path.h"
#include "sheet.h"

#include <cairo/cairo.h>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace {

// Also the row stride given to cairo, which for A8 must be a multiple of 4.
constexpr int kSide = 96;
// How far around a pixel the reference must be uniform. The same margin is left out along the
// sheet's sides, so that the neighbours looked at stay inside it.
constexpr int kBand = 2;

// The surface draws straight into the vector's memory, so both cairo objects are destroyed, which
// finishes the drawing, before the pixels are returned.
template <typename Paint>
Greys DrawnByCairo(const Path& path, Paint&& paint)
{
    Greys pixels(kSide * kSide);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(pixels.data(), CAIRO_FORMAT_A8, kSide, kSide, kSide);
    cairo_t* cairo = cairo_create(surface);
    // A cubic takes three points and the others one. The opening move goes to cairo_line_to, which
    // acts as a move while there is no current point; a later move would be joined on by a line,
    // so a path must be a single figure.
    for (const sPathPoint* p = path.data(); p != path.data() + path.size(); p += p->kind == kPathCubic ? 3 : 1)
        if (p->kind == kPathCubic)
            cairo_curve_to(cairo, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
        else
            cairo_line_to(cairo, p->x, p->y);
    paint(cairo);
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
    return pixels;
}

// Counts the pixels that differ although the reference is uniform all around them.
int Disagreements(const sGreySheet& ours, const Greys& reference, const Greys& edges)
{
    int count = 0;
    for (int y = kBand; y < kSide - kBand; ++y)
        for (int x = kBand; x < kSide - kBand; ++x) {
            const uint8_t level = reference[y * kSide + x];
            // Only a pixel that differs and that the edge drawing leaves at 0 is worth the look at
            // its 5 x 5 neighbourhood; one neighbour of another level then clears the flag.
            bool compare = ours.At(x, y) != level && edges[y * kSide + x] == 0;
            for (int i = -kBand; compare && i <= kBand; ++i)
                for (int j = -kBand; j <= kBand; ++j)
                    compare &= reference[(y + i) * kSide + x + j] == level;
            count += compare;
        }
    return count;
}

} // namespace

TEST(Cairo, AgreesOnFills)
{
    // The seed is fixed, so the round number printed on a failure leads back to the same shape.
    std::mt19937 random(2);
    for (int round = 0; round < 300; ++round) {
        // Some shapes reach far beyond the sheet.
        const float reach = round % 3 == 0 ? 1500 : 60;
        const auto coordinate = [&] { return kSide / 2 + std::uniform_real_distribution(-reach, reach)(random); };
        // Reach goes by thirds, kind by halves and rule by pairs of rounds, so every combination
        // comes up within 12 rounds.
        const unsigned char kind = round % 2 ? kPathCubic : kPathLine;
        // Nine points follow the move, which makes nine lines or exactly three cubics.
        Path path{{coordinate(), coordinate(), kPathMove}};
        while (path.size() < 10)
            path.push_back({coordinate(), coordinate(), kind});
        // A fill closes its figure by itself but cairo_stroke doesn't, so without this line the
        // closing side would be missing from the edges.
        path.push_back({path[0].x, path[0].y, kPathLine});
        const int rule = round / 2 % 2;

        sGreySheet sheet(kSide, kSide);
        ASSERT_TRUE(FillPathGrey(path.data(), path.size(), &sheet.target, rule, 255, nullptr));
        const Greys reference = DrawnByCairo(path, [&](cairo_t* cairo) {
            cairo_set_fill_rule(cairo, rule == kFillEvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
            cairo_fill(cairo);
        });
        // Slivers that cairo hardly shows still have a rim here.
        const Greys edges = DrawnByCairo(path, cairo_stroke);
        EXPECT_EQ(Disagreements(sheet, reference, edges), 0) << round;
    }
}

TEST(Cairo, AgreesOnWideStrokes)
{
    // The second path ends where it starts, the fourth has both ends far outside the sheet, and
    // the last is one cubic.
    const Path paths[] = {
        Polyline({{15, 20}, {80, 26}, {70, 80}, {20, 55}}),
        Polyline({{20, 20}, {20, 75}, {75, 75}, {75, 20}, {20, 20}}),
        Polyline({{12, 30}, {60, 45}, {12, 62}}),
        Polyline({{-5000, -2000}, {5100, 2100}}),
        {{15, 80, kPathMove}, {15, 10, kPathCubic}, {80, 10, kPathCubic}, {80, 80, kPathCubic}},
    };
    // The miter limits matter at the third path's sharp turn of about 37 degrees, whose miter is 1
    // / sin(18.4°), about 3.2 line widths: 10 keeps the point and 2 cuts it to a bevel. The right
    // angles of the second path need only 1.41, so they stay pointed under both.
    const struct {
        int cap, join;
        float miterLimit;
        bool dashed;
    } styles[] = {
        {kCapButt, kJoinMiter, 10, false},
        {kCapSquare, kJoinMiter, 2, false},
        {kCapSquare, kJoinBevel, 10, false},
        {kCapButt, kJoinBevel, 10, true},
    };
    const sDashPattern dashes{{24, 13}};
    const double cairoDashes[] = {24, 13};
    for (const Path& path : paths)
        for (const auto& style : styles) {
            // Only the last path has a cubic, so this leaves 19 of the 20 pairs.
            if (style.dashed && path[1].kind == kPathCubic)
                continue;
            sGreySheet sheet(kSide, kSide);
            ASSERT_TRUE(StrokePathGrey(path.data(), path.size(), &sheet.target, 255, style.cap, style.join, false,
                                       style.dashed ? &dashes : nullptr, nullptr, 14, style.miterLimit));
            const Greys reference = DrawnByCairo(path, [&](cairo_t* cairo) {
                // Coinciding ends are joined only in a closed path. Left open with butt caps, the
                // square would lack the outer 7 x 7 pixels of its corner at (20, 20). A dashed
                // path stays open.
                if (path.front().x == path.back().x && path.front().y == path.back().y && !style.dashed)
                    cairo_close_path(cairo);
                cairo_set_line_width(cairo, 14);
                cairo_set_line_cap(cairo, style.cap == kCapButt ? CAIRO_LINE_CAP_BUTT : CAIRO_LINE_CAP_SQUARE);
                cairo_set_line_join(cairo, style.join == kJoinMiter ? CAIRO_LINE_JOIN_MITER : CAIRO_LINE_JOIN_BEVEL);
                cairo_set_miter_limit(cairo, style.miterLimit);
                // A count of 0 turns dashing off.
                cairo_set_dash(cairo, cairoDashes, style.dashed ? 2 : 0, 0);
                cairo_stroke(cairo);
            });
            // The edge sheet is all 0 here, so uniform surroundings alone decide which pixels are
            // compared.
            EXPECT_EQ(Disagreements(sheet, reference, Greys(kSide * kSide)), 0)
                << "path " << &path - paths << ", style " << &style - styles;
        }
}

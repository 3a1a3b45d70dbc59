/*
 * Draws lines and curves as rows of dots and, where a collector is set, records the dots'
 * positions, so that the same walk can outline a fill. Draw sends lines to DrawLine and cuts
 * curves into near and far pieces first. Far stretches are only recorded, by their ends, which
 * keeps the polygon connected without walking them.
 */
#include "raster/vector/thin_line.h"

#include "raster/coordinates.h"
#include "raster/vector/dot.h"
#include "raster/vector/near_area.h"

namespace {

constexpr float kNarrowestSoftLine = 0.05f;

template <typename Colour>
bool IsUsable(const _thinpen<Colour>& pen)
{
    return pen.target && InDrawingRange(pen.width) && IsThinStroke(pen.width, pen.hard);
}

template <typename Colour>
void Record(const _thinpen<Colour>& pen, sFloatPoint point)
{
    if (pen.collector)
        pen.collector->AddPoint(point.x, point.y, kPathLine);
}

// Records and draws one dot, `share` times as wide as the pen.
template <typename Colour>
void Sample(const _thinpen<Colour>& pen, sDoublePoint point, float share = 1)
{
    // Recorded even where the source has no colour, since a missing point could change the filled
    // shape.
    Record(pen, Narrow(point));
    Colour colour = pen.colour;
    if (!pen.source || pen.source->GetColour(static_cast<int>(point.x + 0.5), static_cast<int>(point.y + 0.5), &colour))
        DrawDot(pen.target, colour, pen.hard, point.x, point.y, pen.width * share);
}

// Stands for a segment shorter than a pixel, and is drawn whatever the colour source answers.
template <typename Colour>
void SingleDot(const _thinpen<Colour>& pen, sFloatPoint point)
{
    Record(pen, point);
    Colour colour = pen.colour;
    if (pen.source)
        pen.source->GetColour(static_cast<int>(point.x), static_cast<int>(point.y), &colour);
    DrawDot(pen.target, colour, pen.hard, point.x, point.y, pen.width);
}

// Puts a dot on every pixel centre of the major axis, and a narrower one on each end that lies between centres.
template <typename Colour>
void WalkLine(const _thinpen<Colour>& pen, sFloatPoint from, sFloatPoint to)
{
    // On the longer axis the slope stays within -1 to 1, so steps of one pixel leave no gaps. The
    // length of at least 1 that DrawLine ensures keeps the divisor below from being 0.
    const bool isSteep = std::abs(to.y - from.y) > std::abs(to.x - from.x);
    const auto major = isSteep ? &sFloatPoint::y : &sFloatPoint::x;
    const auto minor = isSteep ? &sFloatPoint::x : &sFloatPoint::y;
    const auto pointAt = [&](double a, double b) {
        // Rounded to float so that the dot is drawn exactly where it is recorded.
        return Widen(Narrow(isSteep ? sDoublePoint{b, a} : sDoublePoint{a, b}));
    };
    const double direction = to.*major >= from.*major ? 1 : -1;
    const double slope = (to.*minor - from.*minor) / std::abs(to.*major - from.*major);

    double a = from.*major, b = from.*minor;
    // From x = 10.3 to 14.2 the first centre is 10.5, so the start gets a dot of 0.2 times the
    // pen's width. Full dots follow at 10.5 to 13.5, and the end at 14.2 gets 0.7.
    const double centre = RoundHalfAway(from.*major) + direction / 2;
    if (const float lead = static_cast<float>((centre - a) * direction); lead > 0) {
        Sample(pen, Widen(from), lead);
        a = centre;
        b = RoundToFloat(b + lead * slope);
    }

    const int steps = std::max(0, static_cast<int>(std::ceil((to.*major - a) * direction)));
    const auto atStep = [&](int step) { return pointAt(a + step * direction, b + step * slope); };
    const auto near = cNearArea(*pen.target).NearStretch(atStep(0), atStep(steps));
    // The shares become step numbers, rounded outwards: 0.5 to 0.8 of 10000 steps walks 5000 to
    // 7999.
    const int firstNear = static_cast<int>(near.from * steps);
    const int endNear = static_cast<int>(std::ceil(near.to * steps));
    if (firstNear > 0 || endNear == 0)
        Record(pen, from);
    for (int step = firstNear; step < endNear; ++step)
        Sample(pen, atStep(step));
    // The walk ended early because the rest is far; the end is recorded without a dot.
    if (endNear < steps)
        return Record(pen, to);

    // In the example above, four steps from 10.5 reach 14.5, which is 0.3 past the end and leaves
    // a share of 0.7.
    if (const float overshoot = static_cast<float>((a - to.*major) * direction + steps); overshoot > 0 && overshoot < 1)
        Sample(pen, Widen(to), 1 - overshoot);
}

// Steps by about a pixel of the control polygon, and by less wherever that would leave out a pixel cell.
template <typename Colour>
void WalkCurve(const _thinpen<Colour>& pen, const sPathSegment& curve)
{
    constexpr double kCellDiagonal = 1.41;
    const double length = curve.PolygonLength();
    if (length <= 1)
        return SingleDot(pen, curve.Start());

    const double step = 1 / length;
    sDoublePoint previous = Widen(curve.Start());
    Sample(pen, previous);
    // The loop stops when less than a step is left, so the curve's exact end need not get a dot.
    for (double t = 0; t + step <= 1;) {
        double advance = step;
        sDoublePoint next = curve.PointAt(t + advance);
        // Where the curve runs faster than its average, the advance shrinks: a jump of 3 pixels
        // divides it by 4.23 before the point is tried again.
        while (CellsApart(next, previous) >= 2) {
            advance /= Length(next - previous) * kCellDiagonal;
            next = curve.PointAt(t + advance);
        }
        Sample(pen, next);
        previous = next;
        t += advance;
    }
}

} // namespace

template <typename Colour>
bool _thinpen<Colour>::DrawLine(sFloatPoint from, sFloatPoint to) const
{
    if (!IsUsable(*this) || !InDrawingRange(from.x, from.y, to.x, to.y))
        return false;
    // A copy, so that the change to a hard one-pixel line holds for this call only.
    _thinpen pen = *this;
    if (width < kNarrowestSoftLine) {
        pen.hard = true;
        pen.width = 1;
    }
    if (static_cast<float>(Length(to - from)) < 1)
        SingleDot(pen, from);
    else
        WalkLine(pen, from, to);
    return true;
}

template <typename Colour>
bool _thinpen<Colour>::Draw(const sPathSegment& segment) const
{
    if (segment.IsLine())
        return DrawLine(segment.Start(), segment.End());
    if (!IsUsable(*this) || !segment.IsDrawable())
        return false;
    cNearArea(*target).ForEachPiece(segment, [this](const sPathSegment& piece, bool isNear) {
        if (isNear)
            return WalkCurve(*this, piece);
        // The fill crosses a far piece in a straight line between its ends.
        Record(*this, piece.Start());
        Record(*this, piece.End());
    });
    return true;
}

template <typename Colour>
bool DrawThinLine(cRasterDrawTarget* target, Colour colour, bool hard, cPixelColourSource* source,
                  cPointsCollectionProvider* collector, float x0, float y0, float x1, float y1, float width)
{
    return _thinpen<Colour>{target, colour, hard, source, collector, width}.DrawLine({x0, y0}, {x1, y1});
}

template <typename Colour>
bool DrawThinCurve(cRasterDrawTarget* target, const sPathPoint* points, int count, Colour colour, bool hard,
                   cPixelColourSource* source, cPointsCollectionProvider* collector, float width)
{
    // The count is the number of control points, and the kinds in the points are not read: 2 gives
    // a line, 4 a cubic.
    if (!points || count < 1 || count > kMaxControlPoints)
        return false;
    sPathSegment curve{{}, count};
    for (int i = 0; i < count; ++i)
        curve.points[i] = {points[i].x, points[i].y};
    return _thinpen<Colour>{target, colour, hard, source, collector, width}.Draw(curve);
}

template struct _thinpen<uint8_t>;
template struct _thinpen<uint32_t>;
template struct _thinpen<uint64_t>;
INSTANTIATE_COLOUR_FORMS(DrawThinLine);
INSTANTIATE_COLOUR_FORMS(DrawThinCurve);

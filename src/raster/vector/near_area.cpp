/*
 * Splits lines and curves into pieces that are near the target and pieces that are far from it. A
 * line is clipped against the bordered box by shares of its length; a curve is halved as needed
 * and judged by the box around its control points. Pieces are visited in path order, so a caller
 * can record them as one connected outline.
 */
#include "raster/vector/near_area.h"

namespace {

constexpr double kBorder = 256;
// A curve snaps to its ends by a fixed share of its length, which from about twice this on would be a whole pixel.
constexpr double kLongestWalk = 8192;

} // namespace

cNearArea::cNearArea(const cRasterDrawTarget& target, double reach)
    : m_low{target.GetLeft() - kBorder - reach, target.GetTop() - kBorder - reach},
      m_high{target.GetRight() + kBorder + reach, target.GetBottom() + kBorder + reach}
{}

// Each axis narrows the shares to those between its two edges. With x edges at -256 and 356, a
// line from x = -1256 to x = 744 at a height inside the box is near from 1000 / 2000 = 0.5 to 1612
// / 2000 = 0.806.
cNearArea::sStretch cNearArea::NearStretch(sDoublePoint start, sDoublePoint end) const
{
    sStretch stretch{0, 1};
    for (const auto axis : {&sDoublePoint::x, &sDoublePoint::y}) {
        const double toLow = m_low.*axis - start.*axis;
        const double toHigh = m_high.*axis - start.*axis;
        const double way = end.*axis - start.*axis;
        if (way != 0) {
            // A line that runs towards lower values meets the high edge first, hence the minimum
            // and maximum of the two quotients.
            stretch.from = std::max(stretch.from, std::min(toLow / way, toHigh / way));
            stretch.to = std::min(stretch.to, std::max(toLow / way, toHigh / way));
        } else if (toLow > 0 || toHigh < 0) {
            return {0, 0};
        }
    }
    return stretch.from < stretch.to ? stretch : sStretch{0, 0};
}

void cNearArea::ForEachPiece(const sPathSegment& segment, const Visit& visit) const
{
    if (segment.IsLine())
        return CutLine(segment, visit);
    ControlPoints points;
    std::ranges::transform(segment.points, points.begin(), Widen);
    CutCurve(points, segment.count, visit);
}

void cNearArea::CutLine(const sPathSegment& line, const Visit& visit) const
{
    const sDoublePoint start = Widen(line.Start()), end = Widen(line.End());
    const auto at = [&](double share) { return Narrow(share == 1 ? end : start + (end - start) * share); };
    const auto visitBetween = [&](double from, double to, bool isNear) {
        if (from < to)
            visit({{at(from), at(to)}, kPathLine}, isNear);
    };
    const auto [from, to] = NearStretch(start, end);
    visitBetween(0, from, false);
    visitBetween(from, to, true);
    visitBetween(to, 1, false);
}

// Halves the curve until each piece is wholly far, wholly near or short.
void cNearArea::CutCurve(const ControlPoints& points, int count, const Visit& visit) const
{
    sPathSegment piece{{}, count};
    sDoublePoint low = points[0], high = points[0];
    for (int i = 0; i < count; ++i) {
        piece.points[i] = Narrow(points[i]);
        low = {std::min(low.x, points[i].x), std::min(low.y, points[i].y)};
        high = {std::max(high.x, points[i].x), std::max(high.y, points[i].y)};
    }
    if (high.x < m_low.x || low.x > m_high.x || high.y < m_low.y || low.y > m_high.y)
        return visit(piece, false);
    const bool isInside = low.x >= m_low.x && high.x <= m_high.x && low.y >= m_low.y && high.y <= m_high.y;
    // A piece across the border is halved until its polygon is at most 256 long, while one wholly
    // inside may have 8192.
    if (piece.PolygonLength() <= (isInside ? kLongestWalk : kBorder))
        return visit(piece, true);

    // De Casteljau's halving: each round keeps the first point and averages neighbours. Control
    // values 0, 4, 8 give 0, 2, 4 and 4, 6, 8.
    ControlPoints firstHalf, secondHalf = points;
    for (int round = 0; round < count; ++round) {
        firstHalf[round] = secondHalf[0];
        for (int i = 0; i < count - 1 - round; ++i)
            secondHalf[i] = (secondHalf[i] + secondHalf[i + 1]) / 2;
    }
    CutCurve(firstHalf, count, visit);
    CutCurve(secondHalf, count, visit);
}

/*
 * Builds a stroke as two rows of points, one on each side of the centre line, which are drawn as a
 * rim while they are collected and then filled as one outline. Add takes segments in order, starts
 * each at m_current and joins it by m_previousDirection. A move ends the outline, and after the
 * last segment FinishSubpath has to be called for that. With dashes, the pattern runs on from
 * segment to segment and from subpath to subpath. Once m_failed is set, all later calls return
 * false.
 */
#include "raster/vector/wide_stroker.h"

#include "raster/coordinates.h"
#include "raster/vector/bezier.h"
#include "raster/vector/fill_path.h"
#include "raster/vector/scanline_fill.h"
#include "raster/vector/thin_line.h"

#include <utility>

namespace {

// In half widths: the longest line that is passed over, and the widest gap that still closes a subpath.
constexpr double kPassedOver = 0.5;
// At a width of 10 the half width is 5, so lines of up to 2.5 along both axes are passed over, and
// a gap below 1 on both axes closes.
constexpr double kClosingGap = 0.2;

constexpr double kFewestCurveSteps = 4;
constexpr double kSolidCurveStepsPerPixel = 0.1;

bool IsWithin(sFloatPoint way, double limit)
{
    return std::abs(way.x) <= limit && std::abs(way.y) <= limit;
}

// From the centre line to side A. Working from the ratio of the components keeps upright and level lines exact.
sFloatPoint SideOffset(sFloatPoint way, double halfWidth)
{
    // Dividing by the larger component keeps the ratio between -1 and 1. For way (30, 40) and a
    // half width of 5, ratio is 0.75 and along is 5 / 1.25 = 4, which gives (-4, 3), at right
    // angles to way and 5 long. Callers rule out a way of zero first.
    const bool isSteep = std::abs(way.y) > std::abs(way.x);
    const float major = isSteep ? way.y : way.x;
    const float ratio = (isSteep ? way.x : way.y) / major;
    const float along = std::copysign(static_cast<float>(halfWidth / Length(sFloatPoint{ratio, 1})), major);
    return isSteep ? sFloatPoint{-along, ratio * along} : sFloatPoint{-(ratio * along), along};
}

sSidePoints Beside(sFloatPoint centre, sFloatPoint offset)
{
    return {centre + offset, centre - offset};
}

} // namespace

template <typename Colour>
_widestroker<Colour>::_widestroker(cRasterDrawTarget* target, Colour colour, cPixelColourSource* source,
                                   const sStrokeStyle& style, const sDashPattern* dashes)
    : m_target(target), m_colour(colour), m_source(source), m_style(style), m_dashes(cDashState::StartOf(dashes)),
      m_nearArea(*target, style.width)
{}

template <typename Colour>
bool _widestroker<Colour>::Add(sPathSegment segment)
{
    if (segment.IsMove()) {
        FinishSubpath();
        m_current = segment.End();
        return !m_failed;
    }
    // After a line that was passed over, the segment starts where that line did.
    segment.points[0] = m_current;
    if (!segment.IsDrawable(m_style.width))
        return false;
    if (segment.IsLine())
        AddLine(segment);
    else
        AddCurve(segment);
    return !m_failed;
}

template <typename Colour>
bool _widestroker<Colour>::FinishSubpath()
{
    const sFloatPoint gap = m_opening.point - m_current;
    if (m_isOpen && std::max(std::abs(gap.x), std::abs(gap.y)) < kClosingGap * HalfWidth()) {
        Join(m_opening.direction, m_opening.sides);
        m_sideA.AppendFrom(&m_sideB, true);
        Fill();
    } else if (m_isOpen) {
        CapAndFill(m_previousDirection);
    }
    // Without this, the first segment after a move would be joined to the end of the subpath
    // before it.
    m_previousDirection = {};
    return !m_failed;
}

template <typename Colour>
void _widestroker<Colour>::AddLine(const sPathSegment& line)
{
    const sFloatPoint way = line.End() - line.Start();
    // m_current stays put, so short lines in a row add up: at a width of 8, a first step of 1.5 to
    // the right is passed over, and a second draws a line of 3.
    if (IsWithin(way, kPassedOver * HalfWidth()))
        return;
    const sFloatPoint offset = SideOffset(way, HalfWidth());
    const sSidePoints start = Beside(line.Start(), offset);
    if (m_dashes) {
        AddDashed(line, way, start);
    } else {
        // The join reads m_current and m_previousDirection, which must still be those of the
        // segment before, so both move on only at the end.
        JoinToPrevious(way, start);
        Open(way, start, line.Start());
        DrawSides(start, Beside(line.End(), offset));
    }
    m_previousDirection = way;
    m_current = line.End();
}

template <typename Colour>
void _widestroker<Colour>::AddCurve(const sPathSegment& curve)
{
    const sFloatPoint firstLeg = curve.points[1] - curve.Start();
    sSidePoints sides = SidesAt(curve, 0);
    if (m_dashes) {
        AddDashed(curve, firstLeg, sides);
    } else {
        JoinToPrevious(firstLeg, sides);
        Open(firstLeg, sides, curve.Start());
        m_nearArea.ForEachPiece(curve,
                                [&](const sPathSegment& piece, bool isNear) { FlattenCurve(piece, isNear, sides); });
    }
    m_previousDirection = curve.End() - curve.points[curve.count - 2];
    m_current = curve.End();
}

template <typename Colour>
void _widestroker<Colour>::FlattenCurve(const sPathSegment& curve, bool isNear, sSidePoints& drawnTo)
{
    // A length of 200 gives 20 steps of 0.05, and one of 30 gives the fewest, 4 steps of 0.25. A
    // piece that is not near skips the loop and becomes one straight stretch.
    const double step = 1 / std::max(kFewestCurveSteps, kSolidCurveStepsPerPixel * curve.PolygonLength());
    for (double t = 0; isNear && t <= 1; t += step)
        ExtendSides(drawnTo, SidesAt(curve, t));
    // Rounding can carry t past 1 too early, so the end is made sure of here. If the loop did
    // reach it, nothing is drawn twice.
    ExtendSides(drawnTo, SidesAt(curve, 1));
}

template <typename Colour>
void _widestroker<Colour>::AddDashed(const sPathSegment& segment, sFloatPoint direction, const sSidePoints& start)
{
    if (m_dashes->IsDash())
        JoinToPrevious(direction, start);
    else if (m_isOpen)
        CapAndFill(m_previousDirection);

    sSidePoints drawnTo = start;
    sFloatPoint centre = segment.Start();
    m_nearArea.ForEachPiece(segment, [&](const sPathSegment& piece, bool isNear) {
        if (!isNear) {
            // Nothing of this piece is drawn, so an open dash ends where the piece begins. drawnTo
            // can stay behind, because the next dash on the curve sets it afresh.
            if (m_isOpen)
                CapAndFill(piece.points[1] - piece.Start());
            m_dashes->Skip(piece);
            centre = piece.End();
        } else if (m_dashes->IsTooFineFor(piece)) {
            m_failed = true;
        } else if (piece.IsLine()) {
            DashLine(piece);
        } else {
            DashCurve(piece, drawnTo, centre);
        }
    });
}

template <typename Colour>
void _widestroker<Colour>::DashLine(const sPathSegment& line)
{
    const sFloatPoint way = line.End() - line.Start();
    const double length = Length(way);
    // Without a length there is no direction, and the division would give NaN.
    if (length == 0)
        return;
    const sFloatPoint unit = way / static_cast<float>(length);
    const sSidePoints start = Beside(line.Start(), SideOffset(way, HalfWidth()));

    sSidePoints from = start;
    for (double left = length; left > 0;) {
        // From the start of a pattern of 4 on and 2 off, a line of 9 takes steps of 4, 2 and 3.
        // The first dash is capped at once; the last has 1 left, so it stays open for the next
        // segment.
        const double step = std::min<double>(left, m_dashes->Remaining());
        const sDoublePoint advance = Widen(unit) * step;
        const sSidePoints to{Narrow(Widen(from.a) + advance), Narrow(Widen(from.b) + advance)};
        if (m_dashes->IsDash()) {
            DrawSides(from, to);
            const bool goesOn = step < m_dashes->Remaining();
            Open(goesOn ? way : unit, start, line.Start());
            if (!goesOn)
                CapAndFill(unit);
        }
        m_dashes->Consume(step);
        left -= step;
        from = to;
    }
}

template <typename Colour>
void _widestroker<Colour>::DashCurve(const sPathSegment& curve, sSidePoints& drawnTo, sFloatPoint& centre)
{
    const double step = 1 / std::max(kFewestCurveSteps, curve.PolygonLength());
    for (double t = 0; t <= 1; t += step) {
        const sFloatPoint next = Narrow(curve.PointAt(t));
        const sFloatPoint way = next - centre;
        // Read before Consume, which can move the pattern on to a gap.
        const bool isDash = m_dashes->IsDash();
        if (isDash && m_isOpen) {
            ExtendSides(drawnTo, SidesAt(curve, t));
        } else if (isDash && way != sFloatPoint{}) {
            drawnTo = SidesAt(curve, t);
            Open(way, drawnTo, centre);
        }
        if (m_dashes->Consume(Length(way)) && isDash)
            CapAndFill(way);
        centre = next;
    }
}

template <typename Colour>
void _widestroker<Colour>::Join(sFloatPoint direction, const sSidePoints& start)
{
    StrokeJoin(m_target, m_style.joinStyle, &m_sideA, &m_sideB, m_colour, m_source,
               {m_current, m_previousDirection, direction, start}, m_style.miterLimit, m_style.width);
}

template <typename Colour>
void _widestroker<Colour>::JoinToPrevious(sFloatPoint direction, const sSidePoints& start)
{
    if (m_previousDirection != sFloatPoint{})
        Join(direction, start);
}

template <typename Colour>
void _widestroker<Colour>::Open(sFloatPoint direction, const sSidePoints& start, sFloatPoint point)
{
    // Only the first call after a fill counts, since the closing join and the first cap need to
    // know how the outline began.
    if (!m_isOpen)
        m_opening = {direction, start, point};
    m_isOpen = true;
}

template <typename Colour>
void _widestroker<Colour>::DrawSides(const sSidePoints& from, const sSidePoints& to)
{
    DrawSide(m_sideA, from.a, to.a);
    DrawSide(m_sideB, from.b, to.b);
}

// Draws each side on only once it has moved into another pixel cell.
template <typename Colour>
void _widestroker<Colour>::ExtendSides(sSidePoints& drawnTo, const sSidePoints& to)
{
    // drawnTo stays behind until its side is drawn, so steps within one cell add up, and each side
    // advances on its own.
    if (CellsApart(drawnTo.a, to.a) > 0)
        DrawSide(m_sideA, std::exchange(drawnTo.a, to.a), to.a);
    if (CellsApart(drawnTo.b, to.b) > 0)
        DrawSide(m_sideB, std::exchange(drawnTo.b, to.b), to.b);
}

template <typename Colour>
void _widestroker<Colour>::DrawSide(cLPointsCollector& side, sFloatPoint from, sFloatPoint to)
{
    m_failed |= !_thinpen<Colour>::ForRim(m_target, m_colour, m_source, &side).DrawLine(from, to);
}

template <typename Colour>
void _widestroker<Colour>::CapAndFill(sFloatPoint lastDirection)
{
    StrokeCaps(m_target, m_style.capStyle, &m_sideA, &m_sideB, m_colour, m_source, Widen(m_opening.direction),
               Widen(lastDirection), m_style.width);
    Fill();
}

template <typename Colour>
void _widestroker<Colour>::Fill()
{
    // Only side A is filled, so the points of side B must be in it by now. Parts that overlap with
    // the same winding stay filled under the non-zero rule.
    m_failed |= !FillCollected(m_target, &m_sideA, kFillNonZero, m_colour, m_source);
    m_sideA.Clear();
    m_sideB.Clear();
    m_isOpen = false;
}

template <typename Colour>
sSidePoints _widestroker<Colour>::SidesAt(const sPathSegment& curve, double t) const
{
    sSidePoints sides;
    BezierOffsetPoints(curve.points.data(), curve.count, t, HalfWidth(), &sides.a, &sides.b);
    return sides;
}

// The members are defined here and not in the header, so another colour type needs a line of its
// own.
template class _widestroker<uint8_t>;
template class _widestroker<uint32_t>;
template class _widestroker<uint64_t>;

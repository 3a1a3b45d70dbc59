#include "raster/vector/thin_stroker.h"

#include "raster/coordinates.h"
#include "raster/vector/dot.h"
#include "raster/vector/near_area.h"

namespace {

// The next t after `from` at which the curve is in a neighbouring pixel cell; nothing when it ends in this one.
std::optional<double> NextCell(const sPathSegment& curve, double from, double advance)
{
    constexpr double kGrowth = 1.3;
    // The search can swing between too short and too long, and then takes the step that it has.
    constexpr int kMostAttempts = 200;
    const sDoublePoint here = curve.PointAt(from);
    for (int attempt = 0; attempt < kMostAttempts; ++attempt) {
        const sDoublePoint there = curve.PointAt(from + advance);
        const double cells = CellsApart(here, there);
        if (cells == 1)
            break;
        if (cells > 1)
            advance /= Length(there - here);
        else if (from + advance >= 1)
            return std::nullopt;
        else
            advance = std::min(advance * kGrowth, 1 - from);
    }
    return from + advance;
}

} // namespace

template <typename Colour>
_thinstroker<Colour>::_thinstroker(const _thinpen<Colour>& pen, const sDashPattern* dashes)
    : m_pen(pen), m_dashes(cDashState::StartOf(dashes))
{}

template <typename Colour>
bool _thinstroker<Colour>::Add(const sPathSegment& segment)
{
    if (segment.IsMove())
        return true;
    if (!m_dashes)
        return m_pen.Draw(segment);

    bool drawn = true;
    cNearArea(*m_pen.target).ForEachPiece(segment, [&](const sPathSegment& piece, bool isNear) {
        if (!isNear)
            m_dashes->Skip(piece);
        else if (m_dashes->IsTooFineFor(piece))
            drawn = false;
        else if (piece.IsLine())
            DashLine(piece);
        else
            DashCurve(piece);
    });
    return drawn;
}

// A segment too short to be cut belongs to the current piece as a whole.
template <typename Colour>
void _thinstroker<Colour>::DrawUncut(const sPathSegment& segment)
{
    if (m_dashes->IsDash())
        m_pen.DrawLine(segment.Start(), segment.End());
    m_dashes->Consume(segment.PolygonLength());
}

template <typename Colour>
void _thinstroker<Colour>::DashLine(const sPathSegment& line)
{
    const sDoublePoint way = Widen(line.End() - line.Start());
    const double length = Length(way);
    if (m_pen.width >= length)
        return DrawUncut(line);

    sFloatPoint from = line.Start();
    for (double left = length; left > 0;) {
        const double step = std::min<double>(left, m_dashes->Remaining());
        const sFloatPoint to = Narrow(Widen(from) + way / length * step);
        if (m_dashes->IsDash())
            m_pen.DrawLine(from, to);
        m_dashes->Consume(step);
        left -= step;
        from = to;
    }
}

// One dot for each pixel cell, and every dot counts as one pixel of the pattern.
template <typename Colour>
void _thinstroker<Colour>::DashCurve(const sPathSegment& curve)
{
    const double length = curve.PolygonLength();
    if (length <= 1)
        DrawUncut(curve);
    const double step = 1 / length;
    for (std::optional t = 0.0; t; t = NextCell(curve, *t, step)) {
        const sDoublePoint dot = curve.PointAt(*t);
        if (m_dashes->IsDash())
            DrawDot(m_pen.target, m_pen.colour, m_pen.hard, dot.x, dot.y, m_pen.width);
        m_dashes->Consume(1);
        if (*t + step > 1)
            break;
    }
}

template class _thinstroker<uint8_t>;
template class _thinstroker<uint32_t>;
template class _thinstroker<uint64_t>;

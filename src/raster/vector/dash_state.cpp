/*
 * Tracks which piece of a dash pattern a stroke is in and how much of it is left. StartOf turns
 * away patterns that cannot be walked; Consume and Skip then move the state on.
 */
#include "raster/vector/dash_state.h"

namespace {

constexpr double kShortestMeanPiece = 0.01;
constexpr double kMostPiecesInSegment = 1 << 17;

// A line's length; for a curve, halfway between chord and control polygon.
double EstimatedLength(const sPathSegment& segment)
{
    return (segment.PolygonLength() + Length(segment.End() - segment.Start())) / 2;
}

} // namespace

std::optional<cDashState> cDashState::StartOf(const sDashPattern* pattern)
{
    // A start index within range also proves that there is at least one length.
    if (!pattern || pattern->startIndex < 0 || pattern->startIndex >= std::ssize(pattern->lengths))
        return std::nullopt;
    double period = 0;
    for (const float length : pattern->lengths) {
        const float scaled = length * pattern->scale;
        if (!std::isfinite(scaled) || scaled <= 0)
            return std::nullopt;
        period += scaled;
    }
    if (period / pattern->lengths.size() < kShortestMeanPiece)
        return std::nullopt;
    return cDashState(*pattern, period);
}

cDashState::cDashState(const sDashPattern& pattern, double period)
    : m_pattern(&pattern), m_period(period), m_index(pattern.startIndex),
      m_remaining((pattern.lengths[m_index] - pattern.startOffset) * pattern.scale)
{
    // An offset that uses up the whole first piece, or is NaN, starts that piece at full length.
    if (!(m_remaining > 0))
        m_remaining = pattern.lengths[m_index] * pattern.scale;
}

bool cDashState::IsTooFineFor(const sPathSegment& segment) const
{
    // A length of 800, a period of 8 and 2 lengths make 200 pieces.
    return segment.PolygonLength() / m_period * m_pattern->lengths.size() > kMostPiecesInSegment;
}

bool cDashState::Consume(double length)
{
    m_remaining = static_cast<float>(m_remaining - length);
    if (m_remaining > 0)
        return false;
    m_index = (m_index + 1) % m_pattern->lengths.size();
    m_remaining = m_pattern->lengths[m_index] * m_pattern->scale;
    return true;
}

void cDashState::Skip(const sPathSegment& segment)
{
    double left = EstimatedLength(segment);
    while (left >= m_remaining) {
        // Whole periods lead back to the same state, so they are dropped to keep the loop short.
        // With pieces 3 and 1, 3 remaining and a length of 12, 9 is left after the first piece and
        // shrinks to 1. This must come before Consume, which resets m_remaining.
        left = std::fmod(left - m_remaining, m_period);
        Consume(m_remaining);
    }
    Consume(left);
}

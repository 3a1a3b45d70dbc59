#pragma once

#include "raster/vector/dash_pattern.h"
#include "raster/vector/path_segment.h"

#include <optional>

// How far one stroke has come in its dash pattern, which it borrows.
class cDashState
{
public:
    // Nothing, and so a solid stroke, for a null pattern and for one along which no walk could advance.
    static std::optional<cDashState> StartOf(const sDashPattern* pattern);

    bool IsDash() const { return m_index % 2 == 0; }
    // What is left of the current piece.
    float Remaining() const { return m_remaining; }
    // Whether the segment would be cut into more pieces than can be drawn in reasonable time.
    bool IsTooFineFor(const sPathSegment& segment) const;

    // Uses up a length, and gives true when that ends the piece. What exceeds the piece is not carried over.
    bool Consume(double length);
    // Passes over all the pieces along a segment that is not drawn.
    void Skip(const sPathSegment& segment);

private:
    cDashState(const sDashPattern& pattern, double period);

    const sDashPattern* m_pattern;
    double m_period;
    size_t m_index;
    float m_remaining;
};

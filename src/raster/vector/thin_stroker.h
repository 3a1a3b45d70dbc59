#pragma once

#include "raster/vector/dash_state.h"
#include "raster/vector/thin_line.h"

// Draws each segment on its own as a row of dots, without joins or caps. For one drawing call.
template <typename Colour>
class _thinstroker
{
public:
    _thinstroker(const _thinpen<Colour>& pen, const sDashPattern* dashes);

    bool Add(const sPathSegment& segment);

private:
    void DrawUncut(const sPathSegment& segment);
    void DashLine(const sPathSegment& line);
    void DashCurve(const sPathSegment& curve);

    _thinpen<Colour> m_pen;
    std::optional<cDashState> m_dashes;
};

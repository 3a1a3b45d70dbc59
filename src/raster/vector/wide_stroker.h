#pragma once

#include "raster/vector/dash_state.h"
#include "raster/vector/near_area.h"
#include "raster/vector/stroke_joins.h"
#include "raster/vector/stroke_style.h"

// Draws and collects the two sides of a wide stroke, closes them into one outline for each subpath or dash, and fills
// that. For one drawing call.
template <typename Colour>
class _widestroker
{
public:
    _widestroker(cRasterDrawTarget* target, Colour colour, cPixelColourSource* source, const sStrokeStyle& style,
                 const sDashPattern* dashes);

    bool Add(sPathSegment segment);
    // Joins the last segment to the first when the subpath has come back to its start, and caps both otherwise.
    bool FinishSubpath();

private:
    // How the outline that is being built began.
    struct sOpening {
        sFloatPoint direction;
        sSidePoints sides;
        sFloatPoint point;
    };

    void AddLine(const sPathSegment& line);
    void AddCurve(const sPathSegment& curve);
    void FlattenCurve(const sPathSegment& curve, bool isNear, sSidePoints& drawnTo);
    void AddDashed(const sPathSegment& segment, sFloatPoint direction, const sSidePoints& start);
    void DashLine(const sPathSegment& line);
    void DashCurve(const sPathSegment& curve, sSidePoints& drawnTo, sFloatPoint& centre);

    void Join(sFloatPoint direction, const sSidePoints& start);
    void JoinToPrevious(sFloatPoint direction, const sSidePoints& start);
    void Open(sFloatPoint direction, const sSidePoints& start, sFloatPoint point);
    void DrawSides(const sSidePoints& from, const sSidePoints& to);
    void ExtendSides(sSidePoints& drawnTo, const sSidePoints& to);
    void DrawSide(cLPointsCollector& side, sFloatPoint from, sFloatPoint to);
    void CapAndFill(sFloatPoint lastDirection);
    void Fill();
    sSidePoints SidesAt(const sPathSegment& curve, double t) const;
    double HalfWidth() const { return m_style.width * 0.5; }

    cRasterDrawTarget* m_target;
    Colour m_colour;
    cPixelColourSource* m_source;
    sStrokeStyle m_style;
    std::optional<cDashState> m_dashes;
    cNearArea m_nearArea;

    cLPointsCollector m_sideA;
    cLPointsCollector m_sideB;
    bool m_isOpen = false;
    bool m_failed = false;
    sOpening m_opening;
    sFloatPoint m_current;
    sFloatPoint m_previousDirection;
};

#pragma once

#include "raster/geometry.h"

#include <functional>
#include <span>
#include <vector>

// Where the edges of polygons cross the rows of a grid of half pixels, and the spans between those places.
// For one drawing call.
class cCrossings
{
public:
    // Only the pixel rows from `top` to `bottom` are kept.
    cCrossings(int top, int bottom) : m_firstRow(int64_t{top} * 2), m_lastRow(int64_t{bottom} * 2 + 1) {}

    // The vertices are in half pixels. The polygon is closed from the last to the first.
    void AddPolygon(std::span<const sFloatPoint> vertices);

    // Calls paint(x, y, length), in pixels, for the inside of each half-row; so most pixel rows are painted twice.
    void ForEachSpan(bool evenOdd, const std::function<void(int x, int y, int length)>& paint);

private:
    struct sCrossingKey {
        int y;
        int x;

        auto operator<=>(const sCrossingKey&) const = default;
    };

    struct sCrossing {
        sCrossingKey key;
        // +1 for an edge that runs down, -1 for one that runs up.
        int direction;
    };

    static sCrossingKey OnGrid(sFloatPoint point);
    void Add(sCrossingKey key, int direction);
    void AddEdge(sFloatPoint from, sFloatPoint to);
    void AddLongEdge(sCrossingKey from, sCrossingKey to, int direction);

    int64_t m_firstRow;
    int64_t m_lastRow;
    std::vector<sCrossing> m_crossings;
};

#include "raster/vector/crossings.h"

#include "raster/coordinates.h"

namespace {

// Beyond this many grid steps, adding up float steps would take long and drift off the edge.
constexpr int kLongestWalkedEdge = 2048;

} // namespace

cCrossings::sCrossingKey cCrossings::OnGrid(sFloatPoint point)
{
    return {RoundHalfAway(point.y), RoundHalfAway(point.x)};
}

void cCrossings::Add(sCrossingKey key, int direction)
{
    if (key.y >= m_firstRow && key.y <= m_lastRow)
        m_crossings.push_back({key, direction});
}

// Adds a crossing where the edge enters each half-row between those of its ends.
void cCrossings::AddEdge(sFloatPoint from, sFloatPoint to)
{
    const sCrossingKey start = OnGrid(from), end = OnGrid(to);
    const int direction = end.y < start.y ? -1 : 1;
    const int steps = std::max(std::abs(end.x - start.x), std::abs(end.y - start.y));
    if (steps < 2)
        return;
    if (steps > kLongestWalkedEdge)
        return AddLongEdge(start, end, direction);

    const sFloatPoint step = (to - from) / static_cast<float>(steps);
    sFloatPoint position = from;
    int lastRow = start.y;
    for (int i = 1; i < steps; ++i) {
        position = position + step;
        const sCrossingKey key = OnGrid(position);
        if (key.y != lastRow && key.y != end.y)
            Add(key, direction);
        lastRow = key.y;
    }
}

void cCrossings::AddLongEdge(sCrossingKey from, sCrossingKey to, int direction)
{
    const int64_t firstRow = std::max<int64_t>(std::min(from.y, to.y) + 1, m_firstRow);
    const int64_t lastRow = std::min<int64_t>(std::max(from.y, to.y) - 1, m_lastRow);
    for (int64_t row = firstRow; row <= lastRow; ++row) {
        const double share = (row - from.y - direction * 0.5) / (to.y - from.y);
        Add({static_cast<int>(row), static_cast<int>(std::lround(from.x + (to.x - from.x) * share))}, direction);
    }
}

void cCrossings::AddPolygon(std::span<const sFloatPoint> vertices)
{
    if (vertices.empty())
        return;
    const sCrossingKey first = OnGrid(vertices.front());
    sCrossingKey vertex = first;
    int direction = 0;
    // A vertex is a crossing when the outline runs on through its half-row, and none when it turns back there.
    const auto moveOnTo = [&](sCrossingKey next) {
        if (next.y != vertex.y) {
            const int onward = next.y < vertex.y ? -1 : 1;
            if (onward == direction)
                Add(vertex, direction);
            direction = onward;
        }
        vertex = next;
    };

    for (size_t i = 1; i < vertices.size(); ++i) {
        AddEdge(vertices[i - 1], vertices[i]);
        moveOnTo(OnGrid(vertices[i]));
    }
    AddEdge(vertices.back(), {static_cast<float>(first.x), static_cast<float>(first.y)});

    // Only now is it known from where the outline comes into its first half-row.
    for (const sFloatPoint again : vertices) {
        moveOnTo(OnGrid(again));
        if (vertex.y != first.y)
            break;
    }
}

void cCrossings::ForEachSpan(bool evenOdd, const std::function<void(int, int, int)>& paint)
{
    std::ranges::sort(m_crossings, {}, &sCrossing::key);
    int winding = 0;
    for (size_t i = 0; i + 1 < m_crossings.size(); ++i) {
        const sCrossingKey from = m_crossings[i].key, to = m_crossings[i + 1].key;
        winding = from.y == to.y ? winding + m_crossings[i].direction : 0;
        if (from != to && (evenOdd ? winding & 1 : winding) != 0)
            paint(from.x >> 1, from.y >> 1, (to.x - from.x + 1) >> 1);
    }
}

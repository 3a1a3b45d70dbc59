/*
 * Stores visited points as a list of figures and lets a caller walk them as one sequence. Walking,
 * adding and appending keep to the order of the outline, since the fill connects points as they
 * come. Repeated points are dropped on the way in, which AddPoint still reports as success.
 */
#include "raster/vector/points_collector.h"

#include "raster/coordinates.h"

#include <utility>

bool cLPointsCollector::MoveTo(size_t figure, size_t node, sPointsIterator* iterator) const
{
    if (figure >= m_figures.size() || node >= m_figures[figure].points.size())
        return false;
    *iterator = {&m_figures[figure].points[node], node, figure};
    return true;
}

bool cLPointsCollector::GetFirst(sPointsIterator* iterator) const
{
    return MoveTo(0, 0, iterator);
}

bool cLPointsCollector::GetNext(sPointsIterator* iterator) const
{
    return iterator->point &&
           (MoveTo(iterator->figure, iterator->node + 1, iterator) || MoveTo(iterator->figure + 1, 0, iterator));
}

bool cLPointsCollector::GetLast(sPointsIterator* iterator) const
{
    // For an empty last figure, size() - 1 wraps round to the largest index, which MoveTo rejects.
    return !m_figures.empty() && MoveTo(m_figures.size() - 1, m_figures.back().points.size() - 1, iterator);
}

bool cLPointsCollector::AddPoint(float x, float y, int kind)
{
    if (m_figures.empty())
        m_figures.emplace_back();
    auto& [points, reversed] = m_figures.back();
    if (!points.empty()) {
        const sPathPoint& before = reversed ? points.front() : points.back();
        // A move after a line point is kept even in the same cell, because it separates two
        // polygons.
        const bool mayRepeat = kind == kPathLine || (kind == kPathMove && before.kind == kPathMove);
        if (mayRepeat && CellsApart<float>({before.x, before.y}, {x, y}) == 0)
            return true;
    }
    points.push_back({x, y, static_cast<unsigned char>(kind)});
    return true;
}

bool cLPointsCollector::AppendFrom(cPointsCollectionProvider* source, bool reverse)
{
    auto* other = dynamic_cast<cLPointsCollector*>(source);
    if (!other || other == this)
        return false;
    const size_t count = other->m_figures.size();
    for (size_t i = 0; i < count; ++i) {
        sCollectedFigure& figure = other->m_figures[reverse ? count - 1 - i : i];
        // An empty last figure is filled rather than followed, since GetNext would stop at it.
        if (m_figures.empty() || !m_figures.back().points.empty())
            m_figures.emplace_back();
        // Reversing a figure that is already reversed clears its flag.
        m_figures.back() = {std::exchange(figure.points, {}), figure.reversed != reverse};
        if (reverse)
            std::ranges::reverse(m_figures.back().points);
    }
    return true;
}

std::unique_ptr<cPointsCollectionProvider> cLPointsCollector::CreateNew() const
{
    return std::make_unique<cLPointsCollector>();
}

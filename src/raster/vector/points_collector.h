#pragma once

#include "raster/vector/path_point.h"

#include <cstddef>
#include <memory>
#include <vector>

// A place in a collection. `point` is valid until the collection changes.
struct sPointsIterator {
    const sPathPoint* point = nullptr;
    size_t node = 0;
    size_t figure = 0;
};

// Gathers the points that drawing an outline visits, so that the inside can be filled. For one drawing call.
class cPointsCollectionProvider
{
public:
    virtual ~cPointsCollectionProvider() = default;

    virtual bool GetFirst(sPointsIterator* iterator) const = 0;
    // Runs on from one figure into the next, and ends at an empty one.
    virtual bool GetNext(sPointsIterator* iterator) const = 0;
    virtual bool GetLast(sPointsIterator* iterator) const = 0;
    virtual void Clear() = 0;
    // A line point in the pixel cell of the point before is dropped, and so is a move point that repeats another.
    virtual bool AddPoint(float x, float y, int kind) = 0;
    // Moves the source's figures to the end of this collection, leaving them empty in the source.
    virtual bool AppendFrom(cPointsCollectionProvider* source, bool reverse) = 0;
    virtual std::unique_ptr<cPointsCollectionProvider> CreateNew() const = 0;
};

class cLPointsCollector final : public cPointsCollectionProvider
{
public:
    bool GetFirst(sPointsIterator* iterator) const override;
    bool GetNext(sPointsIterator* iterator) const override;
    bool GetLast(sPointsIterator* iterator) const override;
    void Clear() override { m_figures.clear(); }
    bool AddPoint(float x, float y, int kind) override;
    bool AppendFrom(cPointsCollectionProvider* source, bool reverse) override;
    std::unique_ptr<cPointsCollectionProvider> CreateNew() const override;

private:
    struct sCollectedFigure {
        // In walking order.
        std::vector<sPathPoint> points;
        // A reversed figure tests new points for a repeat of its first point, not of its last.
        bool reversed = false;
    };

    bool MoveTo(size_t figure, size_t node, sPointsIterator* iterator) const;

    std::vector<sCollectedFigure> m_figures;
};

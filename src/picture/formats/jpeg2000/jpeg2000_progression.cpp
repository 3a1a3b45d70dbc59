#include "picture/formats/jpeg2000/jpeg2000_progression.h"

#include "picture/formats/jpeg2000/jpeg2000_count.h"

namespace {

// The orders that walk by position, in the order of their loops: resolution, position, component and layer; position,
// component, resolution and layer; component, position, resolution and layer.
constexpr uint8_t kResolutionPosition = 2, kPositionComponent = 3, kComponentPosition = 4;

// Of the numbers from `first` to below `end`, those below `limit`.
uint64_t CountInRange(uint64_t first, uint64_t end, uint64_t limit = UINT64_MAX)
{
    const uint64_t last = std::min(end, limit);
    return last > first ? last - first : 0;
}

} // namespace

bool ReadProgressions(cByteReader in, std::vector<sProgression>& progressions)
{
    constexpr size_t kEntrySize = 7;
    if (in.Remaining() == 0 || in.Remaining() % kEntrySize != 0)
        return false;
    while (!in.AtEnd() && progressions.size() <= kMostProgressions) {
        sProgression progression;
        progression.firstResolution = in.U8();
        progression.firstComponent = in.U8();
        progression.endLayer = in.U16();
        progression.endResolution = in.U8();
        progression.endComponent = in.U8();
        progression.order = in.U8();
        progressions.push_back(progression);
    }
    return in.Ok() && progressions.size() <= kMostProgressions;
}

// A resolution that a component lacks is passed over at once, in each layer.
uint64_t ProgressionVisits(const sTileShape& tile, const sProgression& progression)
{
    const uint64_t layers = std::min<uint64_t>(progression.endLayer, tile.layers);
    const uint64_t components = CountInRange(progression.firstComponent, progression.endComponent, tile.components);
    const uint64_t resolutions = CountInRange(progression.firstResolution, progression.endResolution);
    const uint64_t present = CountInRange(progression.firstResolution, progression.endResolution, tile.resolutions);
    const uint64_t perLayer = Product(components, Sum(Product(present, tile.mostPrecincts), resolutions - present));
    return Sum(Product(layers, perLayer), PositionVisits(tile, progression));
}

uint64_t PositionVisits(const sTileShape& tile, const sProgression& progression)
{
    const uint64_t components = CountInRange(progression.firstComponent, progression.endComponent, tile.components);
    const uint64_t resolutions = CountInRange(progression.firstResolution, progression.endResolution);
    switch (progression.order) {
    case kResolutionPosition:
    case kPositionComponent:
        return Product(Product(resolutions, components), tile.positions);
    case kComponentPosition:
        return Product(Product(resolutions, components), tile.mostPositionsOfAComponent);
    default:
        return 0;
    }
}

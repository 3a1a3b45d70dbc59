/*
 * Passes a dash pattern on to another one, by copying its lengths or by swapping them.
 */
#include "raster/vector/dash_pattern.h"

namespace {

void CopyStart(const sDashPattern& source, sDashPattern& destination)
{
    destination.startIndex = source.startIndex;
    destination.startOffset = source.startOffset;
    destination.scale = source.scale;
}

} // namespace

void sDashPattern::CopyTo(sDashPattern& destination) const
{
    if (!lengths.empty())
        destination.lengths = lengths;
    // The start and scale are copied even without lengths, so startIndex then applies to the
    // destination's own list.
    CopyStart(*this, destination);
}

void sDashPattern::HandOverTo(sDashPattern& destination)
{
    lengths.swap(destination.lengths);
    CopyStart(*this, destination);
}

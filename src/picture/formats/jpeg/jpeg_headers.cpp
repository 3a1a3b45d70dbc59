/*
 * Turns the payloads of frame and scan headers into checked structures, refusing values out of
 * range and payloads that are too short or have bytes left over. The frame comes first, with its
 * coding and process already set by the caller, since they decide which precisions pass. Its
 * sampling factors then give the MCU grid. A scan is read against that frame, which resolves its
 * selectors to component indices.
 */
#include "picture/formats/jpeg/jpeg_headers.h"

#include <tuple>

namespace {

constexpr int kMaxSide = 65500;
constexpr int kMaxPrecision = 16;
constexpr int kMaxBlockSize = 16;

int DivideUp(int value, int divisor)
{
    return (value + divisor - 1) / divisor;
}

bool IsWithin(int value, int highest)
{
    return value >= 1 && value <= highest;
}

std::pair<int, int> ReadNibbles(cByteReader& in)
{
    const int byte = in.U8();
    return {byte >> 4, byte & 15};
}

void LayOutBlocks(sJPEGFrame& frame)
{
    frame.mcuColumns = DivideUp(frame.width, frame.MCUWidth());
    frame.mcuRows = DivideUp(frame.height, frame.MCUHeight());
    for (sJPEGComponent& component : frame.components) {
        // The component's own blocks, without the padding that fills up the last MCU. For a width
        // of 17 and a maxH of 2 there are 2 MCU columns; a component with h = 2 has 3 blocks
        // across, though the MCUs hold 4.
        component.widthInBlocks = DivideUp(frame.width * component.h, frame.MCUWidth());
        component.heightInBlocks = DivideUp(frame.height * component.v, frame.MCUHeight());
        // A running sum: components of 2x2, 1x1 and 1x1 start at 0, 4 and 5, and blocksPerMCU ends
        // as 6. It relies on blocksPerMCU being 0 at the start.
        component.firstBlock = frame.blocksPerMCU;
        frame.blocksPerMCU += component.h * component.v;
    }
}

// An extended frame gives its block size as the index of a block's last coefficient. 0 when that is no square's.
int BlockSizeEndingAt(int lastCoefficient)
{
    // 63 gives 8 and 255 gives 16, while 62 gives 0.
    for (int size = 1; size <= kMaxBlockSize; ++size)
        if (size * size - 1 == lastCoefficient)
            return size;
    return 0;
}

} // namespace

bool sJPEGFrame::Read(cByteReader payload)
{
    precision = payload.U8();
    height = payload.U16BE();
    width = payload.U16BE();
    components.resize(payload.U8());
    if (!IsWithin(precision, kMaxPrecision) || !IsWithin(width, kMaxSide) || !IsWithin(height, kMaxSide) ||
        components.empty() || (coding != kJPEGCodingLossless && precision < kJPEGBytePrecision))
        return false;
    for (sJPEGComponent& component : components) {
        component.id = payload.U8();
        std::tie(component.h, component.v) = ReadNibbles(payload);
        component.quantisationTable = payload.U8();
        if (!IsWithin(component.h, kJPEGMaxSampling) || !IsWithin(component.v, kJPEGMaxSampling) ||
            component.quantisationTable >= kJPEGTableCount)
            return false;
        maxH = std::max(maxH, component.h);
        maxV = std::max(maxV, component.v);
    }
    // Needs the final maxH and maxV, so it can't move into the loop above.
    LayOutBlocks(*this);
    return payload.Ok() && payload.AtEnd();
}

bool sJPEGScan::Read(cByteReader payload, const sJPEGFrame& frame, bool selectorsAreIndices)
{
    const int count = payload.U8();
    if (!IsWithin(count, kJPEGMaxScanComponents))
        return false;
    const int firstSelector = payload.Peek();
    components.clear();
    for (int i = 0; i < count; ++i) {
        const int selector = payload.U8();
        const auto match = std::ranges::find(frame.components, selector, &sJPEGComponent::id);
        // Counted from a first selector of 5, selectors 5, 6 and 7 become 0, 1 and 2. An id
        // without a match gives the component count, which the range check below refuses.
        const int index = selectorsAreIndices ? selector - firstSelector : match - frame.components.begin();
        if (index < 0 || index >= std::ssize(frame.components) ||
            std::ranges::count(components, index, &sJPEGScanComponent::index) > 0)
            return false;
        const auto [dcTable, acTable] = ReadNibbles(payload);
        components.push_back({index, dcTable, acTable});
    }
    spectralStart = payload.U8();
    spectralEnd = payload.U8();
    std::tie(approximationHigh, approximationLow) = ReadNibbles(payload);
    blockSize = frame.process == kJPEGProcessExtended ? BlockSizeEndingAt(spectralEnd) : kJPEGBlockSide;
    return blockSize != 0 && payload.Ok() && payload.AtEnd();
}

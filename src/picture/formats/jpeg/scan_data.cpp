#include "picture/formats/jpeg/scan_data.h"

#include "picture/formats/jpeg/bit_reader.h"

namespace {

constexpr int kStuffedData = 0x00;
constexpr int kFirstRestart = 0xD0, kLastRestart = 0xD7;
constexpr int kEndOfImage = 0xD9;
constexpr int kStartOfScan = 0xDA;
constexpr uint64_t kLengthSize = 2;

bool IsRestart(int marker)
{
    return marker >= kFirstRestart && marker <= kLastRestart;
}

// The second byte of the marker at the reader's position, behind any fill bytes; nothing where there is none.
std::optional<int> NextMarker(cStreamReader& in)
{
    if (in.U8() != kJPEGMarkerPrefix)
        return std::nullopt;
    int marker = in.U8();
    while (marker == kJPEGMarkerPrefix)
        marker = in.U8();
    return in.Failed() ? std::nullopt : std::optional(marker);
}

// Every marker but the end of the image opens a segment with a length of its own, as the parser reads them.
bool SkipSegment(cStreamReader& in)
{
    const uint64_t length = in.U16BE();
    return !in.Failed() && length >= kLengthSize && in.Skip(length - kLengthSize);
}

// Up to the end-of-image marker, or the first fault.
uint64_t WalkScans(cStreamReader& in, bool inScanData)
{
    uint64_t passed = 0;
    for (;;) {
        const std::optional<int> marker = inScanData ? PassOverScanData(in, passed) : NextMarker(in);
        if (!marker || *marker == kEndOfImage || !SkipSegment(in))
            return passed;
        inScanData = *marker == kStartOfScan;
    }
}

} // namespace

std::optional<int> PassOverScanData(cStreamReader& in, uint64_t& passed)
{
    for (;;) {
        int byte = in.U8();
        ++passed;
        if (in.Failed())
            return std::nullopt;
        if (byte != kJPEGMarkerPrefix)
            continue;
        while (byte == kJPEGMarkerPrefix) {
            byte = in.U8();
            ++passed;
        }
        if (in.Failed())
            return std::nullopt;
        if (byte != kStuffedData && !IsRestart(byte))
            return byte;
    }
}

std::optional<uint64_t> CountScanData(cStreamReader& in, bool inScanData)
{
    const uint64_t start = in.Position();
    const uint64_t passed = WalkScans(in, inScanData);
    return in.Return(start) ? std::optional(passed) : std::nullopt;
}

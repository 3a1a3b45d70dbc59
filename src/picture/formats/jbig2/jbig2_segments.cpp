#include "picture/formats/jbig2/jbig2_segments.h"

#include "picture/formats/jbig2/generic_region.h"

namespace {

constexpr std::array<unsigned char, 8> kIdString = {0x97, 'J', 'B', '2', '\r', '\n', 0x1A, '\n'};
// Page associations are read as one byte.
constexpr uint32_t kMostPages = 255;
constexpr uint32_t kPageInformationSize = 19;

enum eSegmentType {
    kSymbolDictionary = 0,
    kImmediateGenericRegion = 38,
    kImmediateLosslessGenericRegion = 39,
    kPageInformation = 48,
    kEndOfFile = 51,
};

struct sSegmentHeader {
    uint32_t number;
    int type;
    size_t page; // 0 for none
    uint32_t dataLength;
};

// Leaves the reader at the first segment.
uint32_t ReadPageCount(cStreamReader& in)
{
    std::array<unsigned char, kIdString.size()> id;
    if (!in.Seek(0) || !in.Read(id))
        return 0;
    if (id != kIdString)
        return in.Seek(0) ? 1 : 0;
    in.Skip(1); // the flags
    return in.U32BE();
}

sSegmentHeader ReadSegmentHeader(cStreamReader& in)
{
    constexpr uint8_t kTypeMask = 0x3F;
    constexpr int kReferenceCountShift = 5;
    sSegmentHeader header;
    header.number = in.U32BE();
    header.type = in.U8() & kTypeMask;
    in.Skip(in.U8() >> kReferenceCountShift);
    header.page = in.U8();
    header.dataLength = in.U32BE();
    return header;
}

// The reader stands at the segment's data.
bool AddSegment(const sSegmentHeader& header, cStreamReader& in, sJBIG2Page& page)
{
    switch (header.type) {
    case kImmediateGenericRegion:
    case kImmediateLosslessGenericRegion:
        page.regionOffsets.push_back(in.Position());
        return header.dataLength >= sJBIG2RegionHeader::kSize;
    case kPageInformation:
        if (header.dataLength != kPageInformationSize || in.Remaining() < kPageInformationSize)
            return false;
        page.size = {in.U32BE(), in.U32BE()};
        return !page.size.IsEmpty();
    default:
        return true;
    }
}

// Segments that break off are no failure: the file is judged by those before.
bool WalkSegments(cStreamReader& in, std::span<sJBIG2Page> pages)
{
    for (uint32_t index = 0;; ++index) {
        const sSegmentHeader header = ReadSegmentHeader(in);
        if (in.Failed() || header.number != index)
            return true;
        if (header.page > pages.size())
            return false;
        if (header.type == kEndOfFile)
            return true;
        const uint64_t end = in.Position() + header.dataLength;
        if (header.page == 0 ? header.type != kSymbolDictionary : !AddSegment(header, in, pages[header.page - 1]))
            return false;
        if (!in.Seek(end))
            return true;
    }
}

} // namespace

std::vector<sJBIG2Page> ParseSegments(cFileIOTarget& stream)
{
    cStreamReader in(stream);
    const uint32_t pageCount = ReadPageCount(in);
    std::vector<sJBIG2Page> pages(pageCount <= kMostPages ? pageCount : 0);
    const auto isComplete = [](const sJBIG2Page& page) { return !page.size.IsEmpty() && !page.regionOffsets.empty(); };
    if (!WalkSegments(in, pages) || !std::ranges::all_of(pages, isComplete))
        pages.clear();
    return pages;
}

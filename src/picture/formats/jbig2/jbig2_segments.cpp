/*
 * The segments are walked once from the start, and each page collects its size, default colour and
 * the places of its generic regions; no pixels are decoded. Page numbers in the segments count
 * from 1 and index a list sized beforehand from the file header. A walk that is refused, or a page
 * left without size or regions, empties the whole list.
 */
#include "picture/formats/jbig2/jbig2_segments.h"

#include "picture/formats/jbig2/generic_region.h"

namespace {

constexpr std::array<unsigned char, 8> kIdString = {0x97, 'J', 'B', '2', '\r', '\n', 0x1A, '\n'};
// Page associations are read as one byte.
constexpr uint32_t kMostPages = 255;
constexpr uint32_t kPageInformationSize = 19;
constexpr uint32_t kResolutionsSize = 8;
constexpr uint8_t kDefaultPixelFlag = 0x04;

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
    // Without the id the stream is taken as bare segments of a single page, and is read again from
    // its first byte.
    if (id != kIdString)
        return in.Seek(0) ? 1 : 0;
    in.Skip(1); // the flags
    return in.U32BE();
}

// The fields mean something only if the reader has not failed, which the caller checks afterwards.
sSegmentHeader ReadSegmentHeader(cStreamReader& in)
{
    constexpr uint8_t kTypeMask = 0x3F;
    constexpr int kReferenceCountShift = 5;
    sSegmentHeader header;
    header.number = in.U32BE();
    header.type = in.U8() & kTypeMask;
    // The top three bits count the references, each skipped as one byte: 0x40 skips two.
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
    case kImmediateLosslessGenericRegion: {
        // Taken before ReadRegionHeader moves the reader, since decoding later starts again from
        // the region's header.
        const uint64_t offset = in.Position();
        page.regions.push_back({offset, offset + header.dataLength, ReadRegionHeader(in)});
        return header.dataLength >= sJBIG2RegionHeader::kSize;
    }
    case kPageInformation:
        if (header.dataLength != kPageInformationSize || in.Remaining() < kPageInformationSize)
            return false;
        page.size = {in.U32BE(), in.U32BE()};
        in.Skip(kResolutionsSize);
        page.isBlackByDefault = in.U8() & kDefaultPixelFlag;
        return !page.size.IsEmpty();
    default:
        return true;
    }
}

// Segments that break off are no failure here: the file is judged by those before, and can't be shown whole.
bool WalkSegments(cStreamReader& in, std::span<sJBIG2Page> pages, bool& isCut)
{
    for (uint32_t index = 0;; ++index) {
        const bool atEnd = in.AtEnd();
        const sSegmentHeader header = ReadSegmentHeader(in);
        // Running out of bytes exactly between two segments is a normal end; running out inside a
        // header is a cut.
        isCut = in.Failed() && !atEnd;
        // Segments must be numbered 0, 1, 2 and so on; the first that breaks the sequence ends the
        // walk, and the pages so far are kept.
        if (in.Failed() || header.number != index)
            return true;
        if (header.page > pages.size())
            return false;
        if (header.type == kEndOfFile)
            return true;
        const uint64_t end = in.Position() + header.dataLength;
        // Of the segments that belong to no page, only a symbol dictionary is passed over; another
        // type refuses the file.
        if (header.page == 0 ? header.type != kSymbolDictionary : !AddSegment(header, in, pages[header.page - 1]))
            return false;
        // Goes to the next header however much of the data was read, which also skips the types
        // that AddSegment ignores.
        if (!in.Seek(end)) {
            isCut = true;
            return true;
        }
    }
}

} // namespace

sJBIG2File ParseSegments(cFileIOTarget& stream)
{
    cStreamReader in(stream);
    const uint32_t pageCount = ReadPageCount(in);
    sJBIG2File file;
    file.pages.resize(pageCount <= kMostPages ? pageCount : 0);
    const auto isComplete = [](const sJBIG2Page& page) { return !page.size.IsEmpty() && !page.regions.empty(); };
    if (!WalkSegments(in, file.pages, file.isCut) || !std::ranges::all_of(file.pages, isComplete))
        file.pages.clear();
    return file;
}

/*
 * Finds the image descriptions in a DICOM stream by recursion: a data set's elements are walked in
 * order, a sequence among them has its items walked as data sets of their own, and each of these
 * fills the record that it added on entry. All steps share one stream position, so a step must
 * leave it where the next one starts to read. A fault at any depth fails the whole walk, and the
 * records gathered until then stay behind, so a caller has to heed the result of Walk first.
 */
#include "picture/formats/dicom/element_walker.h"

#include <algorithm>
#include <bit>

namespace {

// Packs the letters as a little-endian read of them gives them, so that a VR can be compared
// without unpacking: "OW" becomes 0x574F.
consteval uint16_t VR(const char (&letters)[3])
{
    return letters[0] | letters[1] << 8;
}

constexpr uint16_t kLongVRs[] = {VR("OB"), VR("OD"), VR("OF"), VR("OW"), VR("SQ"), VR("UN"), VR("UT")};
constexpr uint16_t kShortVRs[] = {VR("AE"), VR("AS"), VR("AT"), VR("CS"), VR("DA"), VR("DS"), VR("DT"),
                                  VR("FD"), VR("FL"), VR("IS"), VR("LO"), VR("LT"), VR("PN"), VR("SH"),
                                  VR("SL"), VR("SS"), VR("ST"), VR("TM"), VR("UI"), VR("UL"), VR("US")};

constexpr uint64_t kPreambleSize = 128;
constexpr uint32_t kMagic = VR("DI") | VR("CM") << 16;
constexpr uint64_t kHeaderSize = 8;
constexpr uint32_t kUndefinedLength = 0xFFFFFFFF;
constexpr uint32_t kMaxImplicitLength = 0x7FFFFFFE;
constexpr int kMaxNesting = 64;

constexpr uint32_t kFirstReservedGroup = 0x8000;
constexpr uint32_t kSignatureGroup = 0xFFFA;
constexpr uint32_t kPaddingGroup = 0xFFFC;
constexpr uint32_t kItemGroup = 0xFFFE;
constexpr uint32_t kTagPixelData = 0x7FE0'0010;
constexpr uint32_t kTagSequenceEnd = 0xFFFE'E0DD;

constexpr struct {
    uint32_t tag;
    uint32_t sDICOMFrame::*field;
    // Whether an explicit file may give 0 here; a zero in another field fails its walk.
    bool mayBeZero;
} kImageElements[] = {
    {0x0028'0002, &sDICOMFrame::samplesPerPixel, false},
    {0x0028'0006, &sDICOMFrame::planarConfiguration, true},
    {0x0028'0010, &sDICOMFrame::rows, false},
    {0x0028'0011, &sDICOMFrame::columns, false},
    {0x0028'0100, &sDICOMFrame::bitsAllocated, false},
    {0x0028'0101, &sDICOMFrame::bitsStored, false},
    {0x0028'0103, &sDICOMFrame::pixelRepresentation, true},
};

// The group is stored before the element number, so a plain 32-bit read has the halves swapped:
// the bytes E0 7F 10 00 read as 0x00107FE0 and turn into 0x7FE00010. Only then do tags compare in
// file order.
uint32_t ReadTag(cStreamReader& in)
{
    return std::rotl(in.U32(), 16);
}

uint32_t GroupOf(uint32_t tag)
{
    return tag >> 16;
}

} // namespace

bool cDICOMElementWalker::Walk()
{
    const bool started = IsImplicit() ? m_in.Seek(0) : m_in.Seek(kPreambleSize) && m_in.U32() == kMagic;
    // Records hold positions and lengths in 32 bits, so a larger stream is refused here.
    return started && m_in.Size() <= UINT32_MAX && WalkElements(m_in.Size(), 0);
}

bool cDICOMElementWalker::WalkElements(uint64_t end, int depth)
{
    if (depth > kMaxNesting)
        return false;
    // An index, not a reference, since nested items append to the same vector and may move its
    // contents.
    const size_t itemNumber = m_records.size();
    m_records.emplace_back();
    sElement element;
    do {
        if (const eStep step = ReadHeader(element, element.tag, end); step != eStep::Element)
            return step == eStep::End;
        const uint64_t valueEnd = m_in.Position() + element.length;
        // Without a VR, an undefined length is the only sign of a sequence; an implicit one of
        // known length is passed over like a plain value. After a sequence the walk goes on where
        // its delimiter left off, not at valueEnd.
        if (IsImplicit() ? element.undefinedLength : element.vr == VR("SQ")) {
            if (!WalkSequence(valueEnd, depth))
                return false;
        } else if (valueEnd > m_in.Size() || !OnElement(element, m_records[itemNumber]) || !m_in.Seek(valueEnd)) {
            return false;
        }
    } while (m_in.Position() < end);
    return m_in.Position() == end || (IsImplicit() && element.undefinedLength);
}

cDICOMElementWalker::eStep cDICOMElementWalker::ReadHeader(sElement& element, uint32_t previousTag, uint64_t end)
{
    const uint64_t start = m_in.Position();
    const auto endBeforeHeader = [&] { return m_in.Seek(start) ? eStep::End : eStep::Fault; };
    if (const uint64_t left = m_in.Remaining(); left < kHeaderSize)
        return left == 0 || (IsImplicit() && left == 2 && m_in.U16() == 0) ? endBeforeHeader() : eStep::Fault;

    element.tag = ReadTag(m_in);
    const uint32_t afterTag = m_in.U32();
    const uint32_t group = GroupOf(element.tag);
    if (m_in.Failed())
        return eStep::Fault;
    // Going back to the start of the header lets WalkSequence read the delimiter itself.
    if (group == kItemGroup || (IsImplicit() && element.tag == 0 && afterTag == 0))
        return endBeforeHeader();
    if (group >= kFirstReservedGroup && group != kSignatureGroup && group != kPaddingGroup)
        return eStep::Fault;
    // Old files may go on with anything once the image is over.
    if (IsImplicit() && previousTag == kTagPixelData && group < GroupOf(previousTag))
        return eStep::End;
    // Tags must strictly ascend within a data set, so a repeated element is a fault.
    return element.tag > previousTag && ReadLength(element, afterTag, end) ? eStep::Element : eStep::Fault;
}

// A value of undefined length is taken to run to the end of its data set.
bool cDICOMElementWalker::ReadLength(sElement& element, uint32_t afterTag, uint64_t end)
{
    element.length = afterTag;
    if (!IsImplicit()) {
        element.vr = static_cast<uint16_t>(afterTag);
        element.length = afterTag >> 16;
        // Short forms keep a 16-bit length in the upper half: "US" with length 2 reads as
        // 0x00025355. Long forms have zeros there and a 32-bit length behind; if those two bytes
        // are not zero, the VR is looked up among the short ones, where it is missing, and the
        // element is refused.
        if (element.length == 0 && std::ranges::count(kLongVRs, element.vr) > 0)
            element.length = m_in.U32();
        else if (std::ranges::count(kShortVRs, element.vr) == 0)
            return false;
    }
    element.undefinedLength = element.length == kUndefinedLength;
    if (!element.undefinedLength)
        return !m_in.Failed() && (!IsImplicit() || element.length <= kMaxImplicitLength);
    element.length = end - std::min(end, m_in.Position());
    return true;
}

// The delimiter of an item of undefined length ends that item's walk, and is read here as an empty item.
bool cDICOMElementWalker::WalkSequence(uint64_t end, int depth)
{
    for (uint32_t tag = 0; tag != kTagSequenceEnd && m_in.Position() < end;) {
        tag = ReadTag(m_in);
        const uint32_t length = m_in.U32();
        const uint64_t itemEnd = length == kUndefinedLength ? end : m_in.Position() + length;
        if (m_in.Failed() || (length != 0 && !WalkElements(itemEnd, depth + 1)))
            return false;
    }
    return true;
}

bool cDICOMElementWalker::OnElement(const sElement& element, sDICOMFrame& record)
{
    if (element.tag == kTagPixelData) {
        // The caller has checked that the value ends within the stream, so neither cast loses
        // bits.
        record.position = static_cast<uint32_t>(m_in.Position());
        record.length = static_cast<uint32_t>(element.length);
        record.undefinedLength = element.undefinedLength;
    }
    for (const auto& known : kImageElements)
        if (known.tag == element.tag)
            return ReadUnsigned(element, record.*known.field) &&
                   (record.*known.field != 0 || known.mayBeZero || IsImplicit());
    return true;
}

// Takes exactly one number. An implicit element has no VR to compare, so there only two bytes are
// accepted.
bool cDICOMElementWalker::ReadUnsigned(const sElement& element, uint32_t& value)
{
    if (element.length == sizeof(uint16_t) && (IsImplicit() || element.vr == VR("US")))
        value = m_in.U16();
    else if (element.length == sizeof(uint32_t) && element.vr == VR("UL"))
        value = m_in.U32();
    else
        return false;
    return !m_in.Failed();
}

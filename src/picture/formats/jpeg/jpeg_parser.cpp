// The marker level of a JPEG stream.
#include "picture/formats/jpeg/jpeg_parser.h"

#include "picture/formats/jpeg/bit_reader.h"

using namespace std::string_view_literals;

namespace {

enum eMarker {
    kHuffmanTables = 0xC4,
    kStartOfImage = 0xD8,
    kEndOfImage = 0xD9,
    kStartOfScan = 0xDA,
    kQuantisationTables = 0xDB,
    kRestartInterval = 0xDD,
    kJFIFSegment = 0xE0,
    kExifSegment = 0xE1,
    kAdobeSegment = 0xEE,
    kJPEGLSFrame = 0xF7,
    kComment = 0xFE,
};

// A frame marker missing here, such as 0xC5, is passed over like an unknown segment; if no frame
// has been read, the next scan header is then refused.
constexpr struct {
    int marker;
    eJPEGCoding coding;
    eJPEGProcess process;
} kFrameKinds[] = {
    {0xC0, kJPEGCodingHuffman, kJPEGProcessBaseline},    {0xC1, kJPEGCodingHuffman, kJPEGProcessExtended},
    {0xC2, kJPEGCodingHuffman, kJPEGProcessProgressive}, {0xC3, kJPEGCodingLossless, kJPEGProcessBaseline},
    {0xC9, kJPEGCodingArithmetic, kJPEGProcessExtended}, {0xCA, kJPEGCodingArithmetic, kJPEGProcessProgressive},
};

constexpr auto kExifHeader = "Exif\0\0"sv;
constexpr size_t kJFIFSize = 14;
constexpr size_t kAdobeTransformOffset = 11;

} // namespace

void cJPEGParser::Reset(cFileIOTarget& stream)
{
    // A new state for each stream, so no table, frame or pending marker carries over.
    m_state = std::make_unique<sState>(stream);
}

bool cJPEGParser::Parse(cFileIOTarget* stream)
{
    if (!stream)
        return false;
    Reset(*stream);
    cStreamReader& in = m_state->in;
    const bool parsed =
        in.U8() == kJPEGMarkerPrefix && in.U8() == kStartOfImage && ReadSegments() && EmitBufferedImage() && OnEnd();
    // Reached on failure too. Only the coefficient stores go; the frame stays, since callers read
    // its size after parsing, even when a callback stopped it early.
    m_state->blocks.Free();
    m_state->firstCoefficients.Free();
    return parsed;
}

// True only when the end-of-image marker is reached. A callback that returns false ends the loop
// as an error does.
bool cJPEGParser::ReadSegments()
{
    while (const auto marker = NextMarker()) {
        if (marker == kEndOfImage)
            return true;
        if (marker == kJPEGLSFrame || !ReadSegment(*marker))
            break;
    }
    return false;
}

std::optional<int> cJPEGParser::NextMarker()
{
    // This marker has already been taken from the stream, so it goes before further reading, and
    // clearing it hands it out once.
    if (m_state->pendingMarker != 0)
        return std::exchange(m_state->pendingMarker, 0);
    cStreamReader& in = m_state->in;
    if (in.U8() != kJPEGMarkerPrefix)
        return std::nullopt;
    // A marker may be preceded by any number of fill bytes equal to the prefix: FF FF DA is read
    // as DA.
    while (in.Peek() == kJPEGMarkerPrefix)
        in.U8();
    const int marker = in.U8();
    return in.Failed() ? std::nullopt : std::optional(marker);
}

bool cJPEGParser::ReadSegment(int marker)
{
    const size_t length = m_state->in.U16BE();
    _typebuf<unsigned char> bytes;
    // The length counts its own two bytes, so 2 means an empty payload, and anything less would
    // wrap in the subtraction. OnSegment sees the segment before it is interpreted, with the
    // prefix in the low byte: 0xE1 is passed as 0xE1FF.
    if (length < sizeof(uint16_t) || !m_state->in.ReadBlock(bytes, length - sizeof(uint16_t)) ||
        !OnSegment(marker << 8 | kJPEGMarkerPrefix, bytes))
        return false;

    cByteReader payload(bytes);
    for (const auto& kind : kFrameKinds)
        if (kind.marker == marker)
            return ReadFrameHeader(kind.coding, kind.process, payload);
    switch (marker) {
    case kStartOfScan:
        // The scan's coded data follows its header directly, so StartScan must run before another
        // marker is sought.
        return ReadScanHeader(payload) && StartScan();
    case kQuantisationTables:
        return m_state->tables.ReadQuantisation(payload);
    case kHuffmanTables:
        return m_state->tables.ReadHuffman(payload);
    case kRestartInterval:
        m_state->restartInterval = payload.U16BE();
        return payload.Ok() && payload.AtEnd();
    case kJFIFSegment:
        // Accumulates, so a later segment of this kind without the JFIF name doesn't undo an
        // earlier one.
        m_state->jfifSeen |= payload.Has(kJFIFSize) && payload.StartsWith("JFIF");
        return true;
    case kExifSegment:
        // Other data under the same marker is skipped without an error; OnExif gets what follows
        // the header.
        return payload.Text(kExifHeader.size()) != kExifHeader || OnExif(payload.Rest());
    case kAdobeSegment:
        if (payload.Size() > kAdobeTransformOffset && payload.StartsWith("Adobe"))
            m_state->adobeTransform = payload.Peek(kAdobeTransformOffset);
        return true;
    case kComment:
        return OnComment(bytes);
    default:
        return true;
    }
}

bool cJPEGParser::ReadFrameHeader(eJPEGCoding coding, eJPEGProcess process, cByteReader payload)
{
    sJPEGFrame& frame = m_state->frame;
    // Components exist only once a header has been read, so a second frame header ends the parse.
    if (!frame.components.empty())
        return false;
    frame.coding = coding;
    frame.process = process;
    if (!frame.Read(payload))
        return false;
    m_state->blockUse = BlockUse();
    // A progressive frame keeps its blocks until its last scan: one that may not is refused before any memory is taken
    // for it.
    if (frame.IsProgressive() && !MayKeepBlocks(m_state->blockUse, false))
        return false;
    return OnFrame();
}

// Before a frame header no selector names a component.
bool cJPEGParser::ReadScanHeader(cByteReader payload)
{
    sState& state = *m_state;
    if (!state.scan.Read(payload, state.frame, m_selectorsAreIndices))
        return false;
    // Later scans are accepted only for a buffered image; otherwise the first scan already held
    // every component.
    if (!std::exchange(state.firstScan, false))
        return state.buffered;
    // A three-component frame whose first scan names one component has to wait for the others
    // before pixels can be made.
    state.buffered = state.frame.IsProgressive() || state.scan.components.size() < state.frame.components.size();
    state.blockUse = ChooseBlockUse();
    state.onlyMeans = state.buffered && state.blockUse == kJPEGUsesBlockMeans;
    // Settled here and not at the frame header, so that a JFIF or Adobe segment between the two
    // still counts.
    state.colour = ImpliedColour();
    return OnFirstScan();
}

eJPEGColour cJPEGParser::ImpliedColour() const
{
    const auto& adobeTransform = m_state->adobeTransform;
    const auto hasIds = [&](std::string_view ids) {
        return std::ranges::equal(Frame().components, ids, {}, &sJPEGComponent::id);
    };
    switch (Frame().components.size()) {
    case 1:
        return kJPEGColourGrey;
    case 3:
        // JFIF wins over an Adobe transform, and both win over the component ids.
        if (m_state->jfifSeen)
            return kJPEGColourYCbCr;
        if (adobeTransform)
            return adobeTransform == 0 ? kJPEGColourRGB : kJPEGColourYCbCr;
        // Without either segment, ids 0, 1 and 2 mean YCbCr at 8 bits but RGB in a deep frame.
        return hasIds("RGB") || (Frame().IsDeep() && !hasIds("\1\2\3")) ? kJPEGColourRGB : kJPEGColourYCbCr;
    case 4:
        // A missing Adobe segment counts as transform 0, hence CMYK.
        return adobeTransform.value_or(0) != 0 ? kJPEGColourYCCK : kJPEGColourCMYK;
    default:
        return kJPEGColourUnknown;
    }
}

bool cJPEGParser::Fail(eJPEGError error)
{
    OnError(m_state->in.Position(), error);
    // The constant false lets a caller report and give up in one return statement.
    return false;
}

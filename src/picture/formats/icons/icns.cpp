#include "picture/formats/icons/icns.h"

#include "picture/fitted_loading.h"
#include "picture/formats/icons/icns_classic.h"
#include "picture/formats/jpeg2000/jpeg2000.h"
#include "picture/formats/png/png.h"
#include "picture/stream_reader.h"
#include "system/io/file_io_sub_range.h"

#include <string>

namespace {

constexpr uint32_t kHeaderSize = 8;
constexpr int kSmallestSide = 16;
constexpr size_t kLongestMaskElement = kHeaderSize + 128 * 128;
// These hold a whole PNG or JPEG 2000 image.
constexpr std::string_view kEmbeddingTypes[] = {"ic07", "ic08", "ic09", "ic10", "ic11", "ic12",
                                                "ic13", "ic14", "icp4", "icp5", "icp6"};

struct sFrame {
    const sIcnsClassicType* classic; // null for an embedded image
    uint64_t dataOffset, dataLength;
    sPictSize size;
};

// A family of many JPEG 2000 elements costs OpenJPEG the reading of each one's header, and a walk over their structure
// here: they share the budget of the whole file. Null for a decoder of its own.
template <typename Decoder>
std::unique_ptr<cPictBase> DecoderIfAccepted(cFileIOTarget& window, sPictInfo& info, sJpeg2000Budget* shared)
{
    auto decoder = std::make_unique<Decoder>();
    if constexpr (std::is_base_of_v<cPictJP2Base, Decoder>)
        decoder->ShareBudget(shared);
    return window.Seek(0) && decoder->ReadInfo(&window, &info) ? std::move(decoder) : nullptr;
}

std::unique_ptr<cPictBase> EmbeddedDecoder(cFileIOTarget& window, sPictInfo& info, sJpeg2000Budget* shared = nullptr)
{
    for (const auto tryFormat : {DecoderIfAccepted<cPictPNG>, DecoderIfAccepted<cPictJP2>, DecoderIfAccepted<cPictJ2K>})
        if (auto decoder = tryFormat(window, info, shared))
            return decoder;
    return nullptr;
}

// The file and each of its elements start with a type and a length that counts this header too.
bool ReadHeader(cStreamReader& in, uint64_t position, std::string& type, uint32_t& length)
{
    in.Seek(position);
    type = {char(in.U8()), char(in.U8()), char(in.U8()), char(in.U8())};
    length = in.U32BE();
    return !in.Failed() && length >= kHeaderSize;
}

// No element needs more than its longest data.
bool ReadClassicData(cStreamReader& in, const sFrame& frame, _typebuf<unsigned char>& data)
{
    return in.Seek(frame.dataOffset) &&
           in.ReadBlock(data, std::min<uint64_t>(frame.dataLength, frame.classic->LongestData()));
}

bool HasAllSamples(cStreamReader& in, const sFrame& frame)
{
    _typebuf<unsigned char> data;
    return ReadClassicData(in, frame, data) && IcnsClassicHasAllSamples(*frame.classic, data.Span());
}

// The elements of pixels that are all there, with their size, and those that may embed an image. A family may have
// thousands, so one reader goes through them all. None when any element is cut or runs past the file's stated length.
std::vector<sFrame> WalkElements(cFileIOTarget& stream)
{
    cStreamReader in(stream);
    std::string type;
    uint32_t total = 0, length = 0;
    if (!ReadHeader(in, 0, type, total) || type != "icns")
        return {};
    std::vector<sFrame> frames;
    for (uint64_t position = kHeaderSize; position < total; position += length) {
        if (!ReadHeader(in, position, type, length) || position + length > total)
            return {};
        sFrame frame{FindIcnsClassicType(type), position + kHeaderSize, length - kHeaderSize, {}};
        if (frame.classic && HasAllSamples(in, frame))
            frame.size = {frame.classic->side, frame.classic->side};
        else if (frame.classic || !std::ranges::count(kEmbeddingTypes, type))
            continue;
        frames.push_back(frame);
    }
    return frames;
}

// False unless a decoder accepts the header of the embedded image.
bool ReadEmbeddedSize(cFileIOTarget& stream, sFrame& frame, sJpeg2000Budget& shared)
{
    cFileIOSubRange window(&stream, frame.dataOffset, frame.dataLength);
    sPictInfo info;
    if (!EmbeddedDecoder(window, info, &shared))
        return false;
    frame.size = {info.width, info.height};
    return true;
}

// The elements that hold an image, in the order of the file. The embedded ones are asked about once the walk is done,
// since their decoders move the stream under its reader; those of JPEG 2000 that the budget left by the earlier ones
// can't hold are left out.
std::vector<sFrame> FindFrames(cFileIOTarget& stream)
{
    std::vector<sFrame> frames = WalkElements(stream);
    sJpeg2000Budget shared = Jpeg2000BudgetOf(std::max<int64_t>(stream.GetSize(), 0));
    size_t kept = 0;
    for (sFrame& frame : frames)
        if (frame.classic || ReadEmbeddedSize(stream, frame, shared))
            frames[kept++] = frame;
    frames.resize(kept);
    return frames;
}

std::optional<sFrame> FindElement(cFileIOTarget& stream, int frame)
{
    const auto frames = FindFrames(stream);
    return frame >= 0 && size_t(frame) < frames.size() ? std::optional(frames[frame]) : std::nullopt;
}

std::vector<uint32_t> ReadClassic(cFileIOTarget& stream, const sFrame& frame)
{
    cStreamReader in(stream);
    _typebuf<unsigned char> data, following;
    if (!ReadClassicData(in, frame, data) || !in.Seek(frame.dataOffset + frame.dataLength))
        return {};
    in.ReadBlock(following, std::min<uint64_t>(in.Remaining(), kLongestMaskElement));
    return DecodeIcnsClassic(*frame.classic, data, following);
}

} // namespace

std::vector<sPictSize> cPictICNS::FrameSizes(cFileIOTarget& stream)
{
    std::vector<sPictSize> sizes;
    for (const sFrame& frame : FindFrames(stream))
        sizes.push_back(frame.size);
    return sizes;
}

bool cPictICNS::Decode(cFileIOTarget& stream)
{
    const auto largest = LargestWithin(FrameSizes(stream));
    return largest && DecodeFrame(stream, *largest);
}

bool cPictICNS::DecodeFrameInfo(cFileIOTarget& stream, int frame, sPictInfo& info)
{
    const auto element = FindElement(stream, frame);
    if (element)
        info = {element->size.width, element->size.height};
    return element.has_value();
}

bool cPictICNS::DecodeFrame(cFileIOTarget& stream, int frame)
{
    const auto element = FindElement(stream, frame);
    if (!element)
        return false;
    if (element->classic)
        return PutPixels(ReadClassic(stream, *element), element->classic->side);
    cFileIOSubRange window(&stream, element->dataOffset, element->dataLength);
    sPictInfo info;
    const auto decoder = EmbeddedDecoder(window, info);
    return decoder && DecodeThrough(*decoder, window);
}

bool cPictICNS::PutPixels(std::span<const uint32_t> topDown, int side)
{
    if (topDown.empty() || !BeginImage(side, side))
        return false;
    for (int row = 0; row < side; ++row)
        WritePixels(side - 1 - row, topDown.subspan(row * side, side));
    return true;
}

bool cPictICNS::DecodeFrameScaled(cFileIOTarget& stream, cPictBase& target, sPictSize box, int frame, bool,
                                  uint32_t background)
{
    const auto element = FindElement(stream, frame);
    return element && LoadFrameIntoBox(*this, stream, frame, element->size, target, box, background);
}

bool cPictICNS::DecodePreview(cFileIOTarget& stream, cPictBase& target, sPictSize wanted)
{
    return sPictSize{kSmallestSide, kSmallestSide}.FitsIn(wanted) &&
           cPictIconFamily::DecodePreview(stream, target, wanted);
}

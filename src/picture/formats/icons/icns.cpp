#include "picture/formats/icons/icns.h"

#include "picture/fitted_loading.h"
#include "picture/formats/icons/icns_classic.h"
#include "picture/formats/jpeg2000/jpeg2000.h"
#include "picture/formats/png/png.h"
#include "picture/stream_reader.h"
#include "system/io/file_io_sub_range.h"

#include <string>

// The decoders of an embedded image.
enum class eIcnsEmbedded { Png, Jp2, J2k };

// An element that holds an image.
struct sIcnsFrame {
    const sIcnsClassicType* classic; // null for an embedded image
    uint64_t dataOffset, dataLength;
    sPictSize size;
    eIcnsEmbedded embedded = eIcnsEmbedded::Png; // of an embedded image, once a decoder has accepted it
};

namespace {

constexpr uint32_t kHeaderSize = 8;
constexpr int kSmallestSide = 16;
constexpr size_t kLongestMaskElement = kHeaderSize + 128 * 128;
// These hold a whole PNG or JPEG 2000 image.
constexpr std::string_view kEmbeddingTypes[] = {"ic07", "ic08", "ic09", "ic10", "ic11", "ic12",
                                                "ic13", "ic14", "icp4", "icp5", "icp6"};

// In the order in which they are asked about an image.
constexpr eIcnsEmbedded kEmbeddedFormats[] = {eIcnsEmbedded::Png, eIcnsEmbedded::Jp2, eIcnsEmbedded::J2k};

// A family of many JPEG 2000 elements costs OpenJPEG the reading of each one's header, and a walk over their structure
// here: they share the budget of the whole file, which must outlive the decoder.
std::unique_ptr<cPictBase> MakeEmbeddedDecoder(eIcnsEmbedded format, sJpeg2000Budget* shared)
{
    if (format == eIcnsEmbedded::Png)
        return std::make_unique<cPictPNG>();
    std::unique_ptr<cPictJP2Base> jpeg2000;
    if (format == eIcnsEmbedded::Jp2)
        jpeg2000 = std::make_unique<cPictJP2>();
    else
        jpeg2000 = std::make_unique<cPictJ2K>();
    jpeg2000->ShareBudget(shared);
    return jpeg2000;
}

// The first decoder that accepts the header of the image, and the size that it gives.
std::optional<eIcnsEmbedded> AcceptingDecoder(cFileIOTarget& window, sPictInfo& info, sJpeg2000Budget& shared)
{
    for (const eIcnsEmbedded format : kEmbeddedFormats)
        if (window.Seek(0) && MakeEmbeddedDecoder(format, &shared)->ReadInfo(&window, &info))
            return format;
    return std::nullopt;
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
bool ReadClassicData(cStreamReader& in, const sIcnsFrame& frame, _typebuf<unsigned char>& data)
{
    return in.Seek(frame.dataOffset) &&
           in.ReadBlock(data, std::min<uint64_t>(frame.dataLength, frame.classic->LongestData()));
}

bool HasAllSamples(cStreamReader& in, const sIcnsFrame& frame)
{
    _typebuf<unsigned char> data;
    return ReadClassicData(in, frame, data) && IcnsClassicHasAllSamples(*frame.classic, data.Span());
}

// The elements of pixels that are all there, with their size, and those that may embed an image. A family may have
// thousands, so one reader goes through them all. None when any element is cut or runs past the file's stated length.
std::vector<sIcnsFrame> WalkElements(cFileIOTarget& stream)
{
    cStreamReader in(stream);
    std::string type;
    uint32_t total = 0, length = 0;
    if (!ReadHeader(in, 0, type, total) || type != "icns")
        return {};
    std::vector<sIcnsFrame> frames;
    for (uint64_t position = kHeaderSize; position < total; position += length) {
        if (!ReadHeader(in, position, type, length) || position + length > total)
            return {};
        sIcnsFrame frame{FindIcnsClassicType(type), position + kHeaderSize, length - kHeaderSize, {}};
        if (frame.classic && HasAllSamples(in, frame))
            frame.size = {frame.classic->side, frame.classic->side};
        else if (frame.classic || !std::ranges::count(kEmbeddingTypes, type))
            continue;
        frames.push_back(frame);
    }
    return frames;
}

// False unless a decoder accepts the header of the embedded image.
bool ReadEmbeddedSize(cFileIOTarget& stream, sIcnsFrame& frame, sJpeg2000Budget& shared)
{
    cFileIOSubRange window(&stream, frame.dataOffset, frame.dataLength);
    sPictInfo info;
    const std::optional<eIcnsEmbedded> format = AcceptingDecoder(window, info, shared);
    if (!format)
        return false;
    frame.size = {info.width, info.height};
    frame.embedded = *format;
    return true;
}

// The elements that hold an image, in the order of the file. The embedded ones are asked about once the walk is done,
// since their decoders move the stream under its reader; those of JPEG 2000 that the budget left by the earlier ones
// can't hold are left out.
std::vector<sIcnsFrame> FindFrames(cFileIOTarget& stream)
{
    std::vector<sIcnsFrame> frames = WalkElements(stream);
    sJpeg2000Budget shared = Jpeg2000BudgetOf(std::max<int64_t>(stream.GetSize(), 0));
    size_t kept = 0;
    for (sIcnsFrame& frame : frames)
        if (frame.classic || ReadEmbeddedSize(stream, frame, shared))
            frames[kept++] = frame;
    frames.resize(kept);
    return frames;
}

std::optional<sIcnsFrame> FindElement(cFileIOTarget& stream, int frame)
{
    const auto frames = FindFrames(stream);
    return frame >= 0 && size_t(frame) < frames.size() ? std::optional(frames[frame]) : std::nullopt;
}

std::vector<uint32_t> ReadClassic(cFileIOTarget& stream, const sIcnsFrame& frame)
{
    cStreamReader in(stream);
    _typebuf<unsigned char> data, following;
    if (!ReadClassicData(in, frame, data) || !in.Seek(frame.dataOffset + frame.dataLength))
        return {};
    in.ReadBlock(following, std::min<uint64_t>(in.Remaining(), kLongestMaskElement));
    return DecodeIcnsClassic(*frame.classic, data, following);
}

std::vector<sPictSize> SizesOf(const std::vector<sIcnsFrame>& frames)
{
    std::vector<sPictSize> sizes;
    for (const sIcnsFrame& frame : frames)
        sizes.push_back(frame.size);
    return sizes;
}

} // namespace

std::vector<sPictSize> cPictICNS::FrameSizes(cFileIOTarget& stream)
{
    return SizesOf(FindFrames(stream));
}

bool cPictICNS::Decode(cFileIOTarget& stream)
{
    return DecodeLargestWithin(stream, kNoLimit);
}

// One walk finds the frames and the one to decode.
bool cPictICNS::DecodeLargestWithin(cFileIOTarget& stream, sPictSize limit)
{
    const std::vector<sIcnsFrame> frames = FindFrames(stream);
    const auto largest = LargestWithin(SizesOf(frames), limit);
    return largest && DecodeElement(stream, frames[*largest]);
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
    return element && DecodeElement(stream, *element);
}

// The decoder that accepted an embedded image in the walk reads it, on a budget of its own.
bool cPictICNS::DecodeElement(cFileIOTarget& stream, const sIcnsFrame& element)
{
    if (element.classic)
        return PutPixels(ReadClassic(stream, element), element.classic->side);
    cFileIOSubRange window(&stream, element.dataOffset, element.dataLength);
    return DecodeThrough(*MakeEmbeddedDecoder(element.embedded, nullptr), window);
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

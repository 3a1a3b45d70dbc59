/*
 * Reads and writes the file header of a BMP and leaves the bitmap behind it to cPictDIB. One
 * cStreamReader goes from ReadFileHeader on to ReadSize or DecodeBitmap, which continue at the
 * byte where the file header ends.
 */
#include "picture/formats/bitmap/bmp.h"

#include "base/byte_writer.h"
#include "picture/stream_reader.h"

namespace {

constexpr uint16_t kSignature = 'B' | 'M' << 8;
constexpr uint32_t kFileHeaderSize = 14;

} // namespace

std::optional<cPictDIB::sDataRange> cPictBMP::ReadFileHeader(cStreamReader& in)
{
    const uint16_t signature = in.U16();
    const uint32_t fileSize = in.U32();
    const uint32_t reserved = in.U32();
    const uint32_t dataOffset = in.U32();
    // The last two tests also keep the subtractions below from wrapping.
    if (in.Failed() || signature != kSignature || reserved != 0 || dataOffset < kFileHeaderSize + MinInfoHeaderSize ||
        fileSize < dataOffset)
        return std::nullopt;
    // The file counts from its own start, the range from the bitmap header: offset 54 becomes 40.
    return sDataRange{dataOffset - kFileHeaderSize, fileSize - kFileHeaderSize};
}

bool cPictBMP::DecodeInfo(cFileIOTarget& stream, sPictInfo& info)
{
    cStreamReader in(stream);
    return ReadFileHeader(in) && ReadSize(in, info, false);
}

bool cPictBMP::Decode(cFileIOTarget& stream)
{
    cStreamReader in(stream);
    const auto range = ReadFileHeader(in);
    return range && DecodeBitmap(stream, in, range);
}

bool cPictBMP::Save(const cPictBase& picture, cFileIOTarget* stream)
{
    if (!stream || (!picture.Pixels() && !picture.DeepPixels()))
        return false;
    constexpr uint32_t kDataOffset = kFileHeaderSize + SavedInfoHeaderSize;
    cByteWriter header;
    header.U16(kSignature);
    // For 10 x 10 pixels this is 14 + 56 + 400 = 470 bytes.
    header.U32(kDataOffset + picture.Width() * picture.Height() * sizeof(uint32_t));
    header.U32(0);
    header.U32(kDataOffset);
    return stream->WriteExact(header.Span().data(), header.Size()) && SaveDIB(picture, stream);
}

/*
 * Reads raw Netpbm pictures into the base class's image. Both entry points parse the header with
 * ReadHeader; DecodeInfo stops there, while Decode reads the raster from the same reader, a row at
 * a time. Bitmap rows are expanded directly, whereas grey and colour samples go through a table
 * from MakeLevels that stretches the file's range to the full channel.
 */
#include "picture/formats/ppm.h"

#include "base/byte_reader.h"
#include "base/text/characters.h"
#include "picture/checked_allocation.h"
#include "picture/formats/bilevel_row.h"
#include "picture/stream_reader.h"

#include <vector>

namespace {

enum eKind { kBitmap = '4', kGreyMap = '5', kPixelMap = '6' };

constexpr char kCommentStart = '#';
constexpr int kByteMax = kChannelMax<uint32_t>;
constexpr int kDeepMax = kChannelMax<uint64_t>;

struct sHeader {
    int kind = 0;
    int64_t width = 0;
    int64_t height = 0;
    int64_t maximum = 0;

    bool IsDeep() const { return maximum > kByteMax; }
    // Bytes in one stored row. Bitmaps pack eight pixels to a byte and pad the last one: width 10
    // gives 17 / 8 = 2. A deep pixel map of that width takes 10 * 3 * 2 = 60.
    int64_t RowLength() const
    {
        return kind == kBitmap ? (width + 7) / 8 : width * (kind == kPixelMap ? 3 : 1) * (IsDeep() ? 2 : 1);
    }
};

// Takes a character of white space, or a comment with its line end, where one follows.
bool SkipSeparator(cStreamReader& in)
{
    if (in.Peek() != kCommentStart)
        return IsSpaceChar(static_cast<char>(in.Peek())) && in.Skip(1);
    for (uint8_t character = 0; character != '\r' && character != '\n' && !in.Failed();)
        character = in.U8();
    return !in.Failed();
}

// A number with the separators before it and the one that ends it; 0 when there is none.
int64_t ReadNumber(cStreamReader& in)
{
    // An eleventh digit would stand where the separator must, so longer numbers give 0.
    constexpr int kMostDigits = 10;
    while (SkipSeparator(in)) {
    }
    int64_t value = 0;
    for (int digits = 0; digits < kMostDigits && IsDecimalDigit(in.Peek()); ++digits)
        value = value * 10 + (in.U8() - '0');
    // Just one separator is taken here, since the raster may begin with bytes that look like white
    // space.
    return SkipSeparator(in) ? value : 0;
}

// Leaves the reader at the raster.
std::optional<sHeader> ReadHeader(cStreamReader& in)
{
    sHeader header;
    if (in.U8() != 'P' || (header.kind = in.U8()) < kBitmap || header.kind > kPixelMap)
        return std::nullopt;
    if ((header.width = ReadNumber(in)) == 0 || (header.height = ReadNumber(in)) == 0)
        return std::nullopt;
    // A bitmap's header has no maximum; looking for one would eat into the raster.
    header.maximum = header.kind == kBitmap ? 1 : ReadNumber(in);
    if (CheckedPixelCount(header.width, header.height) == 0 || header.maximum == 0 || header.maximum > kDeepMax)
        return std::nullopt;
    return header;
}

// The channel value for every sample that the file's one or two bytes can hold.
std::vector<uint16_t> MakeLevels(const sHeader& header)
{
    const int64_t full = header.IsDeep() ? kDeepMax : kByteMax;
    // Entries from the maximum up keep the full value, so a sample above the maximum still finds a
    // level.
    std::vector<uint16_t> levels(full + 1, full);
    // Rounds to the nearest level: with a maximum of 100, sample 50 gives (50 * 255 + 50) / 100 =
    // 128.
    for (int64_t sample = 0; sample < header.maximum; ++sample)
        levels[sample] = (sample * full + header.maximum / 2) / header.maximum;
    return levels;
}

template <typename Sample, typename Pixel>
void ConvertRow(std::span<const uint8_t> row, bool isGrey, std::span<const uint16_t> levels, std::span<Pixel> pixels)
{
    cByteReader in(row);
    const auto nextLevel = [&] { return levels[in.Integer<Sample>(std::endian::big)]; };
    for (Pixel& pixel : pixels) {
        // Each call reads on in the row, so separate statements fix the order red, green, blue.
        const unsigned red = nextLevel();
        const unsigned green = isGrey ? red : nextLevel();
        const unsigned blue = isGrey ? red : nextLevel();
        pixel = MakePixel<Pixel>(red, green, blue);
    }
}

} // namespace

bool cPictPPM::DecodeInfo(cFileIOTarget& stream, sPictInfo& info)
{
    cStreamReader in(stream);
    const auto header = ReadHeader(in);
    if (header)
        info = {header->width, header->height};
    return header.has_value();
}

bool cPictPPM::Decode(cFileIOTarget& stream)
{
    cStreamReader in(stream);
    const auto header = ReadHeader(in);
    _typebuf<uint8_t> row;
    // The raster must fit in the rest of the stream before memory is asked for.
    if (!header || std::cmp_greater(header->RowLength() * header->height, in.Remaining()) ||
        !AllocateZeroed(row, header->RowLength()) || !BeginImage(header->width, header->height, header->IsDeep()))
        return false;
    const auto levels = MakeLevels(*header);
    const bool isGrey = header->kind == kGreyMap;
    // The file stores the top row first, but y counts from the bottom.
    for (int64_t y = Height() - 1; y >= 0; --y) {
        if (!in.Read(row.Span()))
            return false;
        if (header->kind == kBitmap)
            ExpandBilevelRow(row.Span(), OutputRow(y));
        else if (IsDeep())
            ConvertRow<uint16_t>(row.Span(), isGrey, levels, OutputRow<uint64_t>(y));
        else
            ConvertRow<uint8_t>(row.Span(), isGrey, levels, OutputRow(y));
        CommitRow(y);
    }
    return true;
}

/*
 * Decodes and saves device-independent bitmaps. For each decoding, cDecoding::Run reads the
 * header, the colour table and any masks, skips to the pixel data and passes on to an embedded PNG
 * or JPEG, to the run-length decoder or to the plain rows. What is read ahead of the pixels is
 * taken off m_gap, which must stay in step with the reader. Bitmaps of 32 bits without bit fields
 * need special care, because only their pixels show whether the fourth byte is alpha.
 */
#include "picture/formats/bitmap/dib.h"

#include "base/byte_writer.h"
#include "picture/checked_allocation.h"
#include "picture/formats/bitmap/dib_colours.h"
#include "picture/formats/bitmap/dib_rle.h"
#include "picture/formats/jpeg/jpeg.h"
#include "picture/formats/png/png.h"
#include "picture/row_resample.h"
#include "picture/stream_reader.h"
#include "system/io/file_io_sub_range.h"

// One reading of a bitmap.
class cPictDIB::cDecoding
{
public:
    cDecoding(cPictDIB& picture, cFileIOTarget& stream, cStreamReader& in)
        : m_picture(picture), m_stream(stream), m_in(in)
    {}

    bool Run(std::optional<sDataRange> range);

private:
    bool ReadColourTable();
    bool SkipToPixels();
    bool ReadEmbedded();
    bool ReadRle(int bitCount);
    bool ReadPixels();
    bool ReadRows();
    bool ReduceInTwoReadings();
    bool ReadRow(std::span<unsigned char> stored, std::span<uint32_t> out);
    bool MakeOpaqueIfInvisible();
    void ApplyAndMask();

    cPictDIB& m_picture;
    cFileIOTarget& m_stream;
    cStreamReader& m_in;
    sDibHeader m_header;
    sPictSize m_size;
    cDibPalette m_palette;
    sDataRange m_data{};
    uint64_t m_gap = 0; // the unread bytes before the pixel data
};

bool cPictDIB::cDecoding::Run(std::optional<sDataRange> range)
{
    if (!m_header.Read(m_in))
        return false;
    // Without a given range, the data ends after the stated image size, or has a practically open
    // end if the header states none.
    const uint64_t ownEnd = m_header.imageSize ? uint64_t(m_header.size) + m_header.imageSize : INT32_MAX;
    m_data = range.value_or(sDataRange{m_header.size, ownEnd});
    // The minimum keeps this from wrapping when the data is said to start inside the header. An
    // offset of 1064 behind a 40-byte header gives a gap of 1024, just enough for 256 colours of 4
    // bytes.
    m_gap = m_data.offset - std::min<uint64_t>(m_data.offset, m_header.size);
    m_size = m_header.ImageSize(m_picture.m_iconMode);
    if (!ReadColourTable() || !SkipToPixels())
        return false;
    if (m_header.IsEmbedded())
        return ReadEmbedded();
    if (m_header.compression == sDibHeader::kRle8 || m_header.compression == sDibHeader::kRle4)
        return ReadRle(m_header.compression == sDibHeader::kRle8 ? 8 : 4);
    return ReadPixels();
}

bool cPictDIB::cDecoding::ReadColourTable()
{
    // An unknown bit count passes here because an embedded image does not depend on it; ReadRle
    // and ReadPixels check it for the others.
    if (!m_header.HasKnownBitCount() || m_header.bitCount > 8)
        return true;
    if (m_gap == 0 && !m_picture.m_paletteFollowsHeader)
        return m_palette.UseDefault(m_header);

    // A 1-bit table that lies in a gap is read as two entries, whatever number of colours the
    // header gives.
    const uint64_t count = m_gap > 0 && m_header.bitCount == 1 ? 2 : cDibPalette::ColoursUsed(m_header);
    const uint64_t size = cDibPalette::StoredSize(m_header, count);
    // Without a gap, the range did not count the table, so it moves behind it. With one, the
    // offset already covers the table, and a table longer than the gap would run into the pixels.
    if (m_gap == 0)
        m_data = {m_data.offset + size, m_data.end + size};
    else if (size <= m_gap)
        m_gap -= size;
    else
        return false;
    return m_palette.Read(m_in, m_header, count);
}

bool cPictDIB::cDecoding::SkipToPixels()
{
    // Masks are taken only from within the gap: a 40-byte header with bit fields and a gap of 12
    // gives three masks and leaves nothing to skip.
    m_gap -= m_header.ReadMasks(m_in, m_gap);
    return m_in.Skip(m_gap);
}

bool cPictDIB::cDecoding::ReadEmbedded()
{
    const bool isPng = m_header.compression == sDibHeader::kPng;
    // The embedded file starts where the reader stands now, so the window makes that its position
    // 0. Only a PNG is cut off at the stated image size.
    cFileIOSubRange window(&m_stream, m_in.Position(), isPng ? m_header.imageSize : cFileIOSubRange::kToEnd);
    cPictPNG png;
    cPictJPEG jpeg;
    return m_picture.DecodeThrough(isPng ? static_cast<cPictBase&>(png) : jpeg, window) &&
           (m_picture.HasScaleTarget() || m_picture.MakeShallow());
}

bool cPictDIB::cDecoding::ReadRle(int bitCount)
{
    if (m_picture.m_iconMode || m_header.bitCount != bitCount || !m_picture.BeginImage(m_size.width, m_size.height))
        return false;
    // The rows arrive with one byte for each index, even for 4 bits a pixel, hence the depth of 8
    // in Convert.
    return ReadDibRle(m_in, bitCount, m_size, [&](int64_t row, std::span<const unsigned char> indices) {
        const int64_t y = m_header.PictureRow(row, m_size.height);
        // When scaling, a row that the result does not draw on is passed over unconverted, and
        // true lets the decoding go on.
        if (m_picture.IsScaling() && !m_picture.NeedsRect(0, m_size.width - 1, y, y))
            return true;
        if (!m_palette.Convert(indices, 8, m_picture.OutputRow(y)))
            return false;
        m_picture.CommitRow(y);
        return true;
    });
}

bool cPictDIB::cDecoding::ReadPixels()
{
    const uint64_t dataSize = m_size.height * m_header.Stride(m_header.bitCount);
    // With all masks 0, SplitByMasks would make every pixel opaque black.
    const bool hasNoMask =
        m_header.bitCount == 32 && m_header.HasBitFields() && m_header.masks == decltype(m_header.masks){};
    // The data must fit both its range and the rest of the stream before a buffer is made for the
    // claimed size.
    if (!m_header.HasKnownBitCount() || hasNoMask || m_data.offset + dataSize > m_data.end ||
        dataSize > m_in.Remaining())
        return false;
    const bool alphaIsDoubtful = m_header.bitCount == 32 && !m_header.HasBitFields();
    // Here each row is final once it is converted, so it can be reduced as it comes.
    if (!alphaIsDoubtful && !m_picture.m_iconMode)
        return m_picture.BeginImage(m_size.width, m_size.height) && ReadRows();
    // This avoids holding the whole picture in memory. Icons can't take this way, since their mask
    // comes behind the last colour row.
    if (!m_picture.m_iconMode && m_picture.HasScaleTarget() && m_picture.ScaleTarget()->IsUsable())
        return ReduceInTwoReadings();

    // The alpha is known only after the last row, so these can't be reduced while they are read.
    if (!m_picture.AllocPixels(m_size.width, m_size.height) || !ReadRows())
        return false;
    // MakeOpaqueIfInvisible changes the pixels as well as answering, and runs only where the alpha
    // is doubtful. A 32-bit icon with real alpha or with bit fields keeps its own alpha and
    // ignores the mask.
    const bool lacksAlpha = m_header.bitCount < 32 || (alphaIsDoubtful && MakeOpaqueIfInvisible());
    if (m_picture.m_iconMode && lacksAlpha)
        ApplyAndMask();
    if (!m_picture.HasScaleTarget())
        return true;
    // The image moves out first, so that this picture does not keep it beside the reduced one.
    cPictDummy whole;
    m_picture.MoveImageTo(whole);
    return whole.ResampleInto(m_picture.ScaleTarget());
}

bool cPictDIB::cDecoding::ReadRows()
{
    _typebuf<unsigned char> stored(m_header.Stride(m_header.bitCount));
    for (int64_t row = 0; row < m_size.height; ++row) {
        const int64_t y = m_header.PictureRow(row, m_size.height);
        const auto out = m_picture.OutputRow(y);
        // A colour index beyond the table or padding that is not zero ends the decoding.
        if (!m_in.Read(stored.Span()) || !(m_header.bitCount <= 8 ? m_palette.Convert(stored, m_header.bitCount, out)
                                                                  : ConvertDirectColourRow(m_header, stored, out)))
            return false;
        m_picture.CommitRow(y);
    }
    return true;
}

// The alpha is known only after the last row: a first reading looks for it, and a second hands the rows from the
// bottom up to the same filter that would reduce the whole picture. A bitmap that is reduced is read from the start
// of its stream, as the picture factory hands it over, so that the reader's positions are the stream's.
bool cPictDIB::cDecoding::ReduceInTwoReadings()
{
    const uint64_t start = m_in.Position();
    _typebuf<unsigned char> stored(m_header.Stride(m_header.bitCount));
    std::vector<uint32_t> row(m_size.width);
    bool hasAlpha = false;
    // One pixel with alpha settles the question, so the reading stops at that row.
    for (int64_t storedRow = 0; storedRow < m_size.height && !hasAlpha; ++storedRow) {
        if (!ReadRow(stored.Span(), row))
            return false;
        hasAlpha = std::ranges::any_of(row, [](uint32_t pixel) { return ChannelOf(pixel, kAlphaChannel) != 0; });
    }

    m_picture.SetImageSize(m_size.width, m_size.height);
    const auto resample = cRowResample::Begin(m_size, *m_picture.ScaleTarget(), {});
    if (!resample)
        return false;
    for (int64_t y = 0; y < m_size.height; ++y) {
        const int64_t storedRow = m_header.PictureRow(y, m_size.height);
        // In a bottom-up bitmap of 3 rows of 400 bytes, picture row 0 is stored row 2, at start +
        // 800.
        const uint64_t position = start + storedRow * stored.count;
        // Seeks only if the reader is not there already: a top-down bitmap reads straight on after
        // its first row.
        if ((m_in.Position() != position && !m_in.Seek(position)) || !ReadRow(stored.Span(), row))
            return false;
        if (!hasAlpha)
            std::ranges::transform(row, row.begin(), Opaque<uint32_t>);
        resample->PutRow(y, row);
    }
    resample->Finish();
    return true;
}

bool cPictDIB::cDecoding::ReadRow(std::span<unsigned char> stored, std::span<uint32_t> out)
{
    return m_in.Read(stored) && ConvertDirectColourRow(m_header, stored, out);
}

// Most 32-bit bitmaps leave their fourth byte 0 without meaning it as alpha.
bool cPictDIB::cDecoding::MakeOpaqueIfInvisible()
{
    const std::span pixels(m_picture.Pixels(), m_size.width * m_size.height);
    // A single nonzero alpha means that the channel is in use, and then all pixels stay as stored,
    // the transparent ones too.
    if (std::ranges::any_of(pixels, [](uint32_t pixel) { return ChannelOf(pixel, kAlphaChannel) != 0; }))
        return false;
    std::ranges::transform(pixels, pixels.begin(), Opaque<uint32_t>);
    return true;
}

// A missing or short mask is no failure.
void cPictDIB::cDecoding::ApplyAndMask()
{
    const int64_t stride = m_header.Stride(1);
    _typebuf<unsigned char> mask;
    // Continues right behind the colour rows, so it must run after ReadRows and before anything
    // else reads.
    if (!m_in.ReadBlock(mask, stride * m_size.height))
        return;
    for (int64_t y = 0; y < m_size.height; ++y) {
        const auto row = m_picture.Row(y);
        // A set mask bit makes the pixel transparent and a clear one makes it opaque, replacing
        // the alpha it had.
        for (size_t x = 0; x < row.size(); ++x)
            row[x] = WithAlpha(row[x], PackedSample(mask.Span().subspan(y * stride), x, 1) ? 0 : 0xFF);
    }
}

bool cPictDIB::ReadSize(cStreamReader& in, sPictInfo& info, bool isIcon)
{
    sDibHeader header;
    if (!header.Read(in) || !header.HasKnownBitCount())
        return false;
    const sPictSize size = header.ImageSize(isIcon);
    info = {size.width, size.height};
    return true;
}

bool cPictDIB::CheckHeader(cFileIOTarget* stream, sPictInfo* info, bool isIcon)
{
    if (!stream)
        return false;
    cStreamReader in(*stream);
    // Takes the size when the caller passes no `info` and only wants to know whether the header is
    // valid.
    sPictInfo unwanted;
    return ReadSize(in, info ? *info : unwanted, isIcon);
}

bool cPictDIB::Decode(cFileIOTarget& stream)
{
    cStreamReader in(stream);
    return DecodeBitmap(stream, in, std::nullopt);
}

bool cPictDIB::DecodeBitmap(cFileIOTarget& stream, cStreamReader& in, std::optional<sDataRange> range)
{
    ClearImage();
    return cDecoding(*this, stream, in).Run(range);
}

bool cPictDIB::SaveDIB(const cPictBase& picture, cFileIOTarget* stream)
{
    constexpr uint32_t kPixelsPerMetre = 2925;
    _typebuf<unsigned int> pixels;
    // The limit keeps the byte count within 32 bits: 536,870,911 pixels take 2,147,483,644 bytes.
    if (!stream || !picture.GetBitmap(pixels) || pixels.count > INT32_MAX / 4)
        return false;
    const uint32_t dataSize = pixels.count * sizeof(uint32_t);
    cByteWriter header;
    header.U32(SavedInfoHeaderSize);
    header.U32(picture.Width());
    header.U32(picture.Height());
    header.U16(1);  // planes
    header.U16(32); // bits a pixel
    header.U32(sDibHeader::kBitFields);
    header.U32(dataSize);
    header.U32(kPixelsPerMetre);
    header.U32(kPixelsPerMetre);
    header.U64(0); // no colours used, none important
    // The fields so far take 40 bytes, and these four masks fill the header up to
    // SavedInfoHeaderSize.
    for (const int channel : {kRedChannel, kGreenChannel, kBlueChannel, kAlphaChannel})
        header.U32(InChannel<uint32_t>(0xFF, channel));
    return stream->WriteExact(header.Span().data(), header.Size()) && stream->WriteExact(pixels.data, dataSize);
}

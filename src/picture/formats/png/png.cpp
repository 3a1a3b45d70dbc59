/*
 * Walks a PNG datastream chunk by chunk and writes its image data into the picture row by row.
 * ReadChunk loads a whole chunk and UseChunk hands it on: header, palette and transparency to the
 * layout, image data to ReadImageData. That inflates into a row buffer which outlives the chunk,
 * and DecodeRow unfilters, converts and writes the row once it is full, then moves to the next row
 * or pass. The header must come before image data, and a palette or transparency affects only the
 * rows decoded after it.
 */
#include "picture/formats/png/png.h"

#include "base/checksums.h"
#include "picture/checked_allocation.h"
#include "picture/formats/png/png_filters.h"
#include "picture/formats/png/png_layout.h"
#include "picture/stream_reader.h"
#include "system/compression/z_decompress.h"

#include <string_view>

namespace {

constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kTypeSize = 4;

// A pass holds the pixels at firstX, firstX + stepX and so on, of the rows at firstY, firstY +
// stepY and so on. The second Adam7 pass takes columns 4, 12, 20 of rows 0, 8, 16. A picture
// without interlacing is one pass with steps of 1.
struct sPass {
    int firstX, firstY, stepX, stepY;
};
constexpr sPass kWholeImage[] = {{0, 0, 1, 1}};
constexpr sPass kAdam7Passes[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                  {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

} // namespace

// One reading of a datastream. The image data is inflated row by row, across chunk boundaries.
class cPictPNG::cDecoding
{
public:
    cDecoding(cPictPNG& picture, cFileIOTarget& stream) : m_picture(picture), m_in(stream) {}

    bool ReadChunks(bool headerOnly);
    const cPngLayout& Layout() const { return m_layout; }

private:
    bool ReadChunk();
    bool UseChunk(std::string_view type, std::span<const unsigned char> data);
    bool ReadImageData(std::span<const unsigned char> data);
    bool StartNextPass();
    bool DecodeRow();
    template <typename Pixel>
    bool WriteRow(std::span<const unsigned char> samples);

    cPictPNG& m_picture;
    cStreamReader m_in;
    cPngLayout m_layout;
    cZDecompress m_inflater;
    _typebuf<unsigned char> m_chunk; // type and data, which the CRC covers together
    // Set once BeginImage has succeeded, so that it is called for the first row alone.
    bool m_hasRows = false;
    bool m_ended = false;

    std::span<const sPass> m_passesLeft;
    const sPass* m_pass = nullptr; // null before the first pass and after the last
    int64_t m_passWidth = 0;
    int64_t m_y = 0; // of the row being inflated, from the top
    _typebuf<unsigned char> m_row, m_previousRow;
    // Bytes of m_row inflated so far. A row of 100 bytes with 60 at the end of one chunk asks the
    // next for 40.
    size_t m_fill = 0;
    std::pair<_typebuf<uint32_t>, _typebuf<uint64_t>> m_passPixels;
};

bool cPictPNG::cDecoding::ReadChunks(bool headerOnly)
{
    std::array<unsigned char, kSignature.size()> signature;
    if (!m_in.Read(signature) || signature != kSignature)
        return false;
    while (ReadChunk()) {
        // Reaching the end chunk without having decoded a row is a failure, as is running out of
        // chunks before it.
        if (m_ended)
            return m_hasRows;
        if (headerOnly && m_layout.HasHeader())
            return true;
    }
    return false;
}

bool cPictPNG::cDecoding::ReadChunk()
{
    const uint32_t length = m_in.U32BE();
    // The sum is made in 64 bits, as a length of 0xFFFFFFFF would wrap to 3 in 32.
    if (!m_in.ReadBlock(m_chunk, uint64_t(length) + kTypeSize))
        return false;
    const uint32_t crc = m_in.U32BE();
    const std::string_view type(reinterpret_cast<const char*>(m_chunk.data), kTypeSize);
    // The CRC is compared after the chunk has been used, so rows may already be written when a
    // mismatch gives false.
    return UseChunk(type, m_chunk.Span().subspan(kTypeSize)) && !m_in.Failed() &&
           crc == Crc32(m_chunk.data, m_chunk.count);
}

bool cPictPNG::cDecoding::UseChunk(std::string_view type, std::span<const unsigned char> data)
{
    if (type == "IHDR") {
        if (!m_layout.ReadHeader(data))
            return false;
        m_passesLeft = m_layout.IsInterlaced() ? std::span<const sPass>(kAdam7Passes) : kWholeImage;
        return true;
    }
    if (type == "PLTE")
        return m_layout.ReadPalette(data);
    if (type == "tRNS")
        return m_layout.ReadTransparency(data);
    if (type == "IDAT")
        return m_layout.HasHeader() && ReadImageData(data);
    // Chunks of other types are passed over, though their CRC still counts.
    m_ended = type == "IEND";
    return !m_ended || data.empty();
}

// Moves on to the next pass that has pixels, if there is one.
bool cPictPNG::cDecoding::StartNextPass()
{
    m_pass = nullptr;
    // The step also runs after a match, so the chosen pass leaves the list. A picture of 3 by 3
    // skips the second and third Adam7 passes, which start at column 4 and row 4.
    for (; !m_pass && !m_passesLeft.empty(); m_passesLeft = m_passesLeft.subspan(1))
        if (m_passesLeft[0].firstX < m_layout.Width() && m_passesLeft[0].firstY < m_layout.Height())
            m_pass = &m_passesLeft[0];
    // Success with m_pass still null means that the picture is complete.
    if (!m_pass)
        return true;
    // Rounds up: a width of 13 with firstX 4 and stepX 8 gives (13 - 4 + 7) / 8 = 2, for columns 4
    // and 12.
    m_passWidth = (m_layout.Width() - m_pass->firstX + m_pass->stepX - 1) / m_pass->stepX;
    m_y = m_pass->firstY;
    const int64_t rowBytes = m_layout.RowBytes(m_passWidth);
    // The previous row must be zeroed anew for every pass, as the filters of a pass's first row
    // count the row above as zeros.
    return CheckedPixelCount(m_layout.Width(), m_layout.Height()) > 0 && rowBytes <= INT32_MAX &&
           AllocateZeroed(m_row, rowBytes) && AllocateZeroed(m_previousRow, rowBytes);
}

bool cPictPNG::cDecoding::ReadImageData(std::span<const unsigned char> data)
{
    if (data.empty() && !m_layout.IsInterlaced())
        return false;
    // After the last pass this succeeds without setting m_pass, the loop is skipped and further
    // image data is ignored.
    if (!m_pass && !StartNextPass())
        return false;
    for (bool first = true; m_pass; first = false) {
        // True in a round that only fetches held-back output. An error there ends the chunk
        // normally; in other rounds it fails the picture.
        const bool drained = data.empty() && !first;
        uint64_t consumed = data.size();
        uint64_t produced = m_row.count - m_fill;
        // zlib can hold output back after it has taken all of the input, and reports an error when it has none.
        if (!m_inflater.Step(data.data(), consumed, &m_row[m_fill], produced))
            return drained;
        if (produced == 0)
            return true;
        data = data.subspan(consumed);
        m_fill += produced;
        if (m_fill == m_row.Span().size() && !DecodeRow())
            return false;
    }
    return true;
}

bool cPictPNG::cDecoding::DecodeRow()
{
    // Tested here and not with the header, so the size of a picture with another filter method can
    // still be read.
    if (!m_layout.HasStandardFilters())
        return false;
    const auto samples = m_row.Span().subspan(1);
    UnfilterPngRow(m_row[0], m_layout.PixelBytes(), samples, m_previousRow.Span().subspan(1));
    if (!m_hasRows && !m_picture.BeginImage(m_layout.Width(), m_layout.Height(), m_layout.IsDeep()))
        return false;
    m_hasRows = true;
    if (!(m_layout.IsDeep() ? WriteRow<uint64_t>(samples) : WriteRow<uint32_t>(samples)))
        return false;

    // The restored row becomes the one above for the next. The fill is reset before StartNextPass
    // may replace both buffers.
    std::swap(m_row, m_previousRow);
    m_fill = 0;
    m_y += m_pass->stepY;
    return m_y < m_layout.Height() || StartNextPass();
}

template <typename Pixel>
bool cPictPNG::cDecoding::WriteRow(std::span<const unsigned char> samples)
{
    const int64_t y = m_layout.Height() - 1 - m_y;
    // Scaled output has no full-size row to point into.
    Pixel* first = m_picture.IsScaling() ? nullptr : &m_picture.Row<Pixel>(y)[m_pass->firstX];
    if constexpr (std::is_same_v<Pixel, uint64_t>) {
        if (m_picture.ConvertDeepRow(first))
            return true;
    } else if (m_picture.ConvertRow(first)) {
        return true;
    }

    // Holds for a whole image and for the last Adam7 pass: the row has every column and can be
    // converted straight into the output.
    if (m_pass->stepX == 1) {
        if (!m_layout.Convert(samples, m_picture.OutputRow<Pixel>(y)))
            return false;
        m_picture.CommitRow(y);
        return true;
    }
    auto& pixels = std::get<_typebuf<Pixel>>(m_passPixels);
    // The buffer is kept from row to row and allocated again only when the pass width changes.
    if ((pixels.count != m_passWidth && !AllocateZeroed(pixels, m_passWidth)) ||
        !m_layout.Convert(samples, pixels.Span()))
        return false;
    m_picture.WritePixels(y, pixels.Span(), m_pass->firstX, m_pass->stepX);
    return true;
}

bool cPictPNG::DecodeInfo(cFileIOTarget& stream, sPictInfo& info)
{
    ClearImage();
    cDecoding decoding(*this, stream);
    if (!decoding.ReadChunks(true))
        return false;
    info = {decoding.Layout().Width(), decoding.Layout().Height()};
    return true;
}

bool cPictPNG::Decode(cFileIOTarget& stream)
{
    ClearImage();
    return cDecoding(*this, stream).ReadChunks(false);
}

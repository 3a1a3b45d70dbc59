#include "picture/formats/bitmap/dib_rle.h"

#include "picture/pixel.h"
#include "picture/stream_reader.h"

#include <vector>

namespace {

// What the second byte means when the first is 0; larger values start an absolute run.
enum eEscape { kEndOfLine, kEndOfBitmap, kDelta };

class cRleReader
{
public:
    cRleReader(cStreamReader& in, int bitCount, sPictSize size, const IndexRowSink& putRow)
        : m_in(in), m_bitCount(bitCount), m_size(size), m_putRow(putRow)
    {}

    bool Run()
    {
        for (bool sound = true; sound;) {
            const size_t count = m_in.U8();
            const unsigned char value = m_in.U8();
            if (m_in.Failed())
                return false;
            // Some writers end the last row too, with an end of line, before the end of the bitmap.
            if (m_row == m_size.height)
                return count == 0 && value == kEndOfBitmap;
            if (count == 0 && value == kEndOfBitmap)
                return m_row + 1 == m_size.height && FinishRow();
            sound = count > 0             ? EncodedRun(count, value)
                    : value == kEndOfLine ? FinishRow()
                    : value == kDelta     ? Delta()
                                          : AbsoluteRun(value);
        }
        return false;
    }

private:
    // Some writers fill a row up to the width of an uncompressed one, whole 32-bit words; what lies past the picture's
    // width is dropped.
    size_t PaddedWidth() const
    {
        const size_t samplesPerWord = 32 / m_bitCount;
        return (m_size.width + samplesPerWord - 1) / samplesPerWord * samplesPerWord;
    }
    size_t Room() const { return PaddedWidth() - m_indices.size(); }

    bool FinishRow()
    {
        const bool whole = m_indices.size() >= size_t(m_size.width);
        m_indices.resize(m_size.width);
        const bool written = whole && m_putRow(m_row++, m_indices);
        m_indices.clear();
        return written;
    }

    bool EncodedRun(size_t count, unsigned char value)
    {
        // Writers of RLE4 round a row's last run up to whole bytes.
        if (m_bitCount == 4 && count == Room() + 1)
            --count;
        if (count > Room())
            return false;
        for (size_t i = 0; i < count; ++i)
            m_indices.push_back(PackedSample({&value, 1}, i % (8 / m_bitCount), m_bitCount));
        return true;
    }

    bool AbsoluteRun(size_t count)
    {
        std::array<unsigned char, 256> bytes;
        const size_t paddedToWords = (count * m_bitCount + 15) / 16 * 2;
        if (count > Room() || !m_in.Read(std::span(bytes).first(paddedToWords)))
            return false;
        for (size_t i = 0; i < count; ++i)
            m_indices.push_back(PackedSample(bytes, i, m_bitCount));
        return true;
    }

    // What is passed over gets index 0.
    bool Delta()
    {
        const size_t right = m_in.U8();
        int down = m_in.U8();
        if (right > Room() || m_row + down >= m_size.height)
            return false;
        const size_t column = m_indices.size() + right;
        for (; down > 0; --down) {
            m_indices.resize(m_size.width);
            if (!FinishRow())
                return false;
        }
        m_indices.resize(column);
        return true;
    }

    cStreamReader& m_in;
    const int m_bitCount;
    const sPictSize m_size;
    const IndexRowSink& m_putRow;
    int64_t m_row = 0;
    std::vector<unsigned char> m_indices; // of the current row so far
};

} // namespace

bool ReadDibRle(cStreamReader& in, int bitCount, sPictSize size, const IndexRowSink& putRow)
{
    return cRleReader(in, bitCount, size, putRow).Run();
}

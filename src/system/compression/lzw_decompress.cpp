#include "system/compression/lzw_decompress.h"

#include "base/byte_reader.h"

#include <array>
#include <cstring>

namespace {

constexpr uint32_t kLargestInitialWidth = 9;
constexpr uint32_t kLargestWidth = 12;
constexpr uint32_t kCodeCount = 1 << kLargestWidth;

class cCodeReader
{
public:
    cCodeReader(std::span<const unsigned char> input, bool mostSignificantFirst)
        : m_input(input), m_mostSignificantFirst(mostSignificantFirst)
    {}

    // False when the input does not hold the whole code.
    bool ReadCode(uint32_t width, uint32_t& code)
    {
        for (; m_bitCount < width; m_bitCount += 8) {
            if (m_input.AtEnd())
                return false;
            const uint32_t byte = m_input.U8();
            m_bits = m_mostSignificantFirst ? m_bits << 8 | byte : m_bits | byte << m_bitCount;
        }
        m_bitCount -= width;
        code = (m_mostSignificantFirst ? m_bits >> m_bitCount : m_bits) & ((1u << width) - 1);
        if (!m_mostSignificantFirst)
            m_bits >>= width;
        return true;
    }

private:
    cByteReader m_input;
    bool m_mostSignificantFirst;
    uint32_t m_bits = 0;
    uint32_t m_bitCount = 0;
};

// A stretch of the output. Every dictionary string has been written before, so the output is also the dictionary's
// storage.
struct sString {
    uint32_t offset = 0;
    uint32_t length = 0;
};

class cOutput
{
public:
    cOutput(size_t limit, uint64_t inputSize)
        : m_limit(limit), m_firstCapacity(std::max(kLeastCapacity, kUsualRatio * inputSize))
    {}

    uint32_t Size() const { return static_cast<uint32_t>(m_size); }

    // Both give false when the limit has cut what they write.
    bool EmitByte(unsigned char byte)
    {
        if (MakeRoom(1) == 0)
            return false;
        m_bytes.data[m_size++] = byte;
        return true;
    }

    bool Emit(sString string)
    {
        const size_t length = MakeRoom(string.length);
        if (length == 0)
            return false;
        const unsigned char* const from = m_bytes.data + string.offset;
        unsigned char* const to = m_bytes.data + m_size;
        // Most strings are short, and a copy of fixed size is a single move.
        if (length <= kShortString) {
            unsigned char block[kShortString];
            std::memcpy(block, from, kShortString);
            std::memcpy(to, block, kShortString);
        } else {
            std::memmove(to, from, length);
        }
        // The last byte of the string that is just being defined is the first one written here.
        to[length - 1] = from[length - 1];
        m_size += length;
        return length == string.length;
    }

    // The spare room goes with the bytes: untouched, it costs less than a copy.
    void MoveTo(_typebuf<unsigned char>& output)
    {
        if (m_size == 0)
            m_bytes.Free();
        m_bytes.count = m_size;
        output = std::move(m_bytes);
    }

private:
    static constexpr size_t kShortString = 16;
    static constexpr uint64_t kLeastCapacity = 65536;
    static constexpr uint64_t kUsualRatio = 4;

    // Gives how much of `wanted` the limit allows. The buffer always has kShortString bytes to spare after that.
    size_t MakeRoom(size_t wanted)
    {
        if (wanted <= m_capacity - m_size) [[likely]]
            return wanted;
        if (m_capacity < m_limit) {
            const size_t capacity = std::min<uint64_t>(m_limit, std::max(m_firstCapacity, uint64_t{2} * m_capacity));
            _typebuf<unsigned char> larger(int64_t{kShortString} + capacity);
            std::copy_n(m_bytes.data, m_size, larger.data);
            m_bytes.Swap(larger);
            m_capacity = capacity;
        }
        return std::min(wanted, m_capacity - m_size);
    }

    _typebuf<unsigned char> m_bytes;
    size_t m_size = 0;
    size_t m_capacity = 0;
    size_t m_limit;
    uint64_t m_firstCapacity;
};

class cDictionary
{
public:
    cDictionary(uint32_t initialWidth, bool earlyChange) : m_initialWidth(initialWidth), m_earlyChange(earlyChange)
    {
        ResetTable();
    }

    uint32_t Width() const { return m_width; }
    uint32_t ClearCode() const { return 1u << (m_initialWidth - 1); }
    uint32_t EndCode() const { return ClearCode() + 1; }
    // For a code above the end code.
    const sString* GetEntry(uint32_t code) const { return code < m_nextCode ? &m_entries[code] : nullptr; }

    void ResetTable()
    {
        m_nextCode = EndCode() + 1;
        m_width = m_initialWidth;
    }

    void AddEntry(sString string)
    {
        if (m_nextCode == kCodeCount)
            return;
        m_entries[m_nextCode++] = string;
        const uint32_t reach = m_nextCode + m_earlyChange;
        if ((reach & (reach - 1)) == 0 && m_width < kLargestWidth)
            ++m_width;
    }

private:
    uint32_t m_initialWidth;
    bool m_earlyChange;
    uint32_t m_nextCode = 0;
    uint32_t m_width = 0;
    std::array<sString, kCodeCount> m_entries;
};

bool DecodeCodes(cCodeReader codes, cDictionary& dictionary, cOutput& output)
{
    sString previous;
    for (uint32_t code; codes.ReadCode(dictionary.Width(), code);) {
        if (code == dictionary.EndCode())
            return true;
        if (code == dictionary.ClearCode()) {
            dictionary.ResetTable();
            previous = {};
            continue;
        }
        // The previous string and the first byte of this one, which will follow it in the output.
        if (previous.length != 0)
            dictionary.AddEntry({previous.offset, previous.length + 1});

        const uint32_t start = output.Size();
        if (code < dictionary.ClearCode()) {
            if (!output.EmitByte(static_cast<unsigned char>(code)))
                return false;
        } else if (const sString* entry = dictionary.GetEntry(code); !entry || !output.Emit(*entry)) {
            return false;
        }
        previous = {start, output.Size() - start};
    }
    return false;
}

} // namespace

cLZWDecompress::cLZWDecompress(bool mostSignificantFirst, uint32_t initialWidth, bool earlyChange)
    : m_mostSignificantFirst(mostSignificantFirst),
      m_initialWidth(initialWidth >= 1 && initialWidth <= kLargestInitialWidth ? initialWidth : kLargestInitialWidth),
      m_earlyChange(earlyChange)
{}

bool cLZWDecompress::Decompress(const _typebuf<unsigned char>& input, _typebuf<unsigned char>& output)
{
    if (input.IsEmpty())
        return false;
    cDictionary dictionary(m_initialWidth, m_earlyChange);
    cOutput decoded(OutputLimit(), input.Size());
    const bool complete = DecodeCodes({input.Span(), m_mostSignificantFirst}, dictionary, decoded);
    decoded.MoveTo(output);
    return complete;
}

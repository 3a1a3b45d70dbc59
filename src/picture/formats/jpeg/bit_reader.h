#pragma once

#include "picture/formats/jpeg/jpeg_tables.h"
#include "picture/stream_reader.h"

// A Huffman table in the form in which codes are looked up (T.81 Annex C and F.2.2.3).
struct sJPEGDerivedTable {
    static constexpr int kLookAheadBits = 10;

    struct sCode {
        uint8_t length; // 0 when the code is longer than the look-ahead, or is none
        uint8_t symbol;
    };

    // False for a table with more codes of a length than that length can hold.
    bool Build(const sJPEGHuffmanTable& table);
    // The code at the top of 16 bits.
    sCode Search(uint32_t bits) const;

    std::array<sCode, 1 << kLookAheadBits> lookAhead;
    // By length: the value behind the last code, and a code's symbol index minus the code.
    std::array<int32_t, sJPEGHuffmanTable::kMaxCodeLength + 1> codeEnd, valueOffset;
    std::array<uint8_t, sJPEGHuffmanTable::kMaxSymbols> symbols;
};

enum class eJPEGBitPacking {
    Stuffed,          // a data byte 0xFF is followed by 0x00, and anything else behind 0xFF is a marker
    Plain,            // every byte is data
    LittleEndianWords // of 32 bits, each read from its top, as in some camera raw files
};

// The bits of a scan's entropy-coded data. Beyond the data it gives zeros and remembers that, so that a decoder asks
// Ok once a block instead of once a bit.
class cJPEGBitReader
{
public:
    static constexpr int kNoSymbol = -1;

    // A marker that ends the data is left in `pendingMarker`.
    cJPEGBitReader(cStreamReader& in, int& pendingMarker) : m_in(in), m_pendingMarker(pendingMarker) {}

    void SetPacking(eJPEGBitPacking packing) { m_packing = packing; }
    bool Ok() const { return m_held >= 0; }

    // Also makes sure of the up to 16 bits behind the code, for TakeBits or TakeDifference.
    int ReadSymbol(const sJPEGDerivedTable& table)
    {
        Want(kWordBits);
        auto code = table.lookAhead[Top(sJPEGDerivedTable::kLookAheadBits)];
        if (code.length == 0) [[unlikely]] {
            code = table.Search(Top(sJPEGHuffmanTable::kMaxCodeLength));
            if (code.length == 0)
                return kNoSymbol;
        }
        Drop(code.length);
        return code.symbol;
    }

    // 0 to 32 bits.
    uint32_t ReadBits(int count)
    {
        Want(count);
        return TakeBits(count);
    }

    uint32_t TakeBits(int count)
    {
        const uint32_t bits = Top(count);
        Drop(count);
        return bits;
    }

    // A signed value of 0 to 15 bits; one that starts with a 0 bit is negative (T.81 Figure F.12).
    int TakeDifference(int count)
    {
        const int negative = static_cast<int>(Top(1)) - 1;
        return static_cast<int>(TakeBits(count)) + (negative & (1 - (1 << count)));
    }

    // Drops the bits held and reads the marker that must come next.
    bool ReadRestartMarker(int marker);
    // Whether no more than a byte of equal fill bits is left.
    bool IsAtScanEnd();

private:
    static constexpr int kBufferBits = 64;
    static constexpr int kWordBits = 32;

    uint32_t Top(int count) const { return static_cast<uint32_t>(m_buffer >> 1 >> (kBufferBits - 1 - count)); }
    void Drop(int count)
    {
        m_buffer <<= count;
        m_held -= count;
    }
    void Want(int count)
    {
        if (m_held < count) [[unlikely]]
            Fill();
    }
    void Fill();
    void FillWithWord();
    bool ReadStuffing();

    cStreamReader& m_in;
    int& m_pendingMarker;
    eJPEGBitPacking m_packing = eJPEGBitPacking::Stuffed;
    uint64_t m_buffer = 0; // the next bit is the top one; zeros follow those held
    int m_held = 0;        // negative once more were taken than the data has
    bool m_dataEnded = false;
};

inline constexpr int kJPEGMarkerPrefix = 0xFF;

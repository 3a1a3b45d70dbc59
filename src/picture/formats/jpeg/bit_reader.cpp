/*
 * Turns Huffman tables into lookup form and keeps a 64-bit buffer filled from the stream, its next
 * bit on top. Fill stops for good at a marker or at the end of the data, and only
 * ReadRestartMarker lets it go on. Running out is no error here: the count of held bits goes
 * negative later, which Ok reports.
 */
#include "picture/formats/jpeg/bit_reader.h"

#include <utility>

bool sJPEGDerivedTable::Build(const sJPEGHuffmanTable& table)
{
    symbols = table.symbols;
    lookAhead.fill({});
    int code = 0;
    int index = 0;
    for (int length = 1; length <= sJPEGHuffmanTable::kMaxCodeLength; ++length, code *= 2) {
        valueOffset[length] = index - code;
        codeEnd[length] = code + table.counts[length - 1];
        // Has to come before the fill below, which would otherwise write behind the end of
        // lookAhead.
        if (codeEnd[length] > 1 << length)
            return false;
        // A short code owns every look-ahead entry that begins with it: the 3-bit code 101 fills
        // the 128 entries from 640 on.
        for (; code < codeEnd[length]; ++code, ++index)
            if (const int spare = kLookAheadBits - length; spare >= 0)
                std::fill_n(&lookAhead[code << spare], 1 << spare, sCode{uint8_t(length), symbols[index]});
    }
    return true;
}

sJPEGDerivedTable::sCode sJPEGDerivedTable::Search(uint32_t bits) const
{
    // Shortest first: once no shorter code fits, a value below codeEnd can't lie before the first
    // code of its length.
    for (int length = 1; length <= sJPEGHuffmanTable::kMaxCodeLength; ++length)
        if (const int code = bits >> (sJPEGHuffmanTable::kMaxCodeLength - length); code < codeEnd[length])
            return {uint8_t(length), symbols[code + valueOffset[length]]};
    return {};
}

// Reads what follows a 0xFF. False when that byte was no data.
bool cJPEGBitReader::ReadStuffing()
{
    int next = m_in.U8();
    // Any number of 0xFF bytes may stand before a marker's code.
    while (next == kJPEGMarkerPrefix)
        next = m_in.U8();
    m_pendingMarker = next;
    return next == 0 && !m_in.Failed();
}

void cJPEGBitReader::FillWithWord()
{
    const uint64_t word = m_in.U32();
    m_dataEnded = m_in.Failed();
    if (!m_dataEnded) {
        m_buffer |= word << (kWordBits - m_held);
        m_held += kWordBits;
    }
}

void cJPEGBitReader::Fill()
{
    if (m_dataEnded)
        return;
    if (m_packing == eJPEGBitPacking::LittleEndianWords)
        return FillWithWord();
    uint64_t buffer = m_buffer;
    int held = m_held;
    // Goes on until no whole byte fits: 20 held bits take five bytes and become 60.
    for (; held <= kBufferBits - 8; held += 8) {
        const uint64_t byte = m_in.U8();
        if (m_in.Failed() || (byte == kJPEGMarkerPrefix && m_packing == eJPEGBitPacking::Stuffed && !ReadStuffing())) {
            m_dataEnded = true;
            break;
        }
        buffer |= byte << (kBufferBits - 8 - held);
    }
    m_buffer = buffer;
    m_held = held;
}

bool cJPEGBitReader::ReadRestartMarker(int marker)
{
    m_buffer = 0;
    m_held = 0;
    m_dataEnded = false;
    // A marker that stopped Fill has already been taken from the stream, so only without one is it
    // read here.
    if (m_pendingMarker == 0 && m_in.U8() == kJPEGMarkerPrefix)
        while (ReadStuffing())
            continue;
    return std::exchange(m_pendingMarker, 0) == marker;
}

bool cJPEGBitReader::IsAtScanEnd()
{
    Want(kWordBits);
    // Ok comes first because Top can't take a negative count. With 5 bits left, only 0 and 31
    // pass.
    return Ok() && m_held <= 8 && (Top(m_held) == 0 || Top(m_held) == (1u << m_held) - 1);
}

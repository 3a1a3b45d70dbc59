/*
 * Decodes the Huffman-coded blocks of sequential and progressive scans, and the samples of
 * lossless ones. InitHuffmanDecoder comes first: it checks the scan's parameters, chooses the
 * block method of a progressive scan and builds the tables that the scan uses. The methods share
 * the bit reader, one DC prediction for each component and a run of blocks whose bands have ended;
 * Restart sets these back. The block methods don't check for the end of the data themselves, as
 * the reader gives zeros there and remembers it.
 */
#include "picture/formats/jpeg/huffman_decoder.h"

namespace {

constexpr auto kOrder = JPEGZigZagOrder(kJPEGBlockSide);
constexpr int kLastCoefficient = kJPEGBlockArea - 1;
constexpr int kMaxShift = 13;
constexpr int kMaxCategory = 15;
constexpr int kHalfRangeCategory = 16; // in lossless scans: 32768, without further bits
constexpr int kLongestRun = 15;        // with a size of 0 it stands for 16 zeros; a shorter one ends the band
constexpr int kFirstRestartMarker = 0xD0;
constexpr int kRestartMarkerCount = 8;

struct sRunAndSize {
    // Symbol 0x35 is a run of 3 zeros before a value of 5 bits.
    explicit sRunAndSize(int symbol) : run(symbol >> 4), size(symbol & 15) {}
    bool EndsBand() const { return size == 0 && run != kLongestRun; }

    int run, size;
};

} // namespace

bool sJPEGHuffmanDecoder::ChooseProgressiveMode(const sJPEGScan& scan)
{
    m_bandStart = scan.spectralStart;
    m_bandEnd = scan.spectralEnd;
    m_shift = scan.approximationLow;
    const bool refines = scan.approximationHigh != 0;
    // A refinement adds exactly one bit of precision, so its shift must be one below that of the
    // scan before it.
    if (m_shift > kMaxShift || (refines && m_shift != scan.approximationHigh - 1))
        return false;
    if (m_bandStart == 0) {
        m_decodeBlock = refines ? &sJPEGHuffmanDecoder::RefineDC : &sJPEGHuffmanDecoder::DecodeFirstDC;
        // In a progressive picture the DC coefficient has scans of its own, so a band that starts
        // at 0 must end there.
        return m_bandEnd == 0;
    }
    m_decodeBlock = refines ? &sJPEGHuffmanDecoder::RefineAC : &sJPEGHuffmanDecoder::DecodeFirstAC;
    // Later coefficients are never interleaved: their scan has a single component, and the run of
    // ended bands counts that one's blocks.
    return m_bandStart <= m_bandEnd && m_bandEnd <= kLastCoefficient && scan.components.size() == 1;
}

bool sJPEGHuffmanDecoder::InitHuffmanDecoder(const sJPEGFrame& frame, const sJPEGScan& scan, const cJPEGTables& tables,
                                             int restartInterval)
{
    m_restartsToGo = m_restartInterval = restartInterval;
    if (frame.IsProgressive() && !ChooseProgressiveMode(scan))
        return false;
    // Refining DC reads plain bits and needs no table. Tables that the scan won't use aren't
    // built, so a bad or missing one doesn't refuse it.
    const bool usesDC = !frame.IsProgressive() || (scan.spectralStart == 0 && scan.approximationHigh == 0);
    const bool usesAC = !frame.IsProgressive() || scan.spectralStart != 0;
    const auto build = [&](sJPEGDerivedTable& derived, eJPEGTableClass tableClass, int number) {
        return number < kJPEGTableCount && derived.Build(tables.Huffman(tableClass, number));
    };
    m_components.reserve(scan.components.size());
    return std::ranges::all_of(scan.components, [&](const sJPEGScanComponent& named) {
        // Kept in the order of the scan, so later calls name a component by its place there and
        // not in the frame.
        sComponent& component = m_components.emplace_back();
        return (!usesDC || build(component.dc, kJPEGTableDC, named.dcTable)) &&
               (!usesAC || build(component.ac, kJPEGTableAC, named.acTable));
    });
}

bool sJPEGHuffmanDecoder::Restart()
{
    // Markers run from 0xD0 to 0xD7 and start over, so a lost or repeated one is noticed.
    if (!m_bits.ReadRestartMarker(kFirstRestartMarker + m_nextRestart))
        return false;
    m_nextRestart = (m_nextRestart + 1) % kRestartMarkerCount;
    m_restartsToGo = m_restartInterval;
    // Nothing carries over a restart: the data behind it is coded as if the scan began there.
    m_endOfBandRun = 0;
    for (sComponent& component : m_components)
        component.prediction = 0;
    return true;
}

bool sJPEGHuffmanDecoder::DecodeFirstDC(sComponent& component, JPEGBlock& block)
{
    const int category = m_bits.ReadSymbol(component.dc);
    if (category == cJPEGBitReader::kNoSymbol || category > kMaxCategory)
        return false;
    // The bits are already in the buffer, as ReadSymbol makes sure of them. Category 3 with bits
    // 010 gives 2 - 7 = -5.
    component.prediction += m_bits.TakeDifference(category);
    // The prediction itself stays unshifted, because the differences are coded at the scan's
    // reduced precision.
    block[0] = static_cast<int16_t>(component.prediction << m_shift);
    return true;
}

bool sJPEGHuffmanDecoder::DecodeSequential(sComponent& component, JPEGBlock& block)
{
    if (!DecodeFirstDC(component, block))
        return false;
    for (int index = 1; index <= kLastCoefficient; ++index) {
        const int symbol = m_bits.ReadSymbol(component.ac);
        if (symbol == cJPEGBitReader::kNoSymbol)
            return false;
        const sRunAndSize code(symbol);
        if (code.EndsBand())
            break;
        // With the loop's own step, 0xF0 passes 15 + 1 = 16 places. Symbol 0x23 at index 1 writes
        // index 3 and goes on at 4. Passed places aren't written, so the block must come in as
        // zeros.
        index += code.run;
        if (code.size != 0)
            block[kOrder[index]] = static_cast<int16_t>(m_bits.TakeDifference(code.size));
    }
    return true;
}

bool sJPEGHuffmanDecoder::DecodeFirstAC(sComponent& component, JPEGBlock& block)
{
    if (m_endOfBandRun > 0) {
        --m_endOfBandRun;
        return true;
    }
    for (int index = m_bandStart; index <= m_bandEnd; ++index) {
        const int symbol = m_bits.ReadSymbol(component.ac);
        if (symbol == cJPEGBitReader::kNoSymbol)
            return false;
        const sRunAndSize code(symbol);
        if (code.EndsBand()) {
            // The run counts this block too, hence the 1 less: symbol 0x30 with bits 101 gives 8 +
            // 5 - 1 = 12 further blocks without any data. Symbol 0x00 gives 0 and ends just this
            // one.
            m_endOfBandRun = (1 << code.run) + m_bits.TakeBits(code.run) - 1;
            break;
        }
        index += code.run;
        if (code.size != 0)
            block[kOrder[index]] = static_cast<int16_t>(m_bits.TakeDifference(code.size) << m_shift);
    }
    return true;
}

bool sJPEGHuffmanDecoder::RefineDC(sComponent&, JPEGBlock& block)
{
    // An OR is right for negative values as well, as the first scan shifted them in two's
    // complement: at shift 0 a set bit turns -6 into -5.
    block[0] |= m_bits.ReadBits(1) << m_shift;
    return true;
}

// Gives each non-zero coefficient from `index` on its correction bit. Stops at the zero behind `zerosToPass` others, or
// behind the band, and gives that index.
inline int sJPEGHuffmanDecoder::RefineUpToZero(JPEGBlock& block, int index, int zerosToPass)
{
    for (; index <= m_bandEnd; ++index) {
        int16_t& coefficient = block[kOrder[index]];
        if (coefficient != 0) {
            // The correction moves a value away from zero: at shift 1 a set bit turns 4 into 6 and
            // -4 into -6. Masking with the complement makes it 0 where the value already has that
            // bit, so it isn't added twice.
            const int correction = m_bits.ReadBits(1) << m_shift & ~coefficient;
            coefficient = static_cast<int16_t>(coefficient + (coefficient > 0 ? correction : -correction));
        } else if (zerosToPass-- == 0) {
            break;
        }
    }
    return index;
}

bool sJPEGHuffmanDecoder::RefineAC(sComponent& component, JPEGBlock& block)
{
    int index = m_bandStart;
    // Skipped when an earlier block's run covers this one; `index` then stays at the band's start,
    // and the whole band gets corrections below.
    for (; m_endOfBandRun == 0 && index <= m_bandEnd; ++index) {
        const int symbol = m_bits.ReadSymbol(component.ac);
        const sRunAndSize code(symbol);
        // A coefficient that becomes non-zero in a refinement is 1 or -1 at this precision, so no
        // size above 1 is possible.
        if (symbol == cJPEGBitReader::kNoSymbol || code.size > 1)
            return false;
        if (code.EndsBand()) {
            // Unlike in DecodeFirstAC nothing is taken off yet, since this block still needs its
            // corrections and is counted below.
            m_endOfBandRun = (1 << code.run) + m_bits.TakeBits(code.run);
            break;
        }
        // The sign bit comes before the correction bits of the coefficients passed on the way, so
        // it has to be read first. A size of 0 reads nothing and gives 0.
        const int added = m_bits.TakeDifference(code.size) << m_shift;
        index = RefineUpToZero(block, index, code.run);
        if (added != 0)
            block[kOrder[index]] = static_cast<int16_t>(added);
    }
    if (m_endOfBandRun > 0) {
        // A band has fewer zeros than a block has places, so this never stops at one and corrects
        // everything up to the band's end.
        RefineUpToZero(block, index, kJPEGBlockArea);
        --m_endOfBandRun;
    }
    return true;
}

bool sJPEGHuffmanDecoder::DecodeLosslessSample(int component, int prediction, uint16_t& sample)
{
    if (IsRestartDue() && !Restart())
        return false;
    const int category = m_bits.ReadSymbol(m_components[component].dc);
    if (category == cJPEGBitReader::kNoSymbol || category > kHalfRangeCategory)
        return false;
    // Category 16 has no bits behind it, and reading some would lose the place in the data.
    const int difference = category == kHalfRangeCategory ? 0x8000 : m_bits.TakeDifference(category);
    // The sum wraps at 16 bits, as lossless coding wants: 40000 + 32768 becomes 7232.
    sample = static_cast<uint16_t>(prediction + difference);
    return m_bits.Ok();
}

int sJPEGHuffmanDecoder::DecodeHuffmanSymbol()
{
    const int symbol = m_bits.ReadSymbol(m_components.front().dc);
    // The zeros given past the end may well form a valid code, so the symbol counts only if its
    // bits were there.
    return m_bits.Ok() ? symbol : cJPEGBitReader::kNoSymbol;
}

uint32_t sJPEGHuffmanDecoder::ReadHuffmanBits(int count)
{
    const uint32_t bits = m_bits.ReadBits(count);
    // A 0 may be a value or the end of the data; after the latter, DecodeHuffmanSymbol gives
    // kNoSymbol.
    return m_bits.Ok() ? bits : 0;
}

/*
 * Gives the header's decoder its table of states and its starting registers. The table is built at
 * compile time from the standard's rows, with each next index turned into a mask, so that MQDecode
 * moves a context on by one XOR. MQInitDecoder has to succeed before the first decision, since it
 * sets the stream and the interval.
 */
#include "picture/formats/jbig2/mq_decoder.h"

namespace {

struct sEstimate {
    uint16_t qe;
    uint8_t afterMps;
    uint8_t afterLps;
    bool switchesMps = false;
};

// T.88 Table E.1.
// clang-format off
constexpr sEstimate kEstimates[kMQStateCount] = {
    {0x5601, 1, 1, true}, {0x3401, 2, 6}, {0x1801, 3, 9}, {0x0AC1, 4, 12}, {0x0521, 5, 29}, {0x0221, 38, 33},
    {0x5601, 7, 6, true}, {0x5401, 8, 14}, {0x4801, 9, 14}, {0x3801, 10, 14}, {0x3001, 11, 17}, {0x2401, 12, 18},
    {0x1C01, 13, 20}, {0x1601, 29, 21},
    {0x5601, 15, 14, true}, {0x5401, 16, 14}, {0x5101, 17, 15}, {0x4801, 18, 16}, {0x3801, 19, 17}, {0x3401, 20, 18},
    {0x3001, 21, 19}, {0x2801, 22, 19}, {0x2401, 23, 20}, {0x2201, 24, 21}, {0x1C01, 25, 22}, {0x1801, 26, 23},
    {0x1601, 27, 24}, {0x1401, 28, 25}, {0x1201, 29, 26}, {0x1101, 30, 27}, {0x0AC1, 31, 28}, {0x09C1, 32, 29},
    {0x08A1, 33, 30}, {0x0521, 34, 31}, {0x0441, 35, 32}, {0x02A1, 36, 33}, {0x0221, 37, 34}, {0x0141, 38, 35},
    {0x0111, 39, 36}, {0x0085, 40, 37}, {0x0049, 41, 38}, {0x0025, 42, 39}, {0x0015, 43, 40}, {0x0009, 44, 41},
    {0x0005, 45, 42}, {0x0001, 45, 43},
    {0x5601, 46, 46},
};
// clang-format on

} // namespace

constexpr std::array<sMQState, kMQStateCount> kMQStates = [] {
    std::array<sMQState, kMQStateCount> states{};
    for (size_t i = 0; i < states.size(); ++i) {
        const sEstimate& estimate = kEstimates[i];
        // An XOR with i ^ next turns index i into next and leaves the symbol bit alone, unless the
        // row switches it. Row 0 gives an lpsMask of 0x81: context 0x00 becomes 0x81, state 1 with
        // 1 as the more probable symbol.
        states[i] = {estimate.qe, uint8_t(i ^ estimate.afterMps),
                     uint8_t((i ^ estimate.afterLps) | estimate.switchesMps << kMQSymbolShift)};
    }
    return states;
}();

bool MQInitDecoder(sMQDecoder& decoder, cStreamReader& stream, uint64_t end)
{
    constexpr int kPreloadedBits = 7;
    if (end > stream.Size() || end <= stream.Position())
        return false;
    decoder = {.currentByte = stream.U8(), .end = end, .stream = &stream};
    // Bytes 0x84 0xC7 make 0x84C700 here and 0x42638000 after the shift by 7, with 1 bit left
    // before the next byte is due.
    decoder.code = decoder.currentByte << 16;
    MQByteIn(decoder);
    decoder.code <<= kPreloadedBits;
    decoder.bitsLeft -= kPreloadedBits;
    decoder.interval = kMQHalf;
    return !stream.Failed();
}

// The MQ arithmetic decoder of T.88 Annex E. It is all inline, so that a row's loop keeps the state in registers.
#pragma once

#include "picture/stream_reader.h"

struct sMQDecoder {
    uint32_t code = 0;     // C; its high half is compared with Qe
    uint32_t interval = 0; // A; at least kMQHalf between decisions
    int bitsLeft = 0;      // CT: until the next byte is fed in
    uint8_t currentByte = 0;
    int fills = 0;       // of 1 bits, at a marker or past the end of the data
    bool failed = false; // more fills than the end of sound data needs: the rest was never coded
    uint64_t end = 0;    // of the segment's data in the stream
    cStreamReader* stream = nullptr;
};

// A context is a byte: the index of its state, and in the top bit its more probable symbol. It starts as 0 and moves on
// by an XOR with one of its state's masks.
struct sMQState {
    uint16_t qe;
    uint8_t mpsMask;
    uint8_t lpsMask;
};

inline constexpr int kMQSymbolShift = 7;
inline constexpr uint32_t kMQHalf = 0x8000;
inline constexpr size_t kMQStateCount = 47;
extern const std::array<sMQState, kMQStateCount> kMQStates;

// A coder's last bytes leave the decoder a few bytes short of its last decisions; it goes on with 1 bits there, as if
// a marker came next. More than these many such bytes mean that the data was cut.
inline constexpr int kMQLargestFill = 4;

// Starts at the stream's position, where at least a byte of the data that ends at `end` must follow. A few bytes are
// enough for thousands of decisions that are all alike, as in a small white region.
bool MQInitDecoder(sMQDecoder& decoder, cStreamReader& stream, uint64_t end);

inline void MQFill(sMQDecoder& decoder)
{
    decoder.code += 0xFF00;
    decoder.failed |= ++decoder.fills > kMQLargestFill;
}

// Stays on a marker for good, and reads nothing past the end of the data.
inline void MQByteIn(sMQDecoder& decoder)
{
    constexpr int kHighestStuffedByte = 0x8F;
    decoder.bitsLeft = 8;
    const bool hasMore = decoder.stream->Position() < decoder.end;
    if (decoder.currentByte != 0xFF && hasMore) {
        decoder.currentByte = decoder.stream->U8();
        decoder.code += decoder.currentByte << 8;
    } else if (const int next = hasMore ? decoder.stream->Peek() : -1; next < 0 || next > kHighestStuffedByte) {
        MQFill(decoder);
    } else {
        decoder.currentByte = decoder.stream->U8();
        decoder.code += decoder.currentByte << 9;
        decoder.bitsLeft = 7;
    }
}

[[gnu::always_inline]] inline void MQRenormalize(sMQDecoder& decoder)
{
    do {
        if (decoder.bitsLeft == 0)
            MQByteIn(decoder);
        decoder.interval <<= 1;
        decoder.code <<= 1;
        --decoder.bitsLeft;
    } while (decoder.interval < kMQHalf);
}

// One decision, 0 or 1.
[[gnu::always_inline]] inline unsigned MQDecode(sMQDecoder& decoder, uint8_t& context)
{
    const sMQState state = kMQStates[context & ~(1 << kMQSymbolShift)];
    const unsigned moreProbable = context >> kMQSymbolShift;
    decoder.interval -= state.qe;
    // The larger of the two parts of the interval stands for the more probable symbol.
    bool isLessProbable = decoder.interval < state.qe;
    if (decoder.code >> 16 >= state.qe) [[likely]] {
        decoder.code -= uint32_t{state.qe} << 16;
        if (decoder.interval >= kMQHalf) [[likely]]
            return moreProbable;
    } else {
        isLessProbable = !isLessProbable;
        decoder.interval = state.qe;
    }
    context ^= isLessProbable ? state.lpsMask : state.mpsMask;
    MQRenormalize(decoder);
    return moreProbable ^ isLessProbable;
}

// Takes `count` decisions at once where all are 0 and none changes the context; otherwise takes none and gives false.
inline bool MQSkipZeros(sMQDecoder& decoder, uint8_t context, uint32_t count)
{
    if (context >> kMQSymbolShift)
        return false;
    const uint32_t step = count * kMQStates[context].qe;
    if (decoder.interval < kMQHalf + step || decoder.code >> 16 < step)
        return false;
    decoder.interval -= step;
    decoder.code -= step << 16;
    return true;
}

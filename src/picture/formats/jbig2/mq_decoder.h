// The MQ arithmetic decoder of T.88 Annex E. It is all inline, so that a row's loop keeps the state in registers.
#pragma once

#include "picture/stream_reader.h"

struct sMQDecoder {
    uint32_t code = 0;     // C; its high half is compared with Qe
    uint32_t interval = 0; // A; at least kMQHalf between decisions
    int bitsLeft = 0;      // CT: until the next byte is fed in
    uint8_t currentByte = 0;
    bool failed = false; // the data ended between a 0xFF and the byte that must follow it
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

// Starts at the stream's position, where at least four bytes must follow.
bool MQInitDecoder(sMQDecoder& decoder, cStreamReader& stream);

// Stays on a marker for good. Data that ends without one goes on with zeros.
inline void MQByteIn(sMQDecoder& decoder)
{
    constexpr int kHighestStuffedByte = 0x8F;
    decoder.bitsLeft = 8;
    if (decoder.currentByte != 0xFF) {
        decoder.currentByte = decoder.stream->U8();
        decoder.code += decoder.currentByte << 8;
    } else if (const int next = decoder.stream->Peek(); next < 0 || next > kHighestStuffedByte) {
        decoder.failed = next < 0;
        decoder.code += 0xFF00;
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

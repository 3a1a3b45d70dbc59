// The three colour forms, which are also the pixel forms, and the conversions between them:
//   uint8_t   a grey level or a coverage
//   uint32_t  0xAARRGGBB
//   uint64_t  16 bits a channel: red, green, blue and alpha from the low bits up
// Drawing operations are templates over these types, with an alias ending in Grey, 32 or 64 for each.
#pragma once

#include <cstdint>
#include <type_traits>

// Names the form of a colour that is handed over in 64 bits.
inline constexpr int kColourGrey = 1;
inline constexpr int kColour32 = 2;
inline constexpr int kColour64 = 3;

// Turns a level of 0 to 255 into a weight. A little above 1/255, so that 255 always gives full weight.
inline constexpr float kWeightPerLevel = 0.0039216f;

template <typename Colour>
inline constexpr bool kIsGrey = std::is_same_v<Colour, uint8_t>;

// Channels are numbered from the low bits up.
template <typename Colour>
inline constexpr int kChannelCount = kIsGrey<Colour> ? 1 : 4;
inline constexpr int kAlphaChannel = 3;

template <typename Colour>
inline constexpr int kChannelBits = 8 * sizeof(Colour) / kChannelCount<Colour>;

template <typename Colour>
inline constexpr int kChannelMax = kChannelBits<Colour> == 8 ? 0xFF : 0xFFFF;

template <typename Colour>
constexpr int ChannelOf(Colour colour, int channel)
{
    return static_cast<int>((colour >> (channel * kChannelBits<Colour>)) & kChannelMax<Colour>);
}

// The colour that has `value` in one channel and 0 in the others.
template <typename Colour>
constexpr Colour InChannel(int value, int channel)
{
    return static_cast<Colour>(static_cast<Colour>(value) << (channel * kChannelBits<Colour>));
}

// The colour whose channels are valueOf(channel), truncated.
template <typename Colour, typename ValueOf>
[[gnu::always_inline]] constexpr Colour FromChannels(ValueOf&& valueOf)
{
    Colour colour = 0;
#pragma GCC unroll 4
    for (int channel = 0; channel < kChannelCount<Colour>; ++channel)
        colour |= InChannel<Colour>(static_cast<int>(valueOf(channel)), channel);
    return colour;
}

template <typename Colour>
constexpr Colour Opaque(Colour colour)
{
    if constexpr (kIsGrey<Colour>)
        return colour;
    else
        return colour | InChannel<Colour>(kChannelMax<Colour>, kAlphaChannel);
}

uint8_t GreyFrom32(uint32_t colour);
uint8_t GreyFrom64(uint64_t colour);
uint32_t Colour32FromGrey(uint8_t grey);
uint32_t Colour32From64(uint64_t colour);
uint64_t Colour64FromGrey(uint8_t grey);
uint64_t Colour64From32(uint32_t colour);

// Calls `draw` with the colour in the type that its kind names. False for an unknown kind.
template <typename Draw>
bool WithColourOfKind(uint64_t colour, int kind, Draw&& draw)
{
    switch (kind) {
    case kColourGrey:
        return draw(static_cast<uint8_t>(colour));
    case kColour32:
        return draw(static_cast<uint32_t>(colour));
    case kColour64:
        return draw(colour);
    default:
        return false;
    }
}

// Instantiates a function template, in the file that defines it, for the three forms.
#define INSTANTIATE_COLOUR_FORMS(function)                                                                             \
    template decltype(function<uint8_t>) function<uint8_t>;                                                            \
    template decltype(function<uint32_t>) function<uint32_t>;                                                          \
    template decltype(function<uint64_t>) function<uint64_t>

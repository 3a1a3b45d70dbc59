// The factorisation of Loeffler, Ligtenberg and Moschytz in fixed point, by columns and then by rows.
#include "picture/formats/jpeg/inverse_dct.h"

namespace {

constexpr int kFractionBits = 13;
constexpr int kWorkBits = 2;  // kept between the passes
constexpr int kScaleBits = 3; // the two passes together multiply by 8

// Unsigned, since corrupt coefficients overflow.
using Line = std::array<uint32_t, kJPEGBlockSide>;

// Adding 0.5 before the cut rounds to the nearest step: 0.541196100 * 8192 is 4433.48 and gives
// 4433. This holds for positive constants only, so Transform subtracts products instead of passing
// negative ones.
consteval uint32_t Fixed(double value)
{
    return static_cast<uint32_t>(value * (1 << kFractionBits) + 0.5);
}

// The sample for a signed result, taken modulo the table's size.
constexpr auto kRangeLimit = [] {
    constexpr int size = 1024;
    std::array<uint8_t, size> table;
    // A negative value lands in the upper half of the table: -1 has index 1023 and gives 127,
    // while 200 has index 328 and gives 255. Adding 128 moves the signed result to the unsigned
    // range of a sample.
    for (int value = -size / 2; value < size / 2; ++value)
        table[value & (size - 1)] = std::clamp(value + 128, 0, 255);
    return table;
}();

uint8_t Sample(uint32_t value)
{
    // The remainder keeps the low ten bits, so the index stays inside the table even for results
    // that have overflowed.
    return kRangeLimit[value % kRangeLimit.size()];
}

// Hands `put` each output's index and its value, rounded and shifted right.
template <int shift, typename Put>
[[gnu::always_inline]] inline void Transform(const Line& in, Put&& put)
{
    const uint32_t rotated = (in[2] + in[6]) * Fixed(0.541196100);
    const uint32_t t2 = rotated - in[6] * Fixed(1.847759065);
    const uint32_t t3 = rotated + in[2] * Fixed(0.765366865);
    // Half of what the final shift drops. Each output contains either t0 or t1 once, so adding it
    // to these two rounds all eight.
    const uint32_t t0 = ((in[0] + in[4]) << kFractionBits) + (1 << (shift - 1));
    const uint32_t t1 = ((in[0] - in[4]) << kFractionBits) + (1 << (shift - 1));

    const uint32_t z5 = (in[7] + in[3] + in[5] + in[1]) * Fixed(1.175875602);
    const uint32_t z1 = (in[7] + in[1]) * Fixed(0.899976223);
    const uint32_t z2 = (in[5] + in[3]) * Fixed(2.562915447);
    const uint32_t z3 = z5 - (in[7] + in[3]) * Fixed(1.961570560);
    const uint32_t z4 = z5 - (in[5] + in[1]) * Fixed(0.390180644);

    const auto butterfly = [&](int index, uint32_t even, uint32_t odd) {
        // The cast to signed comes before the shift, so that a negative sum keeps its sign.
        // Outputs `index` and 7 - `index` share the even part and differ in the sign of the odd
        // one.
        put(index, static_cast<int32_t>(even + odd) >> shift);
        put(kJPEGBlockSide - 1 - index, static_cast<int32_t>(even - odd) >> shift);
    };
    butterfly(0, t0 + t3, in[1] * Fixed(1.501321110) - z1 + z4);
    butterfly(1, t1 + t2, in[3] * Fixed(3.072711026) - z2 + z3);
    butterfly(2, t1 - t2, in[5] * Fixed(2.053119869) - z2 + z4);
    butterfly(3, t0 - t3, in[7] * Fixed(0.298631336) - z1 + z3);
}

// Of a column whose only coefficient, dequantised, is `first`.
uint32_t FlatColumn(uint32_t first)
{
    // What Transform would give: `first` << 13 shifted right by 11 is `first` << 2, and the
    // rounding half is dropped.
    return first << kWorkBits;
}

void TransformColumn(const JPEGBlock& block, const JPEGBlock& multipliers, int column,
                     std::array<Line, kJPEGBlockSide>& work)
{
    const auto at = [&](int row) { return block[row * kJPEGBlockSide + column]; };
    const auto scaled = [&](int row) -> uint32_t { return at(row) * multipliers[row * kJPEGBlockSide + column]; };
    // Tests the coefficients before they are multiplied, so a flat column costs a single product.
    if ((at(1) | at(2) | at(3) | at(4) | at(5) | at(6) | at(7)) == 0) {
        const uint32_t flat = FlatColumn(scaled(0));
#pragma GCC unroll 8
        for (Line& row : work)
            row[column] = flat;
        return;
    }
    Transform<kFractionBits - kWorkBits>(
        {scaled(0), scaled(1), scaled(2), scaled(3), scaled(4), scaled(5), scaled(6), scaled(7)},
        [&](int row, int32_t value) { work[row][column] = value; });
}

// Of a row whose every value is `flat`.
uint8_t FlatSample(uint32_t flat)
{
    constexpr int shift = kWorkBits + kScaleBits;
    // The shift is unsigned, but Sample reads only the low ten bits, which a signed shift would
    // leave the same. A dequantised DC of 80 arrives as 320: (320 + 16) >> 5 is 10, and the sample
    // is 138.
    return Sample((flat + (1 << (shift - 1))) >> shift);
}

void TransformRow(const Line& in, std::span<uint8_t, kJPEGBlockSide> out)
{
    constexpr int shift = kWorkBits + kScaleBits;
    if ((in[1] | in[2] | in[3] | in[4] | in[5] | in[6] | in[7]) == 0)
        std::ranges::fill(out, FlatSample(in[0]));
    else
        Transform<kFractionBits + shift>(in, [&](int column, int32_t value) { out[column] = Sample(value); });
}

} // namespace

void InverseDCT8x8(const JPEGBlock& block, const JPEGBlock& multipliers, JPEGSampleRows& out, int top, int left)
{
    // Left uninitialised: the column pass fills every entry before the row pass reads any.
    std::array<Line, kJPEGBlockSide> work;
    for (int column = 0; column < kJPEGBlockSide; ++column)
        TransformColumn(block, multipliers, column, work);
    for (int row = 0; row < kJPEGBlockSide; ++row)
        TransformRow(work[row], std::span(out[top + row]).subspan(left).first<kJPEGBlockSide>());
}

uint8_t BlockMean(const JPEGBlock& block, const JPEGBlock& multipliers)
{
    return FlatSample(FlatColumn(static_cast<uint32_t>(block[0] * multipliers[0])));
}

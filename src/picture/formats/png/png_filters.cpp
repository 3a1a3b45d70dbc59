/*
 * Restores a filtered PNG row by adding to its bytes a prediction made from neighbours already
 * restored. UnfilterPngRow picks the code for the pixel size, Unfilter the prediction for the
 * filter type, and AddPrediction runs it along the row. Rows must come in order, as each builds on
 * the one above.
 */
#include "picture/formats/png/png_filters.h"

#include <array>
#include <cstdlib>

namespace {

enum eFilterType { kFilterSub = 1, kFilterUp, kFilterAverage, kFilterPaeth };

// Written without branches, which photographs would mispredict.
inline int PaethPrediction(int left, int up, int upLeft)
{
    // The distances from left + up - upLeft, simplified. For left 10, up 20 and upLeft 12 they are
    // 8, 2 and 6, so up is chosen. The strict comparisons settle ties in the order left, up,
    // upLeft.
    const int toLeft = std::abs(up - upLeft);
    const int toUp = std::abs(left - upLeft);
    const int toUpLeft = std::abs(left + up - 2 * upLeft);
    const int nearer = toUp < toLeft ? up : left;
    return toUpLeft < (toUp < toLeft ? toUp : toLeft) ? upLeft : nearer;
}

// Adds predict(left, up, upLeft) to every byte. With the pixel size fixed, the neighbours stay in registers.
template <int pixelBytes, typename Predict>
void AddPrediction(std::span<unsigned char> row, std::span<const unsigned char> above, Predict predict)
{
    // Neighbours before the first pixel count as zero.
    std::array<unsigned char, pixelBytes> left{}, upLeft{};
    for (size_t at = 0; at + pixelBytes <= row.size(); at += pixelBytes) {
#pragma GCC unroll 8
        for (int i = 0; i < pixelBytes; ++i) {
            const unsigned char up = above[at + i];
            // The sum wraps at 256, so 200 + 100 stores 44; left keeps the restored byte.
            left[i] = row[at + i] += predict(left[i], up, upLeft[i]);
            upLeft[i] = up;
        }
    }
}

template <int pixelBytes>
void Unfilter(int filterType, std::span<unsigned char> row, std::span<const unsigned char> above)
{
    switch (filterType) {
    case kFilterSub:
        return AddPrediction<pixelBytes>(row, above, [](int left, int, int) { return left; });
    case kFilterUp:
        return AddPrediction<pixelBytes>(row, above, [](int, int up, int) { return up; });
    case kFilterAverage:
        return AddPrediction<pixelBytes>(row, above, [](int left, int up, int) { return (left + up) >> 1; });
    case kFilterPaeth:
        return AddPrediction<pixelBytes>(
            row, above, [](int left, int up, int upLeft) { return PaethPrediction(left, up, upLeft); });
    }
}

} // namespace

void UnfilterPngRow(int filterType, int pixelBytes, std::span<unsigned char> row, std::span<const unsigned char> above)
{
    // Indexed by the pixel size. The null entries are sizes that no allowed colour type and depth
    // produce.
    constexpr decltype(&Unfilter<1>) kByPixelBytes[] = {nullptr, Unfilter<1>, Unfilter<2>, Unfilter<3>, Unfilter<4>,
                                                        nullptr, Unfilter<6>, nullptr,     Unfilter<8>};
    kByPixelBytes[pixelBytes](filterType, row, above);
}

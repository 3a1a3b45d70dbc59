// Resampling into a box as ResampleInto does, from rows that arrive one at a time from row 0 up, so that a decoder
// that can only reduce a picture after its last row need not hold the picture. The decoding thread uses it.
#pragma once

#include "picture/picture_base.h"

#include <memory>
#include <span>
#include <vector>

class cRowResample
{
public:
    // For a picture of this size and deep form. Paints the margins, and writes the pan and factor into the target.
    // Null for what ResampleInto refuses.
    static std::unique_ptr<cRowResample> Begin(sPictSize picture, sPictScaleTarget& target,
                                               const sDeepConversion& conversion);
    ~cRowResample();

    // Row y of the picture, whole; rows come in order from 0.
    void PutRow(int64_t y, std::span<const uint32_t> row);
    void PutRow(int64_t y, std::span<const uint64_t> row);
    // Writes the rows of the box that wait for rows beyond the picture.
    void Finish();

private:
    class cBoxFilter;

    cRowResample() = default;
    template <typename Pixel>
    void Put(int64_t y, std::span<const Pixel> row);

    sDeepConversion m_conversion;
    // The block of the picture that is resampled, and where its first pixel goes.
    int64_t m_x = 0;
    int64_t m_y = 0;
    sPictSize m_block;
    uint32_t* m_out = nullptr;
    int64_t m_outStride = 0;
    // Copied as it is where the picture keeps its size; otherwise filtered.
    sPictSize m_copied;
    std::unique_ptr<cBoxFilter> m_filter;
};

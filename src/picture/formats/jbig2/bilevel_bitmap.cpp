/*
 * Packed rows of black and white pixels are allocated, pasted and counted here a byte at a time,
 * with masks that pick out the pixels concerned wherever a range starts or ends inside a byte.
 */
#include "picture/formats/jbig2/bilevel_bitmap.h"

#include <bit>

bool cBilevelBitmap::Allocate(int64_t width, int64_t height)
{
    *this = {};
    const int64_t stride = (width + 7) / 8;
    if (CheckedPixelCount(width, height) == 0 || !AllocateZeroed(m_bytes, stride, height))
        return false;
    m_width = static_cast<int>(width);
    m_height = static_cast<int>(height);
    m_stride = static_cast<size_t>(stride);
    return true;
}

void cBilevelBitmap::PasteRows(const cBilevelBitmap& source, int firstRow, int left, int top)
{
    const int width = std::min(source.Width(), m_width - left);
    const int height = std::min(source.Height() - firstRow, m_height - top);
    const int shift = left % 8;
    // Whole bytes can be copied only when the source starts on a byte boundary; otherwise the loop
    // below does every byte.
    const int alignedBytes = shift == 0 ? width / 8 : 0;
    for (int y = 0; y < height; ++y) {
        const auto from = source.Row(firstRow + y);
        const auto to = Row(top + y).subspan(left / 8);
        std::copy_n(from.begin(), alignedBytes, to.begin());
        // Each other source byte lands in two neighbouring bytes, taken here as one 16-bit number.
        for (int i = alignedBytes, rest = width - 8 * i; rest > 0; ++i, rest -= 8) {
            // With 3 pixels left and shift 6 this is 0xE000 >> 6 = 0x0380: two pixels go to the
            // end of one byte, one to the start of the next. A zero low byte means the next byte
            // must not be touched, as it may lie beyond the row.
            const unsigned mask = (0xFF00 & ~(0xFFFF >> std::min(rest, 8))) >> shift;
            const unsigned bits = from[i] << (8 - shift) & mask;
            to[i] = (to[i] & ~(mask >> 8)) | bits >> 8;
            if (mask & 0xFF)
                to[i + 1] = (to[i + 1] & ~mask) | bits;
        }
    }
}

int64_t cBilevelBitmap::CountBlack(int y, int64_t x0, int64_t x1) const
{
    const auto row = Row(y);
    int64_t count = 0;
    for (int64_t x = x0; x < x1;) {
        const int bit = x & 7;
        const int64_t taken = std::min<int64_t>(8 - bit, x1 - x);
        // Columns 5 up to 18 take masks 0x07, 0xFF and 0xC0.
        const unsigned mask = (0xFFu >> bit) & ~(0xFFu >> (bit + taken));
        count += std::popcount(row[x >> 3] & mask);
        x += taken;
    }
    return count;
}

#pragma once

#include "picture/checked_allocation.h"

// Black and white pixels, top row first, eight to a byte from its highest bit; 1 is black.
class cBilevelBitmap
{
public:
    // All white. False for a size that no picture may have.
    bool Allocate(int64_t width, int64_t height);

    bool IsEmpty() const { return m_bytes.IsEmpty(); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    std::span<uint8_t> Row(int y) { return m_bytes.Span().subspan(y * m_stride, m_stride); }
    std::span<const uint8_t> Row(int y) const { return m_bytes.Span().subspan(y * m_stride, m_stride); }
    // 0 outside the bitmap.
    unsigned Pixel(int64_t x, int64_t y) const
    {
        return x >= 0 && x < m_width && y >= 0 && y < m_height ? Row(y)[x >> 3] >> (7 - (x & 7)) & 1 : 0;
    }

    // Replaces the pixels under `source`, whose top left corner lies in this bitmap; what sticks out is dropped.
    void Paste(const cBilevelBitmap& source, int left, int top) { PasteRows(source, 0, left, top); }
    // The same for the source's rows from `firstRow` on, the first of which goes to row `top`.
    void PasteRows(const cBilevelBitmap& source, int firstRow, int left, int top);
    // All white again, or all black.
    void Fill(bool black) { std::ranges::fill(m_bytes, black ? 0xFF : 0); }
    // The black pixels of a row from column x0 up to x1.
    int64_t CountBlack(int y, int64_t x0, int64_t x1) const;

private:
    int m_width = 0;
    int m_height = 0;
    size_t m_stride = 0;
    _typebuf<uint8_t> m_bytes;
};

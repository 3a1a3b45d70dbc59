#pragma once

#include "base/buffers.h"

#include <algorithm>
#include <cstdint>

// Glyph indexes by UTF-16 unit; 0 for an unmapped one. Written while a face loads, then read by any thread.
class cCharacterMap
{
public:
    static constexpr uint32_t kCodeCount = 0x10000;

    uint16_t GlyphOf(uint16_t code) const { return IsEmpty() ? 0 : m_glyphs[code]; }

    // An entry for glyph 0 counts as an entry.
    bool IsEmpty() const { return m_glyphs.IsEmpty(); }
    // kCodeCount while the map is empty.
    uint32_t SmallestCode() const { return m_smallestCode; }

    void Set(uint16_t code, uint16_t glyph)
    {
        if (IsEmpty())
            m_glyphs.ResizeZeroed(kCodeCount);
        m_glyphs[code] = glyph;
        m_smallestCode = std::min<uint32_t>(m_smallestCode, code);
    }
    void Clear() { *this = {}; }

private:
    _typebuf<uint16_t> m_glyphs;
    uint32_t m_smallestCode = kCodeCount;
};

#pragma once

#include "base/ordtree.h"
#include "fonts/glyph_outline.h"
#include "raster/mask_coverage.h"
#include "system/threads/critical_section.h"

#include <memory>
#include <unordered_map>

class cGlyphCache;

// A glyph's coverage: width x height bytes, bottom row first, with a margin of one pixel around the glyph's box.
struct sGlyphMask {
    _typebuf<uint8_t> bitmap;
    int width = 0;
    int height = 0;
    // Pixels per em, and the pixel position of the glyph's origin.
    float scale = 0;
    float originX = 0;
    float originY = 0;
};

struct sHashMaskPhase {
    size_t operator()(const sMaskPhase& phase) const;
};

// A mask averaged over the pixels of one stretch, as levels relative to the stretch's whole pixel.
using ScaledGlyph = std::shared_ptr<const sMaskLevels>;

struct sGlyphCacheEntry : sGlyphMask {
    cGlyphCache* owner = nullptr;
    uint16_t glyph = 0;
    uint32_t useCount = 0;
    // 0 until the entry is first filled.
    uint64_t lastUse = 0;
    // The stretches that the mask was drawn at. They go with the mask.
    std::unordered_map<sMaskPhase, ScaledGlyph, sHashMaskPhase> scaled;
    int64_t scaledBytes = 0;
};

struct sReleaseGlyphMask {
    void operator()(sGlyphCacheEntry* entry) const;
};

// Keeps an entry from being replaced. A thread holds one at a time.
using GlyphMaskLease = std::unique_ptr<sGlyphCacheEntry, sReleaseGlyphMask>;

// The masks of a face's most recently used glyphs, each rendered once, at 64 pixels on its longer side, for all sizes,
// and beside each mask its coverage at each stretch that it was drawn at, so that drawing it there again only blends.
// Any thread may ask for masks and coverages.
class cGlyphCache
{
public:
    // Drops every mask, so none may be in use. False for a count of 0.
    bool SetCapacity(int64_t count);

    // Null for a glyph without points or without a finite, positive box. Waits while every entry is in use.
    GlyphMaskLease GetMask(uint16_t glyph, const sGlyphOutline& outline);
    void Release(sGlyphCacheEntry* entry);
    // The leased mask averaged over the stretch, as a draw of it would average it. Null for a stretch that can't be
    // drawn or that covers too many pixels to keep.
    ScaledGlyph GetScaled(const GlyphMaskLease& mask, const sMaskStretch& stretch);
    // The most that the masks and their coverages have held at once, in bytes.
    int64_t PeakBytes();

private:
    GlyphMaskLease Lease(sGlyphCacheEntry& entry);
    sGlyphCacheEntry* LeastRecentIdleEntry();
    void Fill(sGlyphCacheEntry& entry, uint16_t glyph, const sGlyphOutline& outline);
    void Keep(sGlyphCacheEntry& entry, const sMaskPhase& phase, const ScaledGlyph& scaled);
    void DropScaled(sGlyphCacheEntry& entry);
    void MakeRoomForScaled(const sGlyphCacheEntry& keeping, int64_t bytes);

    cCriticalSection m_lock;
    _classbuf<sGlyphCacheEntry> m_entries;
    _ordtree<uint16_t, sGlyphCacheEntry*> m_entryOfGlyph;
    uint64_t m_clock = 0;
    // Of the masks and the coverages.
    int64_t m_bytes = 0;
    int64_t m_peakBytes = 0;
    int64_t m_scaledBytes = 0;
};

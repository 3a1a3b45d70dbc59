/*
 * Renders glyph outlines into coverage masks, lends them out under use counts, and keeps beside
 * each mask its averages for the stretches it was drawn at. GetMask finds or renders an entry and
 * returns a lease, whose end calls Release; GetScaled reads the mask under that lease. m_lock
 * guards the map, the use counts and the byte totals, except in SetCapacity, which needs the cache
 * to itself.
 */
#include "fonts/glyph_cache.h"

#include "raster/vector/fill_path.h"
#include "system/threads/job.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

constexpr int kLongSide = 64;
constexpr int kMargin = 1;
constexpr uint8_t kFullCoverage = 255;
constexpr unsigned kWaitMs = 10;
// A glyph's stretches are dropped together when there are more than this, as when text scrolls by a fraction of a
// pixel at a time. A stretch that covers more pixels is averaged on each draw.
constexpr size_t kMostStretchesPerGlyph = 512;
constexpr int64_t kMostScaledPixels = 128 * 128;
// All the stretches of a face together.
constexpr int64_t kMostScaledBytes = 4 << 20;

float BoxWidth(const sGlyphOutline& outline)
{
    return outline.right - outline.left;
}

float BoxHeight(const sGlyphOutline& outline)
{
    return outline.ascent + outline.descent;
}

// Pixels per em that bring the box's longer side to 64: a box of 0.5 by 0.8 em gives 80, so 40 by
// 64 pixels.
float MaskScale(const sGlyphOutline& outline)
{
    return kLongSide / std::max(BoxWidth(outline), BoxHeight(outline));
}

bool CanRender(const sGlyphOutline& outline)
{
    const auto isUsable = [](float length) { return length > 0 && std::isfinite(length); };
    return !outline.points.IsEmpty() && outline.ascent >= 0 && outline.descent >= 0 && isUsable(BoxWidth(outline)) &&
           isUsable(BoxHeight(outline)) && isUsable(MaskScale(outline));
}

sGlyphMask Render(const sGlyphOutline& outline)
{
    sGlyphMask mask;
    mask.scale = MaskScale(outline);
    // Adding 0.95 rounds up unless the excess is below about 0.05: 40.3 gives 41 and 40.02 gives
    // 40, before the two margins.
    const auto pixelsFor = [&](float length) { return static_cast<int>(mask.scale * length + 0.95f) + 2 * kMargin; };
    mask.width = pixelsFor(BoxWidth(outline));
    mask.height = pixelsFor(BoxHeight(outline));
    // Puts the box's lower left corner at pixel (1, 1): scale 80, left 0.1 and descent 0.2 give an
    // origin of (-7, 17).
    mask.originX = kMargin - outline.left * mask.scale;
    mask.originY = kMargin + outline.descent * mask.scale;
    mask.bitmap.ResizeZeroed(mask.width * mask.height);

    _typebuf<sPathPoint> path = outline.points;
    for (sPathPoint& point : path) {
        point.x = point.x * mask.scale + mask.originX;
        point.y = point.y * mask.scale + mask.originY;
    }
    // Contours may overlap, which the even-odd rule would show as holes.
    cRasterDrawTarget8 target(mask.bitmap.data, mask.width, mask.height);
    FillPathGrey(path.data, static_cast<int>(path.count), &target, kFillNonZero, kFullCoverage, nullptr);
    return mask;
}

} // namespace

size_t sHashMaskPhase::operator()(const sMaskPhase& phase) const
{
    const auto bits = [](float value) { return std::bit_cast<uint32_t>(value); };
    size_t hash = bits(phase.fractionX);
    for (const uint32_t part :
         {bits(phase.fractionY), bits(phase.width), bits(phase.height), static_cast<uint32_t>(phase.columns),
          static_cast<uint32_t>(phase.rows), uint32_t{phase.mirrorX} << 1 | uint32_t{phase.mirrorY}})
        hash = hash * 0x9E3779B1u + part;
    return hash;
}

void sReleaseGlyphMask::operator()(sGlyphCacheEntry* entry) const
{
    entry->owner->Release(entry);
}

bool cGlyphCache::SetCapacity(int64_t count)
{
    // The map points into m_entries, so it is emptied before they are resized. The peak is kept
    // across calls.
    m_entryOfGlyph.Clear();
    m_entries.Resize(count);
    m_bytes = m_scaledBytes = 0;
    return count > 0;
}

GlyphMaskLease cGlyphCache::GetMask(uint16_t glyph, const sGlyphOutline& outline)
{
    // The lock ends with each pass, before the sleep, so that Release can get in. The lookup is
    // repeated because another thread may have rendered the glyph meanwhile.
    for (;; SleepMs(kWaitMs)) {
        const cSafeCriticalSectionAccess lock(&m_lock);
        if (sGlyphCacheEntry** cached = m_entryOfGlyph.Find(glyph))
            return Lease(**cached);
        if (m_entries.IsEmpty() || !CanRender(outline))
            return nullptr;
        if (sGlyphCacheEntry* entry = LeastRecentIdleEntry()) {
            Fill(*entry, glyph, outline);
            return Lease(*entry);
        }
    }
}

void cGlyphCache::Release(sGlyphCacheEntry* entry)
{
    const cSafeCriticalSectionAccess lock(&m_lock);
    if (entry && entry->useCount > 0)
        --entry->useCount;
}

ScaledGlyph cGlyphCache::GetScaled(const GlyphMaskLease& mask, const sMaskStretch& stretch)
{
    const sMaskPhase phase = PhaseOf(stretch);
    // Widened before multiplying, so that large counts can't overflow. The limit is 16384 pixels:
    // 200 by 80 is kept, 200 by 90 is not.
    if (!mask || !IsDrawableStretch(stretch) || int64_t{phase.columns} * phase.rows > kMostScaledPixels)
        return nullptr;
    {
        const cSafeCriticalSectionAccess lock(&m_lock);
        if (const auto found = mask->scaled.find(phase); found != mask->scaled.end())
            return found->second;
    }
    // Outside the lock, so that other threads draw on meanwhile. The lease keeps the mask as it is.
    sMaskCoverage coverage;
    if (!ScaleMaskCoverage(mask->bitmap.data, mask->width, mask->height, stretch, {}, coverage))
        return nullptr;
    auto levels = std::make_shared<sMaskLevels>(LevelsOf(coverage));
    // Stored relative to the whole pixel, so that one result serves every place with the same
    // phase: column 10 under whole pixel 10 becomes 0, and a draw at whole pixel 30 adds 30.
    levels->left -= WholePixelOf(stretch.left);
    levels->top -= WholePixelOf(stretch.top);
    const cSafeCriticalSectionAccess lock(&m_lock);
    Keep(*mask, phase, levels);
    return levels;
}

void cGlyphCache::Keep(sGlyphCacheEntry& entry, const sMaskPhase& phase, const ScaledGlyph& scaled)
{
    if (entry.scaled.contains(phase))
        return;
    if (entry.scaled.size() >= kMostStretchesPerGlyph)
        DropScaled(entry);
    const auto bytes = static_cast<int64_t>(scaled->Bytes() + sizeof(phase));
    MakeRoomForScaled(entry, bytes);
    // The totals change only after the insertion, so that an exception from it leaves them true.
    entry.scaled.emplace(phase, scaled);
    entry.scaledBytes += bytes;
    m_scaledBytes += bytes;
    m_bytes += bytes;
    m_peakBytes = std::max(m_peakBytes, m_bytes);
}

void cGlyphCache::DropScaled(sGlyphCacheEntry& entry)
{
    m_scaledBytes -= entry.scaledBytes;
    m_bytes -= entry.scaledBytes;
    entry.scaledBytes = 0;
    entry.scaled.clear();
}

// The stretches of the glyphs least recently drawn go first.
void cGlyphCache::MakeRoomForScaled(const sGlyphCacheEntry& keeping, int64_t bytes)
{
    while (m_scaledBytes + bytes > kMostScaledBytes) {
        sGlyphCacheEntry* oldest = nullptr;
        // Entries in use may lose their stretches too: their masks stay, and a draw holds its
        // levels through its own shared pointer.
        for (sGlyphCacheEntry& entry : m_entries)
            if (&entry != &keeping && !entry.scaled.empty() && (!oldest || entry.lastUse < oldest->lastUse))
                oldest = &entry;
        // With no other entry to empty, the new stretch is kept even past the limit.
        if (!oldest)
            return;
        DropScaled(*oldest);
    }
}

int64_t cGlyphCache::PeakBytes()
{
    const cSafeCriticalSectionAccess lock(&m_lock);
    return m_peakBytes;
}

GlyphMaskLease cGlyphCache::Lease(sGlyphCacheEntry& entry)
{
    ++entry.useCount;
    // Counting up first makes lastUse at least 1, since Fill takes 0 for an entry never filled.
    entry.lastUse = ++m_clock;
    return GlyphMaskLease(&entry);
}

sGlyphCacheEntry* cGlyphCache::LeastRecentIdleEntry()
{
    sGlyphCacheEntry* oldest = nullptr;
    for (sGlyphCacheEntry& entry : m_entries)
        if (entry.useCount == 0 && (!oldest || entry.lastUse < oldest->lastUse))
            oldest = &entry;
    return oldest;
}

void cGlyphCache::Fill(sGlyphCacheEntry& entry, uint16_t glyph, const sGlyphOutline& outline)
{
    // The steps that allocate come first, so that an exception leaves the entry with its old glyph.
    sGlyphMask mask = Render(outline);
    m_entryOfGlyph[glyph] = &entry;
    // An unfilled entry's glyph is 0 by default; erasing it would drop the real entry of glyph 0.
    if (entry.lastUse != 0)
        m_entryOfGlyph.Erase(entry.glyph);
    DropScaled(entry);
    m_bytes += mask.bitmap.count - entry.bitmap.count;
    m_peakBytes = std::max(m_peakBytes, m_bytes);
    // Replaces the mask part alone; the use count and lastUse stay. The byte difference above
    // needs the old bitmap's size, so it is taken first.
    static_cast<sGlyphMask&>(entry) = std::move(mask);
    entry.owner = this;
    entry.glyph = glyph;
}

#include "fonts/glyph_cache.h"

#include "raster/vector/fill_path.h"
#include "system/threads/job.h"

#include <cmath>

namespace {

constexpr int kLongSide = 64;
constexpr int kMargin = 1;
constexpr uint8_t kFullCoverage = 255;
constexpr unsigned kWaitMs = 10;

float BoxWidth(const sGlyphOutline& outline)
{
    return outline.right - outline.left;
}

float BoxHeight(const sGlyphOutline& outline)
{
    return outline.ascent + outline.descent;
}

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
    const auto pixelsFor = [&](float length) { return static_cast<int>(mask.scale * length + 0.95f) + 2 * kMargin; };
    mask.width = pixelsFor(BoxWidth(outline));
    mask.height = pixelsFor(BoxHeight(outline));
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

void sReleaseGlyphMask::operator()(sGlyphCacheEntry* entry) const
{
    entry->owner->Release(entry);
}

bool cGlyphCache::SetCapacity(int64_t count)
{
    m_entryOfGlyph.Clear();
    m_entries.Resize(count);
    m_bytes = 0;
    return count > 0;
}

GlyphMaskLease cGlyphCache::GetMask(uint16_t glyph, const sGlyphOutline& outline)
{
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

int64_t cGlyphCache::PeakBytes()
{
    const cSafeCriticalSectionAccess lock(&m_lock);
    return m_peakBytes;
}

GlyphMaskLease cGlyphCache::Lease(sGlyphCacheEntry& entry)
{
    ++entry.useCount;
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
    if (entry.lastUse != 0)
        m_entryOfGlyph.Erase(entry.glyph);
    m_bytes += mask.bitmap.count - entry.bitmap.count;
    m_peakBytes = std::max(m_peakBytes, m_bytes);
    static_cast<sGlyphMask&>(entry) = std::move(mask);
    entry.owner = this;
    entry.glyph = glyph;
}

/*
 * Does the work that font formats share: loading, text mapping, advances, and outlines and masks
 * on demand. Load resets the provider and lets the format's ReadFace fill it. Records made by
 * CreateGlyphs start without outlines; GetGlyph has BuildGlyph fill one on first use, and
 * ReadGlyphData fetches a glyph's bytes from the place that LocateGlyph noted.
 */
#include "fonts/glyph_provider.h"

#include "base/charset/utf8.h"
#include "base/text/text_functions.h"

namespace {

constexpr uint64_t kLoadBudget = 64 << 20;
constexpr uint32_t kLongestGlyphData = 1 << 20;
constexpr int64_t kMostCachedMasks = 256;

// GetGlyph returns a reference to it for indexes past the last glyph. With no points and no width,
// it draws nothing and leaves the pen in place.
constinit const sGlyphOutline kEmptyGlyph;

const char* NullIfEmpty(const _guardchar<char>& name)
{
    return name.IsEmpty() ? nullptr : name.text;
}

} // namespace

bool cGlyphDataProvider::Load(cFileIOTarget* file, bool keepNoReference, int faceIndex)
{
    Unload();
    // Unload keeps the names, so they are cleared here.
    m_names = {};
    m_file = cFontFile(file, kLoadBudget);
    // Detach comes before ReadFace, so that LocateGlyph can tell whether the bytes must be there
    // already.
    if (!file || (keepNoReference && !m_file.Detach()) || !ReadFace(faceIndex)) {
        Unload();
        return false;
    }
    // Only ReadFace works under the budget; glyphs read later must not run out of it.
    m_file.SetBudget(cFontFile::kUnlimited);
    return true;
}

void cGlyphDataProvider::Unload()
{
    CreateGlyphs(0);
    m_file = {};
    m_box = {};
    m_fontMatrix = kDefaultFontMatrix;
    m_underlinePosition = kDefaultUnderlinePosition;
    m_underlineThickness = kDefaultUnderlineThickness;
}

const char* cGlyphDataProvider::GetFamilyName() const
{
    return NullIfEmpty(m_names.family);
}

const char* cGlyphDataProvider::GetFullName() const
{
    return m_names.full.IsEmpty() ? GetFamilyName() : m_names.full.text;
}

const char* cGlyphDataProvider::GetPostScriptName() const
{
    return NullIfEmpty(m_names.postScript);
}

bool cGlyphDataProvider::MapTextToGlyphs(const unsigned short* text, int64_t length,
                                         _typebuf<unsigned short>& glyphs) const
{
    if (!text || length == 0)
        return false;
    glyphs.Resize(length == -1 ? WideLength(text) : length);
    std::transform(text, text + glyphs.Size(), glyphs.data, [this](uint16_t unit) { return MapTextUnit(unit); });
    MapSurrogatePairs({text, static_cast<size_t>(glyphs.Size())}, glyphs);
    return true;
}

// Faces map 16-bit codes only, so a character beyond them is the missing glyph, shown once: its second unit gets a
// glyph past every face's last, which has no outline and no advance.
void cGlyphDataProvider::MapSurrogatePairs(std::span<const unsigned short> text, _typebuf<unsigned short>& glyphs)
{
    constexpr uint16_t kNoGlyph = 0xFFFF;
    for (size_t unit = 1; unit < text.size(); ++unit)
        if (IsHighSurrogate(text[unit - 1]) && IsLowSurrogate(text[unit])) {
            // The units A, 0xD83D, 0xDE00 end as A's glyph, 0 and 0xFFFF. A lone surrogate keeps
            // the glyph it was mapped to.
            glyphs[unit - 1] = 0;
            glyphs[unit] = kNoGlyph;
            ++unit;
        }
}

const sGlyphOutline& cGlyphDataProvider::GetGlyph(uint16_t glyph)
{
    if (glyph >= m_glyphs.count)
        return kEmptyGlyph;
    const cSafeCriticalSectionAccess lock(&m_buildLock);
    sGlyphOutline& outline = m_glyphs[glyph];
    // The flag is set before the build, so a glyph that can't be built isn't tried again on each
    // draw.
    if (!std::exchange(outline.isBuilt, true))
        BuildGlyph(outline, glyph);
    return outline;
}

GlyphMaskLease cGlyphDataProvider::GetGlyphMask(uint16_t glyph, const sGlyphOutline& outline)
{
    return m_masks.GetMask(glyph, outline);
}

bool cGlyphDataProvider::SetGlyphAdvanceUnits(uint16_t glyph, float designUnits)
{
    if (glyph >= m_glyphs.count)
        return false;
    // At the default scale of 0.001, 500 units make 0.5 em.
    m_glyphs[glyph].metricAdvance = designUnits * GetUnitScale();
    return true;
}

bool cGlyphDataProvider::SetGlyphAdvanceEm(uint16_t glyph, float advance)
{
    if (glyph == 0 || glyph >= m_glyphs.count)
        return false;
    m_glyphs[glyph].metricAdvance = advance;
    return true;
}

bool cGlyphDataProvider::SetCharAdvance(uint16_t code, float advance)
{
    // An unmapped code gives glyph 0, which is refused, so the missing glyph's advance stays.
    return SetGlyphAdvanceEm(MapCharToGlyph(code), advance);
}

float cGlyphDataProvider::GetCharAdvance(uint16_t code) const
{
    const uint16_t glyph = MapCharToGlyph(code);
    return glyph == 0 || glyph >= m_glyphs.count ? -1 : m_glyphs[glyph].metricAdvance;
}

void cGlyphDataProvider::SetDefaultAdvance(float advance)
{
    for (sGlyphOutline& outline : m_glyphs)
        if (outline.metricAdvance <= 0)
            outline.metricAdvance = advance;
}

bool cGlyphDataProvider::CreateGlyphs(int64_t count)
{
    m_glyphs.Resize(count);
    // A face of 100 glyphs gets 100 mask entries, one of 3000 gets 256.
    return m_masks.SetCapacity(std::min(count, kMostCachedMasks));
}

bool cGlyphDataProvider::LocateGlyph(uint16_t glyph, sGlyphLocation location)
{
    // The index isn't checked here: CreateGlyphs must have made the record first.
    m_glyphs[glyph].location = location;
    return !m_file.IsDetached() || location.length == 0 || m_file.Has(location.offset, location.length);
}

cFontBytes cGlyphDataProvider::ReadGlyphData(uint16_t glyph)
{
    if (glyph >= m_glyphs.count)
        return {};
    const auto [offset, length] = m_glyphs[glyph].location;
    return length <= kLongestGlyphData ? m_file.Read(offset, length) : cFontBytes();
}

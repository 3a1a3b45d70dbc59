#pragma once

#include "base/guardchar.h"
#include "fonts/font_file.h"
#include "fonts/glyph_cache.h"
#include "fonts/glyph_outline.h"
#include "raster/matrix.h"

#include <span>

enum class eFontFormat { Type1 = 1, BareCff = 2, OpenTypeCff = 3, TrueType = 4, BuiltIn = 5 };

struct sFaceNames {
    _guardchar<char> family;
    _guardchar<char> full;
    _guardchar<char> postScript;
};

// The box around all glyphs of a face, in em.
struct sFaceBox {
    float xMin = 0;
    float yMin = 0;
    float xMax = 0;
    float yMax = 0;
};

// One face of one font file: its names, metrics, character mapping, outlines and masks. Lengths are in em. Each format
// derives from it. Loading, unloading and the setters need the provider to themselves; all else is for any thread.
class cGlyphDataProvider
{
public:
    virtual ~cGlyphDataProvider() = default;

    virtual eFontFormat GetFormat() const = 0;

    // Unless told to keep no reference, the provider reads glyphs from the file later, and the caller keeps the file
    // open. A failure leaves the provider unloaded.
    bool Load(cFileIOTarget* file, bool keepNoReference, int faceIndex);
    virtual void Unload();
    bool IsLoaded() const { return GetGlyphCount() > 0; }
    virtual int64_t GetGlyphCount() const { return m_glyphs.count; }

    // Null where the face has no such name; the family name stands in for the full name.
    const char* GetFamilyName() const;
    const char* GetFullName() const;
    const char* GetPostScriptName() const;

    virtual float GetAscent() const { return m_box.yMax; }
    // Positive below the baseline.
    virtual float GetDescent() const { return std::max(0.0f, -m_box.yMin); }
    // Negative below the baseline.
    float GetUnderlinePosition() const { return m_underlinePosition * m_fontMatrix.d; }
    float GetUnderlineThickness() const { return m_underlineThickness * m_fontMatrix.d; }

    // Whether the glyphs are CID-keyed CFF, whose subroutines are not read.
    virtual bool IsCidKeyed() const { return false; }
    // Whether large glyphs may be filled from their outlines in place of their masks.
    virtual bool SupportsOutlineFill() const { return true; }

    // 0, the missing glyph, for an unmapped code.
    virtual uint16_t MapCharToGlyph(uint16_t code) const = 0;
    // One glyph for each unit. A length of -1 means up to the terminator. False for a null text or a length of 0.
    virtual bool MapTextToGlyphs(const unsigned short* text, int64_t length, _typebuf<unsigned short>& glyphs) const;

    // Builds the outline on first use; the record then stays as it is until the face is unloaded.
    virtual const sGlyphOutline& GetGlyph(uint16_t glyph);
    virtual GlyphMaskLease GetGlyphMask(uint16_t glyph, const sGlyphOutline& outline);
    // The most that the glyph cache has held, masks and coverages, in bytes.
    int64_t GetMaskCachePeakBytes() { return m_masks.PeakBytes(); }

    // These work on the metric advance, which a glyph takes over when it is built. The setters give false for an index
    // outside the face and, in em, for glyph 0; GetCharAdvance gives -1 for both.
    virtual bool SetGlyphAdvanceUnits(uint16_t glyph, float designUnits);
    virtual bool SetGlyphAdvanceEm(uint16_t glyph, float advance);
    virtual bool SetCharAdvance(uint16_t code, float advance);
    virtual float GetCharAdvance(uint16_t code) const;
    // For every glyph that has none.
    virtual void SetDefaultAdvance(float advance);

protected:
    static constexpr float kDefaultUnitScale = 0.001f;
    static constexpr sAffineMatrix kDefaultFontMatrix{.a = kDefaultUnitScale, .d = kDefaultUnitScale};
    static constexpr float kDefaultUnderlinePosition = -100;
    static constexpr float kDefaultUnderlineThickness = 50;

    // Reads the face from m_file into the unloaded provider.
    virtual bool ReadFace(int faceIndex) = 0;
    // Sets a record's points, extents and width. Runs once for each glyph, under the provider's lock.
    virtual void BuildGlyph(sGlyphOutline& /*outline*/, uint16_t /*glyph*/) {}
    // Em per design unit, for SetGlyphAdvanceUnits.
    virtual float GetUnitScale() const { return m_fontMatrix.a; }
    // The glyph of a text's unit, for formats that map texts in another way than single codes.
    virtual uint16_t MapTextUnit(uint16_t unit) const { return MapCharToGlyph(unit); }

    static void MapSurrogatePairs(std::span<const unsigned short> text, _typebuf<unsigned short>& glyphs);

    // Makes `count` blank records and sizes the mask cache for them. False for none.
    bool CreateGlyphs(int64_t count);
    // False when a face that keeps no reference lacks the bytes; any other finds that out when it builds the glyph.
    bool LocateGlyph(uint16_t glyph, sGlyphLocation location);
    // Failed for an index outside the face.
    cFontBytes ReadGlyphData(uint16_t glyph);

    cFontFile m_file;
    sFaceNames m_names;
    sFaceBox m_box;
    // From design units to em.
    sAffineMatrix m_fontMatrix = kDefaultFontMatrix;
    // In the units of the font matrix.
    float m_underlinePosition = kDefaultUnderlinePosition;
    float m_underlineThickness = kDefaultUnderlineThickness;
    _classbuf<sGlyphOutline> m_glyphs;

private:
    cCriticalSection m_buildLock;
    cGlyphCache m_masks;
};

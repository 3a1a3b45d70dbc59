#pragma once

#include "raster/colour.h"
#include "raster/matrix.h"

#include <cstdint>
#include <memory>

class cCnvFontObject;
class cGlyphDataProvider;
class cRasterDrawTarget;
struct sGlyphOutline;

// How a run of text is painted. Of each colour only the bits that `colourKind` names are read.
struct sTextPaint {
    uint64_t colour = 0;
    // Glyphs are stroked when this differs from `colour` and the width is above 0.
    uint64_t outlineColour = 0;
    float outlineWidth = 0;
    uint64_t backgroundColour = 0;
    int colourKind = kColour32;
    bool fill = true;
    bool transparent = true;
};

// A face at a size: the text matrix maps em, y upward, to drawing units. Glyphs follow each other by their advances.
// A text is UTF-16, one glyph for each unit, and a length of -1 means up to its terminator. The `extra` matrix, where
// one is given, applies after the text matrix. A null input, or a length or count of 0, gives false.
class cCnvFont
{
public:
    // False, and no change, for a size of 0 and for an angle beyond a quarter of pi to either side.
    bool SetSize(float horizontal, float vertical);
    bool SetSlant(float radians);
    void SetUnderline(bool underline) { m_underline = underline; }
    // An italic run is as wide as the ink of its last glyph, which slants past its advance.
    void SetItalic(bool italic) { m_italic = italic; }
    const sAffineMatrix& GetTextMatrix() const { return m_matrix; }

    virtual const char* GetFamilyName() const = 0;
    virtual const char* GetFullName() const { return GetFamilyName(); }
    virtual const char* GetPostScriptName() const { return GetFamilyName(); }

    // Position i is the pen's x after glyph i.
    virtual bool GetTextPositions(const unsigned short* text, int64_t length, float* positions,
                                  const sAffineMatrix* extra = nullptr) const = 0;
    virtual bool GetGlyphPositions(const unsigned short* glyphs, int64_t count, float* positions,
                                   const sAffineMatrix* extra = nullptr) const = 0;

    // Ascent and descent are the face's, or those of a glyph or an underline that reaches further.
    virtual bool GetTextExtents(const unsigned short* text, int64_t length, float& width, float& ascent, float& descent,
                                const sAffineMatrix* extra = nullptr) const = 0;
    virtual bool GetGlyphExtents(const unsigned short* glyphs, int64_t count, float& width, float& ascent,
                                 float& descent, const sAffineMatrix* extra = nullptr) const = 0;

    // The pen starts on the baseline at (x, y), which `extra` maps too. Rows that run downward need a mirroring matrix.
    virtual bool DrawTextRun(cRasterDrawTarget* target, const unsigned short* text, int64_t length, float x, float y,
                             const sTextPaint& paint, const sAffineMatrix* extra = nullptr) const = 0;
    virtual bool DrawGlyphRun(cRasterDrawTarget* target, const unsigned short* glyphs, int64_t count, float x, float y,
                              const sTextPaint& paint, const sAffineMatrix* extra = nullptr) const = 0;

protected:
    ~cCnvFont() = default;

    sAffineMatrix m_matrix;
    bool m_underline = false;
    bool m_italic = false;
    float m_slant = 0;
};

// The canvas font that wraps a font object, as the font object sees it.
class cCnvFontObjectAdaptor
{
public:
    virtual cCnvFontObject* GetCnvFontObject() = 0;
    virtual ~cCnvFontObjectAdaptor() = default;
};

// A font that draws with the glyphs of a provider, which outlives it. Any thread may measure and draw with it.
class cCnvFontObject final : public cCnvFont
{
public:
    explicit cCnvFontObject(cGlyphDataProvider& provider) : m_provider(provider) {}

    cGlyphDataProvider& GetProvider() const { return m_provider; }

    const char* GetFamilyName() const override;
    const char* GetFullName() const override;
    const char* GetPostScriptName() const override;

    bool GetTextPositions(const unsigned short* text, int64_t length, float* positions,
                          const sAffineMatrix* extra = nullptr) const override;
    bool GetGlyphPositions(const unsigned short* glyphs, int64_t count, float* positions,
                           const sAffineMatrix* extra = nullptr) const override;
    bool GetTextExtents(const unsigned short* text, int64_t length, float& width, float& ascent, float& descent,
                        const sAffineMatrix* extra = nullptr) const override;
    bool GetGlyphExtents(const unsigned short* glyphs, int64_t count, float& width, float& ascent, float& descent,
                         const sAffineMatrix* extra = nullptr) const override;
    bool DrawTextRun(cRasterDrawTarget* target, const unsigned short* text, int64_t length, float x, float y,
                     const sTextPaint& paint, const sAffineMatrix* extra = nullptr) const override;
    bool DrawGlyphRun(cRasterDrawTarget* target, const unsigned short* glyphs, int64_t count, float x, float y,
                      const sTextPaint& paint, const sAffineMatrix* extra = nullptr) const override;

    // Null until the window layer attaches one.
    std::unique_ptr<cCnvFontObjectAdaptor> wrapper;

private:
    float SlantedRight(const sGlyphOutline& outline) const;

    cGlyphDataProvider& m_provider;
};

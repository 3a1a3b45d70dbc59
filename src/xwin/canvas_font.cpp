/*
 * Connects canvas fonts to the font engine. Create turns a requested character width and height
 * into em sizes and asks the registry for an engine font, which the wrapper merely points to.
 * Measuring and rendering both go through MeasureLine, so a line is drawn from the same composed
 * units that gave its size. Character positions are taken from the text as passed in instead.
 */
#include "xwin/canvas_font.h"

#include "base/text/compose.h"
#include "base/text/text_functions.h"
#include "fonts/font_registry.h"
#include "raster/draw_target.h"
#include "raster/picture.h"
#include "xwin/face_search.h"
#include "xwin/ui_fonts.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The whole pixels that a length covers. Lets a twentieth of a pixel go.
int RoundUp(float value)
{
    // 10.04 gives 10 and 10.2 gives 11; a negative value is cut towards zero.
    return static_cast<int>(value < 0 ? value : value + 0.95);
}

// A line as it is shown: composed and measured.
struct sMeasuredLine {
    std::vector<unsigned short> units;
    float width = 0;
    float ascent = 0;
    float descent = 0;

    sSize PixelSize() const
    {
        // Ascent and descent are rounded separately, so 11.3 and 3.2 make 12 + 4 + 2 = 18 rows.
        constexpr int kLeading = 2;
        return {RoundUp(width), RoundUp(ascent) + RoundUp(descent) + kLeading};
    }
};

std::optional<sMeasuredLine> MeasureLine(const cCnvFontObject* font, const unsigned short* text, int length)
{
    // A null text counts as empty, and both end without a line, which callers report as failure.
    const int64_t count = text ? TextLength(text, length) : 0;
    if (!font || count <= 0)
        return std::nullopt;
    sMeasuredLine line;
    line.units.resize(count);
    // The buffer starts with room for every unit of the text and then shrinks to the count that
    // ComposeWide returns, as composing can merge units.
    line.units.resize(ComposeWide(text, count, line.units.data(), count));
    if (!font->GetTextExtents(line.units.data(), line.units.size(), line.width, line.ascent, line.descent))
        return std::nullopt;
    return line;
}

bool IsFace(const char* face, const char* name)
{
    return CompareNoCase(face, name) == 0;
}

// How many average character widths make an em.
float WidthsPerEm(const char* face)
{
    if (IsFace(face, "courier new") || IsFace(face, kDejaVuMonoFace) || IsFace(face, kDroidMonoFace))
        return 1.8f;
    return IsFace(face, kDejaVuFace) ? 2.35f : 2.6f;
}

// Evens out faces that look larger or smaller than others of their size.
float SizeCorrection(const char* face, bool bold)
{
    if (IsFace(face, kBuiltInFaceName))
        return bold ? 0.915f : 0.96f;
    return IsFace(face, kDroidFallbackFace) ? 1.07f : 1;
}

} // namespace

void FaceSizeFactors(float& horizontal, float& vertical, const char* face, bool bold)
{
    constexpr float kEmPerHeight = 0.9f;
    const float correction = SizeCorrection(face, bold);
    // Only the width depends on the face's proportions, while the correction scales both sizes
    // alike. Width 10 and height 20 in Courier New, with a correction of 1, become 10 * 0.9 * 1.8
    // = 16.2 and 20 * 0.9 = 18.
    horizontal = horizontal * kEmPerHeight * WidthsPerEm(face) * correction;
    vertical = vertical * kEmPerHeight * correction;
}

bool cCnvWIFontObject::Create(int charWidth, int height, const char* face, bool bold, bool underline, bool italic)
{
    constexpr float kBoldNarrowing = 0.9f;
    // Bold narrows the width alone: a request for 10 goes on as 9, with the height unchanged.
    float horizontal = static_cast<float>(charWidth) * (bold ? kBoldNarrowing : 1);
    float vertical = static_cast<float>(height);
    FaceSizeFactors(horizontal, vertical, face, bold);
    // A failed call also drops the font of an earlier one, after which measuring fails with a zero
    // size.
    m_engineFont = cFontRegistry::Global().GetFontObject(face, bold, italic, underline, horizontal, vertical);
    return m_engineFont != nullptr;
}

bool cCnvWIFontObject::MeasureTextW(const unsigned short* text, int length, sSize& out) const
{
    const auto line = MeasureLine(m_engineFont, text, length);
    out = line ? line->PixelSize() : sSize{};
    return line.has_value();
}

std::unique_ptr<cCnvWIFontObject> CreateCanvasFontObject()
{
    // The UI faces are chosen before Create can look one up in the registry.
    ChooseUIFaces();
    return std::make_unique<cCnvWIFontObject>();
}

cCnvWIFontObject* AttachCanvasFont(int charWidth, int height, const char* face, bool bold, bool underline, bool italic)
{
    auto font = CreateCanvasFontObject();
    if (!font->Create(charWidth, height, face, bold, underline, italic))
        return nullptr;
    auto& wrapper = font->GetCnvFontObject()->wrapper;
    // An engine font keeps one wrapper. If that is already a canvas font, it is returned and the
    // new one is discarded, so pointers given out earlier stay valid; a wrapper of another type is
    // replaced.
    if (!dynamic_cast<cCnvWIFontObject*>(wrapper.get()))
        wrapper = std::move(font);
    return static_cast<cCnvWIFontObject*>(wrapper.get());
}

bool RenderTextToPicture(const cFontObject& font, cPicture& picture, sColour textColour, sColour background,
                         const unsigned short* text, int length, bool upsideDown)
{
    cCnvFontObject* const engineFont = font.GetCnvFontObject();
    const auto line = MeasureLine(engineFont, text, length);
    if (!line)
        return false;
    const sSize size = line->PixelSize();
    if (picture.IsEmpty() && !picture.CreateFilled(PicturePixelOf(background), size.width, size.height))
        return false;

    constexpr float kPenX = 0.5f;
    // Both forms set the baseline from the picture's bottom edge, even when the picture is taller
    // than the text. Upright, row 0 is the bottom and the pen sits just above the descent. Upside
    // down, the flip negates y: with height 20 and descent 4, -16 becomes row 16 from the top.
    const float penY = upsideDown ? line->descent - static_cast<float>(picture.GetHeight()) : line->descent + 1;
    const sAffineMatrix flip{1, 0, 0, upsideDown ? -1.0f : 1.0f, 0, 0};
    cRasterDrawTarget32 target(picture.GetPixels(), picture.GetWidth(), picture.GetHeight());
    return engineFont->DrawTextRun(&target, line->units.data(), line->units.size(), kPenX, penY,
                                   {.colour = PicturePixelOf(textColour)}, &flip);
}

bool GetFontCharPositions(const cFontObject& font, const unsigned short* text, int length, int* out)
{
    const int64_t count = text ? TextLength(text, length) : 0;
    cCnvFontObject* const engineFont = font.GetCnvFontObject();
    if (!engineFont || !out || count <= 0)
        return false;
    std::vector<float> positions(count);
    // The text is not composed here, because `out` needs one entry for each unit that the caller
    // passed.
    if (!engineFont->GetTextPositions(text, count, positions.data()))
        return false;
    // Rounded as widths are, so that each is where the text up to it ends when it is drawn.
    std::ranges::transform(positions, out, RoundUp);
    return true;
}

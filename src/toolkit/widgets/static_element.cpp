#include "toolkit/widgets/static_element.h"

#include "base/text/numbers.h"
#include "toolkit/theme.h"
#include "toolkit/widgets/clip_scope.h"
#include "toolkit/widgets/setting.h"

namespace {

constexpr double kDefaultLineFactor = 1.2;
constexpr int kMargin = 3;
constexpr int kFrameWidth = 1;
constexpr int kGapAfterPicture = 5;
constexpr int kRoomAroundPicture = 4; // above and below together
constexpr int kNumberTextSize = 60;

// The text colour of a disabled label: halfway to a light grey.
sColour Lightened(sColour colour)
{
    const auto lighten = [](int channel) { return static_cast<uint8_t>((channel + 196) / 2); };
    return MakeColour(lighten(RedOf(colour)), lighten(GreenOf(colour)), lighten(BlueOf(colour)));
}

} // namespace

void cStaticElement::InitStyle()
{
    cChildElement::InitStyle();
    m_padding = 0;
    m_font = GetDefaultFont();
    m_picture = nullptr;
    m_lineFactor = kDefaultLineFactor;
    m_colours = {ThemeColour(kColourText), ThemeColour(kColourBackground), ThemeColour(kColourStaticFrame)};
    m_style = eStaticStyle::Boxed;
    SetAlignment(eTextAlign::Left, false);
}

void cStaticElement::SetText(const char* text, eTextAlign align, bool redraw)
{
    {
        const cSafeCriticalSectionAccess access(&m_captionLock);
        m_alignment = align;
        m_caption = text;
    }
    if (redraw)
        Invalidate();
}

void cStaticElement::SetNumber(int64_t value, bool hexadecimal, char separator)
{
    char text[kNumberTextSize] = {};
    FormatInt64(value, text, sizeof text, hexadecimal, separator);
    SetCaption(text, -1, true);
}

void cStaticElement::SetAlignment(eTextAlign align, bool redraw)
{
    const cSafeCriticalSectionAccess access(&m_captionLock);
    if (ChangeSetting(m_alignment, align) && redraw)
        Invalidate();
}

void cStaticElement::SetCaption(const char* text, int length, bool redraw)
{
    const cSafeCriticalSectionAccess access(&m_captionLock);
    cChildElement::SetCaption(text, length, redraw);
}

void cStaticElement::CopyCaption(char* buffer, int size)
{
    const cSafeCriticalSectionAccess access(&m_captionLock);
    cChildElement::CopyCaption(buffer, size);
}

void cStaticElement::ClearCaption()
{
    const cSafeCriticalSectionAccess access(&m_captionLock);
    cChildElement::ClearCaption();
}

void cStaticElement::SetFont(cFontObject* font)
{
    if (ChangeSetting(m_font, font ? font : GetDefaultFont()))
        Invalidate();
}

void cStaticElement::SetTextColour(sColour colour)
{
    SetColours(colour, m_colours.background, m_colours.frame);
}

void cStaticElement::SetBackgroundColour(sColour colour)
{
    SetColours(m_colours.text, colour, m_colours.frame);
}

void cStaticElement::SetFrameColour(sColour colour)
{
    SetColours(m_colours.text, m_colours.background, colour);
}

void cStaticElement::SetColours(sColour text, sColour background, sColour frame)
{
    if (ChangeSetting(m_colours, {text, background, frame}))
        Invalidate();
}

void cStaticElement::SetStyle(eStaticStyle style)
{
    if (ChangeSetting(m_style, style))
        Invalidate();
}

void cStaticElement::SetPadding(int pixels)
{
    if (ChangeSetting(m_padding, pixels))
        Invalidate();
}

void cStaticElement::SetLineSpacing(double extra)
{
    if (extra >= 0 && ChangeSetting(m_lineFactor, 1 + extra) && m_style == eStaticStyle::MultiLine)
        Invalidate();
}

void cStaticElement::SetPicture(cPicture* picture, bool redraw)
{
    if (ChangeSetting(m_picture, picture) && redraw)
        Invalidate();
}

int cStaticElement::TextStart() const
{
    return kMargin + GetTextIndent() + (m_picture ? m_picture->GetWidth() + kGapAfterPicture : 0);
}

bool cStaticElement::GetPreferredSize(sSize& out)
{
    out = {};
    sSize size{TextStart() + m_padding + kMargin, m_picture ? m_picture->GetHeight() + kRoomAroundPicture : 0};
    const cSafeCriticalSectionAccess access(&m_captionLock);
    if (!m_caption.IsEmpty()) {
        sSize text;
        if (!MeasureText(m_caption.text, text, m_font))
            return false;
        size.width += text.width;
        const int edge = m_style == eStaticStyle::MultiLine ? kMargin : kFrameWidth;
        size.height = std::max(size.height, text.height + 2 * edge);
    }
    out = size;
    return true;
}

void cStaticElement::OnPaint(cCanvas& canvas)
{
    sStaticColours colours = m_colours;
    if (!IsEnabled()) {
        GetDisabledColours(colours.background);
        colours.text = Lightened(colours.text);
    }
    if (!IsTransparent())
        canvas.FillRect({0, 0, GetWidth(), GetHeight()}, colours.background, colours.frame);

    canvas.SelectFont(m_font);
    canvas.SetTextColours(colours.text, colours.background);
    const int start = PaintCaption(canvas, TextStart());
    if (m_picture) {
        const sPoint at{start - m_picture->GetWidth() - kGapAfterPicture,
                        (GetHeight() - m_picture->GetHeight() + 1) / 2};
        canvas.DrawPictureBlended(at, m_picture);
    }
}

int cStaticElement::PaintCaption(cCanvas& canvas, int start)
{
    const cSafeCriticalSectionAccess access(&m_captionLock);
    if (m_caption.IsEmpty())
        return start;
    switch (m_style) {
    case eStaticStyle::Boxed:
        return PaintBoxed(canvas, start);
    case eStaticStyle::Clipped:
        return PaintClipped(canvas, start);
    case eStaticStyle::MultiLine:
        return PaintMultiLine(canvas, start);
    }
    return start;
}

int cStaticElement::PaintBoxed(cCanvas& canvas, int start) const
{
    const int left = start + m_padding;
    const int textX =
        canvas.DrawTextInRect(left, kFrameWidth, GetWidth() - left - 2 * kFrameWidth, GetHeight() - 2 * kFrameWidth,
                              m_alignment, IsTransparent(), 0, 0, m_caption.text);
    return textX < 0 ? start : textX - m_padding;
}

int cStaticElement::PaintClipped(cCanvas& canvas, int start) const
{
    const int room = GetWidth() - start - kMargin;
    const cClipScope clip(canvas, {start, kFrameWidth, room, GetHeight() - 2 * kFrameWidth});
    sSize text;
    canvas.MeasureText(m_caption.text, -1, text);

    int padding = 0;
    if (const int spare = room - text.width; spare > 0) {
        const bool right = m_alignment == eTextAlign::Right;
        start += right ? spare : m_alignment == eTextAlign::Centre ? spare / 2 : 0;
        padding = right ? -m_padding : m_padding;
    }
    canvas.DrawText(start + padding, (GetHeight() - text.height) / 2, IsTransparent(), m_caption.text, -1);
    return start;
}

int cStaticElement::PaintMultiLine(cCanvas& canvas, int start) const
{
    const int left = start + m_padding;
    if (GetHeight() > 2 * kMargin && GetWidth() > start + kMargin)
        canvas.DrawTextEx(left, kMargin, GetWidth() - kMargin - left, GetHeight() - 2 * kMargin, m_alignment,
                          m_lineFactor, m_caption.text, nullptr, IsTransparent());
    return start;
}

#include "controls/properties/display_area.h"

#include "toolkit/theme.h"
#include "toolkit/widgets/clip_scope.h"

#include <climits>

namespace {

constexpr int kMargin = 5;
// Both margins and the scroll bar, so that the text does not wrap anew when that appears.
constexpr int kRoomBesideText = 25;

} // namespace

void cPropDispAreaChild::InitStyle()
{
    cScrollableElement::InitStyle();
    SetColours(ThemeColour(kColourPropertyAreaFrame), ThemeColour(kColourPropertyArea), ThemeColour(kColourText));
    SetFonts(nullptr, nullptr);
    m_titleGap = 0;
}

void cPropDispAreaChild::SetTextsN(const char* title, int titleLength, const char* description, int descriptionLength)
{
    m_title.AssignN(title, std::max(titleLength, -1));
    m_description.AssignN(description, std::max(descriptionLength, -1));
    Invalidate();
}

void cPropDispAreaChild::SetTitleGap(int gap)
{
    if (gap >= 0)
        m_titleGap = gap;
}

void cPropDispAreaChild::SetColours(sColour frame, sColour background, sColour text)
{
    m_frameColour = frame;
    m_fillColour = background;
    m_textColour = text;
    Invalidate();
}

void cPropDispAreaChild::SetFonts(cFontObject* title, cFontObject* description)
{
    m_titleFont = title;
    m_descriptionFont = description;
}

void cPropDispAreaChild::PaintContent(cCanvas& canvas)
{
    if (!IsTransparent())
        canvas.FillRect({0, 0, GetWidth(), GetHeight()}, m_fillColour, m_frameColour);
    if (const int needed = PaintTexts(canvas); needed != GetContentHeight())
        PostAction(std::make_unique<cPropDispResizeAction>(needed));
}

int cPropDispAreaChild::PaintTexts(cCanvas& canvas)
{
    const sRect client = GetClientRect();
    const cClipScope inside(
        canvas, {m_borderWidth, m_borderWidth, client.width - 2 * m_borderWidth, client.height - 2 * m_borderWidth});
    canvas.SetTextColours(m_textColour, m_fillColour);

    int y = kMargin;
    const auto draw = [&](const char* text, cFontObject* font, eTextAlign align) {
        sSize size;
        canvas.SelectFont(font);
        // Opaque lines would cut into each other in the faces that are set tightly.
        canvas.DrawTextEx(kMargin, y - GetScrollY(), GetWidth() - kRoomBesideText, INT_MAX, align, 0, text, &size,
                          true);
        y += size.height;
    };
    if (!m_title.IsNull()) {
        draw(m_title.text, m_titleFont ? m_titleFont : GetDefaultBoldFont(), eTextAlign::Left);
        y += m_titleGap;
    }
    if (!m_description.IsNull())
        draw(m_description.text, m_descriptionFont ? m_descriptionFont : GetDefaultFont(), eTextAlign::Justified);
    return y + kMargin;
}

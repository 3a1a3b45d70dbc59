/*
 * Draws a sentence whose package name is shortened to suit the element's present size. SetSentence
 * keeps format and name apart, because OnPaint fits them together anew each time.
 */
#include "app/look/package_heading.h"

#include "app/language/app_language.h"
#include "app/look/name_fitting.h"
#include "app/look/package_style.h"
#include "app/look/painting.h"

namespace {

constexpr int kSideMargin = 3;
constexpr int kFrameWidth = 1;
// Two lines of the title font take twice its line height: the glyphs leave a row free above and below.
constexpr double kLineFactor = 1;

} // namespace

sSize cPackageHeading::TextBox(sSize element)
{
    // An element of 300 by 48 leaves a box of 294 by 46.
    return {element.width - 2 * kSideMargin, element.height - 2 * kFrameWidth};
}

void cPackageHeading::SetSentence(const char* format, const char* name, bool redraw)
{
    m_format = format;
    m_name = name;
    // The base element gets the sentence uncut; shortening happens only in painting.
    SetText(FormatText(format, name).Text(), eTextAlign::Left, redraw);
}

void cPackageHeading::InitStyle()
{
    cStaticElement::InitStyle();
    StylePackageLabel(*this);
    // Set after the shared label style, so that the title font is the one that stays.
    SetFont(GetTitleFont());
    SetStyle(eStaticStyle::MultiLine);
}

void cPackageHeading::OnPaint(cCanvas& canvas)
{
    const sStaticColours& colours = GetColours();
    canvas.FillRect({0, 0, GetWidth(), GetHeight()}, colours.background, colours.frame);
    // Has to come before the fitting, which measures in the canvas's current font.
    if (!SelectTextStyle(canvas, m_font, colours.text, colours.background))
        return;
    const sSize box = TextBox({GetWidth(), GetHeight()});
    const _guardchar<char> text = FitNameInSentence(canvas, box, kLineFactor, m_format.Text(), m_name.Text());
    canvas.DrawTextEx(kSideMargin, kFrameWidth, box.width, box.height, eTextAlign::Left, kLineFactor, text.Text(),
                      nullptr, false);
}

/*
 * Paints the push button and the tab from their state at the moment of painting: pressed, hovered,
 * disabled, focused or locked. The push button mixes its face towards a highlight colour, while
 * the tab keeps a white face and changes the colour of its caption. InitStyle supplies the colours
 * and the font that painting and measuring rely on.
 */
#include "app/look/buttons.h"

#include "app/look/colours.h"
#include "app/look/fonts.h"
#include "app/look/painting.h"

namespace {

constexpr sColour kButtonFrame = 0xA79997;

// The share of the second colour in a mixture, out of 255.
constexpr int kHoverLight = 96;
constexpr int kPressLight = 192;
constexpr int kDisabledInk = 127;
// The focus frame lies this far inside each edge: a button of 100 by 26 gets one of 96 by 22.
constexpr int kFocusInset = 2;

constexpr int kTabMargin = 19;
constexpr int kTabMinHeight = 24;
constexpr int kTabBarHeight = 3;
// The bar takes rows 0 to 2 and the rule row 3, so the caption's area starts at row 4.
constexpr int kTabFaceTop = kTabBarHeight + 1;
constexpr sColour kTabRule = 0xEBEBEB;
constexpr sColour kTabSelected = 0x5C5CDA;
constexpr sColour kTabHovered = 0xA29389;
constexpr sColour kTabResting = 0x9A8A7E;

// A share of 0 gives a, 255 gives b. Each product is rounded down by itself: from 231 towards 255,
// a share of 96 gives 144 + 96 = 240, and 192 gives 57 + 192 = 249.
sColour Mix(sColour a, sColour b, int share)
{
    const auto mix = [&](auto channel) { return channel(a) * (255 - share) / 255 + channel(b) * share / 255; };
    return MakeColour(mix(RedOf), mix(GreenOf), mix(BlueOf));
}

} // namespace

void cWZIButton::SetColours(sColour text, sColour face, sColour frame, sColour highlight)
{
    m_text = text;
    m_face = face;
    m_frame = frame;
    m_highlight = highlight;
}

void cWZIButton::InitStyle()
{
    cGenButtonChild::InitStyle();
    SetColours(kFormText, kFormGrey, kButtonFrame, kWhite);
}

void cWZIButton::OnPaint(cCanvas& canvas)
{
    sColour face = m_face;
    // Pressing outranks hovering. A disabled button takes the hover face whatever the pointer
    // does.
    if (IsEnabled() && IsPressed())
        face = Mix(m_face, m_highlight, kPressLight);
    else if (!IsEnabled() || IsHovered())
        face = Mix(m_face, m_highlight, kHoverLight);

    canvas.FillRect(GetClientRect(), face, m_frame);
    // Return and space press the focused button, so the focus must show.
    if (HasFocus() && IsEnabled())
        canvas.FillRect({kFocusInset, kFocusInset, GetWidth() - 2 * kFocusInset, GetHeight() - 2 * kFocusInset}, face,
                        m_text);
    // Needs the final face, which serves as the text's background.
    if (SelectTextStyle(canvas, GetBoldFont(), IsEnabled() ? m_text : Mix(m_face, m_text, kDisabledInk), face))
        DrawCentredText(canvas, GetClientRect(), GetCaption());
}

int cWZISelButton::GetPreferredWidth()
{
    return MeasureSelButtonWidth(this, GetCaption(), m_font);
}

void cWZISelButton::InitStyle()
{
    cGenButtonChild::InitStyle();
    // The small font steps in when the large one cannot be had.
    m_font = GetLargeFont() ? GetLargeFont() : GetSmallFont();
}

sColour cWZISelButton::StateColour() const
{
    // Tested first, so the selected tab keeps its colour under the pointer.
    if (IsLocked())
        return kTabSelected;
    return IsHovered() || IsPressed() ? kTabHovered : kTabResting;
}

void cWZISelButton::OnPaint(cCanvas& canvas)
{
    const int room = GetWidth() - 2 * kTabMargin;
    // Too small for margins, bar and caption: nothing is painted at all.
    if (room < 0 || GetHeight() < kTabMinHeight)
        return;
    FillCanvas(canvas, kWhite);
    canvas.FillRect({0, kTabBarHeight, GetWidth(), 1}, kTabRule, kTabRule);

    const sColour colour = StateColour();
    sSize text;
    if (!GetCaption() || !SelectTextStyle(canvas, m_font, colour, kWhite) ||
        !canvas.MeasureText(GetCaption(), -1, text))
        return;
    // The bar starts at the margin and the caption is centred, so they line up at the preferred
    // width: a caption of 60 gives a tab of 98, and (98 - 60) / 2 = 19.
    if (IsLocked())
        canvas.FillRect({kTabMargin, 0, std::min(text.width, room), kTabBarHeight}, colour, colour);
    // Centred below the rule: at height 34, a text 16 high starts at 4 + (30 - 16) / 2 = 11.
    const int y = kTabFaceTop + (GetHeight() - kTabFaceTop - text.height) / 2;
    if (text.width > room)
        canvas.DrawTextInRect(kTabMargin, y, room, text.height, eTextAlign::Left, false, 0, 0, GetCaption());
    else
        canvas.DrawText((GetWidth() - text.width) / 2, y, false, GetCaption(), -1);
}

void cWZISelButton::OnPointerMove(int, int)
{
    SetCursorShape(IsLocked() ? kCursorArrow : kCursorHand);
}

int MeasureSelButtonWidth(const cChildElement* element, const char* text, const cFontObject* font)
{
    sSize size;
    return element && text && font && element->MeasureText(text, size, font) ? size.width + 2 * kTabMargin : 0;
}

/*
 * Builds, paints and ends the column of buttons that makes up a popup menu. InitStyle measures the
 * items, BuildEntries lays out a button for each shown one from top to bottom, and StyleButton
 * gives it the style's looks. A click on a button reaches OnAction and ends the modal run with the
 * entry's id, while Escape, a press outside and a lost focus end it with kPopupDismissed. Painting
 * captures the pointer, and SetCaptureChild lends it to a child in between.
 */
#include "controls/popup/popup_master.h"

#include "xwin/canvas.h"

namespace {

constexpr int kRowPadding = 7;
constexpr int kSeparatorMargin = 5;
constexpr int kHorizontalStep = 5;

sPopupStyle WithThemeColours(sPopupStyle style)
{
    sPopupStyle defaults;
    InitPopupStyle(defaults);
    // Only these three colours fall back to the theme. An unset highlight colour stays kNoColour,
    // by which StyleButton knows to leave the button's own.
    for (const auto colour : {&sPopupStyle::background, &sPopupStyle::textColour, &sPopupStyle::frameColour})
        if (style.*colour == kNoColour)
            style.*colour = defaults.*colour;
    return style;
}

sColour SeparatorColour(sColour background, sColour text)
{
    // The weights 155 and 100 favour the background: a channel of 255 there and 0 in the text
    // gives 155.
    const auto mix = [&](auto channel) { return channel(background) * 155 / 255 + channel(text) * 100 / 255; };
    return MakeColour(mix(RedOf), mix(GreenOf), mix(BlueOf));
}

} // namespace

void cPopupMaster::cPopupSplitter::OnPaint(cCanvas& canvas)
{
    const sColour background = GetBackgroundColour();
    canvas.FillRect({0, 0, GetWidth(), GetHeight()}, background, background);
    if (GetHeight() >= kSeparatorHeight && GetWidth() > 2 * kSeparatorMargin)
        canvas.FillRect({kSeparatorMargin, 0, GetWidth() - 2 * kSeparatorMargin, GetHeight()}, lineColour, background);
}

cPopupMaster::sHighlight::sHighlight(eButtonState buttonState, sColour background, sColour text)
    : state(buttonState), textColour(text)
{
    if (background != kNoColour)
        face.CreateFilled(PicturePixelOf(background), 1, 1);
}

cPopupMaster::cPopupMaster(const cTextItems& items, const sPopupStyle& style)
    : m_items(items),
      m_style(WithThemeColours(style)), m_highlights{
                                            {{kButtonHovered, style.hoverBackground, style.hoverTextColour},
                                             {kButtonPressed, style.pressedBackground, style.pressedTextColour},
                                             {kButtonFocused, style.focusedBackground, style.focusedTextColour}}}
{}

cPicture* cPopupMaster::PictureOf(const sTextItem& item, const cPictureMap* pictures)
{
    return pictures && item.pictureId >= 0 ? pictures->GetPicture(item.pictureId) : nullptr;
}

int cPopupMaster::RowHeight(cChildElement& element, const sTextItem& item, const cPicture* picture,
                            const cFontObject* font)
{
    // Tested before the fixed height, so an item with neither text nor picture stays hidden even
    // if it sets one.
    if (item.text.IsEmpty() && !picture)
        return 0;
    if (item.height >= 1)
        return item.height;
    sSize text;
    element.MeasureText(item.text.Text(), text, font);
    // A text 13 high beside a picture 16 high makes a row of 23.
    return std::max(text.height, picture ? picture->GetHeight() : 0) + kRowPadding;
}

void cPopupMaster::InitStyle()
{
    m_buttons.Clear();
    m_separators.clear();
    cScrollableElement::InitStyle();
    cFontObject* const font = m_style.font ? m_style.font : GetDefaultFont();
    sSize content;
    if (!MeasurePopupItems(this, m_items, m_style.pictures, content, font))
        return;
    SetContentHeight(content.height);
    // The measured width includes the frame, which the buttons must leave free: 120 without a
    // scroll bar gives buttons 118 wide.
    BuildEntries(std::max(content.width, GetWidth()) - GetVScrollWidth() - 2 * kFrameWidth, font);

    // The average row height serves as the scroll step, at least 1 because the page step divides
    // by it: three rows in 69 pixels give 23, and a height of 100 then pages by 92.
    const int line = std::max(content.height / std::max(static_cast<int>(m_buttons.Count()), 1), 1);
    SetLineSteps(kHorizontalStep, line);
    SetPageSteps(kHorizontalStep, GetHeight() / line * line);
    if (cButtonChild* const current = m_buttons.Find(m_style.currentId))
        current->Focus();
}

void cPopupMaster::BuildEntries(int width, cFontObject* font)
{
    int y = kFrameWidth;
    for (const auto& [id, item] : m_items) {
        const int height = RowHeight(*this, item, PictureOf(item, m_style.pictures), font);
        // A hidden entry takes its separator with it, as in MeasurePopupItems, so the measured and
        // the built heights agree.
        if (height == 0)
            continue;
        if (item.separator) {
            AddSeparator(y, width);
            y += kSeparatorHeight;
        }
        cButtonChild& button = m_buttons[id];
        AttachChild(&button, kFrameWidth, y, width, height);
        StyleButton(button, item, font);
        y += height;
    }
}

void cPopupMaster::AddSeparator(int y, int width)
{
    // A list never moves its elements, so the address given to AttachChild stays valid as more are
    // added.
    cPopupSplitter& separator = m_separators.emplace_back();
    AttachChild(&separator, kFrameWidth, y, width, kSeparatorHeight);
    separator.SetBackgroundColour(m_style.background);
    separator.lineColour = SeparatorColour(m_style.background, m_style.textColour);
}

void cPopupMaster::StyleButton(cButtonChild& button, const sTextItem& item, cFontObject* font)
{
    button.SetTransparent(true);
    button.SetText(item.text.text);
    button.SetFont(font);
    button.SetHint(item.hint.IsEmpty() ? nullptr : item.hint.text);
    button.StatePictureSlot(kButtonNormal).Borrow(PictureOf(item, m_style.pictures));
    button.SetFrameStyle(eButtonFrame::None, false);
    button.SetFrameColour(m_style.background, false);
    button.SetTextColour(m_style.textColour, false);
    // The buttons get pointers into m_highlights, which is declared before m_buttons and therefore
    // destroyed after them.
    for (sHighlight& highlight : m_highlights) {
        if (!highlight.face.IsEmpty())
            button.SetStateImage(highlight.state, &highlight.face);
        if (highlight.textColour != kNoColour)
            button.SetStateTextColour(highlight.state, highlight.textColour, false);
    }
}

void cPopupMaster::PaintContent(cCanvas& canvas)
{
    canvas.FillRect({0, 0, GetWidth(), GetHeight()}, m_style.background, m_style.frameColour);
    // A window can take the pointer only once it is on the screen. A dragged scroll bar must keep it.
    if (!m_childHoldsPointer)
        CapturePointer(true);
}

bool cPopupMaster::OnPaintBackground(cCanvas& canvas, const sRect& /*area*/)
{
    canvas.FillRect({0, 0, canvas.GetWidth(), canvas.GetHeight()}, m_style.background, m_style.background);
    return true;
}

// Repaints only when a child that held the pointer gives it up; a null child counts as none.
bool cPopupMaster::SetCaptureChild(cChildElement* child, bool on)
{
    // The next paint takes the pointer back.
    if (std::exchange(m_childHoldsPointer, child && on) && !on)
        Invalidate();
    return cScrollableElement::SetCaptureChild(child, on);
}

// The arrows move the highlight. Tab belongs to the window below, so it must not move the highlight either.
bool cPopupMaster::KeyDown(int key, bool shift, bool ctrl, bool alt)
{
    if (key == kKeyTab)
        return true;
    if (key != kKeyEscape)
        return cScrollableElement::KeyDown(key, shift, ctrl, alt);
    End(kPopupDismissed);
    return true;
}

// While the pointer is captured, presses beside the menu arrive here too, with coordinates outside
// its area, such as x = -5.
void cPopupMaster::OnPointerButton(int x, int y, int /*button*/, bool pressed, bool /*ctrl*/, bool /*shift*/)
{
    if (pressed && (x < 0 || y < 0 || x > GetWidth() || y > GetHeight()))
        End(kPopupDismissed);
}

void cPopupMaster::OnFocusLost(bool /*ctrl*/, bool /*shift*/)
{
    // A press on the scroll bar leaves the focus here, and the entry that is pressed next takes it over.
    if (!GetFocusChild())
        End(kPopupDismissed);
}

bool cPopupMaster::OnAction(cChildElement* sender, cChildAction* action)
{
    // The clicked entry is found by its button's address, and its key becomes the menu's result.
    if (action->code == kActionPlain)
        for (const auto& [id, button] : m_buttons)
            if (&button == sender) {
                End(id);
                return true;
            }
    return cScrollableElement::OnAction(sender, action);
}

void cPopupMaster::End(int result)
{
    ReleasePointer();
    EndModal(result);
}

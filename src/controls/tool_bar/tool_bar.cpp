// The tool bar's buttons, settings and events.
#include "controls/tool_bar/tool_bar.h"

#include "toolkit/theme.h"
#include "xwin/canvas.h"

namespace {

constexpr int kLeastPopupMaxHeight = 17;
constexpr int kRoomForScrollBar = 16;
constexpr double kMenuWidthFactor = 1.1;

} // namespace

void cToolBarChild::InitStyle()
{
    cChildElement::InitStyle();
    AttachChild(&m_chevron, 0, 0, 1, 1);
    m_chevron.SetTransparent(IsTransparent());
    m_chevron.SetFocusable(false);
    m_chevron.SetFrameStyle(eButtonFrame::Single, false);
    m_chevron.Hide(true);
    m_chevron.StatePictureSlot(kButtonNormal).Borrow(ThemeImage(kImageOverflow));

    m_settings = {};
    m_settings.bar = ThemeColour(kColourBackground);
    m_settings.frame = ThemeColour(kColourControlFrame);
    m_settings.text = ThemeColour(kColourText);
    m_settings.buttonsFocusable = CanTakeFocus();
}

std::optional<int> cToolBarChild::ClickedButton(const cChildElement* sender, const cChildAction* action) const
{
    if (sender != this || action->code != kActionButton)
        return std::nullopt;
    return static_cast<const cTbButtonAction*>(action)->id;
}

// Null when CreateButton has none.
cToolBarChild::sButton* cToolBarChild::AddButton(int id)
{
    std::unique_ptr<cButtonChild> element = CreateButton();
    if (!element)
        return nullptr;
    AttachChild(element.get(), 0, 0, 1, 1, kFixedBoth);
    element->SetTransparent(IsTransparent());
    sButton& button = m_buttons[id];
    button.element = std::move(element);
    return &button;
}

bool cToolBarChild::SetButton(int id, const char* text, int pictureId)
{
    if (!text && pictureId < 0)
        return RemoveButton(id);
    if (sButton* const existing = m_buttons.Find(id)) {
        if (ChangeButton(*existing, text, pictureId))
            Layout();
        return true;
    }

    sButton* const button = AddButton(id);
    if (!button)
        return false;
    cButtonChild& element = *button->element;
    element.SetText(text);
    element.SetFocusable(m_settings.buttonsFocusable);
    element.SetTextColour(m_settings.text, false);
    if (m_font)
        element.SetFont(m_font);
    ApplyButtonPictures(*button, pictureId);
    if (!AcceptButton(id, &element)) {
        RemoveButton(id);
        return false;
    }
    Layout();
    return true;
}

// True when something changed.
bool cToolBarChild::ChangeButton(sButton& button, const char* text, int pictureId)
{
    const char* const caption = button.element->GetCaption();
    const bool newText = text && (!caption || std::string_view(text) != caption);
    const bool newPicture = pictureId != button.pictureId;
    if (newText)
        button.element->SetText(text);
    if (newPicture)
        ApplyButtonPictures(button, pictureId);
    return newText || newPicture;
}

void cToolBarChild::ApplyButtonPictures(sButton& button, int pictureId)
{
    button.pictureId = pictureId;
    for (const auto& [state, pictures] : m_imageLists)
        button.element->StatePictureSlot(state).BorrowFrom(pictures, pictureId);
    button.element->ForgetPreferredSize();
}

bool cToolBarChild::SetSeparator(int id)
{
    sButton* button = m_buttons.Find(id);
    if (!button)
        button = AddButton(id);
    if (!button)
        return false;
    cButtonChild& element = *button->element;
    ApplyButtonPictures(*button, kNoPicture);
    element.StatePictureSlot(kButtonNormal).Borrow(element.GetStateImage(kButtonHovered));
    element.SetText(nullptr);
    element.SetFocusable(false);
    element.Disable(true);
    Layout();
    return true;
}

bool cToolBarChild::RemoveButton(int id)
{
    if (!m_buttons.Erase(id))
        return false;
    Layout();
    return true;
}

void cToolBarChild::RemoveAllButtons(bool redraw)
{
    m_buttons.Clear();
    if (redraw)
        Invalidate();
}

bool cToolBarChild::ShowButton(int id, bool show)
{
    sButton* const button = m_buttons.Find(id);
    // The element's own visibility would not do: one in the overflow menu is invisible too.
    if (button && ChangeSetting(button->hidden, !show))
        Layout();
    return button != nullptr;
}

bool cToolBarChild::EnableButton(int id, bool enable)
{
    cButtonChild* const button = GetButton(id);
    if (!button || button->IsEnabledSelf() == enable)
        return button != nullptr;
    if (enable)
        button->Enable();
    else
        button->Disable(true);
    button->Invalidate();
    return true;
}

bool cToolBarChild::IsButtonEnabled(int id) const
{
    const cButtonChild* const button = GetButton(id);
    return button && button->IsEnabled();
}

cButtonChild* cToolBarChild::GetButton(int id) const
{
    const sButton* const button = m_buttons.Find(id);
    return button ? button->element.get() : nullptr;
}

bool cToolBarChild::GetButtonScreenOrigin(int id, sPoint& out) const
{
    cButtonChild* const button = GetButton(id);
    if (button)
        out = button->GetScreenOrigin();
    return button != nullptr;
}

bool cToolBarChild::SetButtonHint(int id, const char* text)
{
    cButtonChild* const button = GetButton(id);
    if (button)
        button->SetHint(text);
    return button != nullptr;
}

void cToolBarChild::SetButtonTextColour(int id, sColour colour)
{
    if (cButtonChild* const button = GetButton(id))
        button->SetTextColour(colour, true);
}

void cToolBarChild::SetButtonFont(int id, cFontObject* font)
{
    if (cButtonChild* const button = GetButton(id)) {
        button->SetFont(font);
        Layout();
    }
}

void cToolBarChild::SetStateImageList(int state, const cPictureMap* pictures)
{
    m_imageLists[state] = pictures;
    for (auto& [id, button] : m_buttons)
        if (button.pictureId >= 0) {
            button.element->StatePictureSlot(state).BorrowFrom(pictures, button.pictureId);
            button.element->ForgetPreferredSize();
        }
    Layout();
}

void cToolBarChild::SetStateImage(int state, cPicture* image)
{
    for (auto& [id, button] : m_buttons)
        button.element->SetStateImage(state, image);
}

void cToolBarChild::SetStateTextColour(int state, sColour colour, bool redraw)
{
    for (auto& [id, button] : m_buttons)
        button.element->SetStateTextColour(state, colour, redraw);
}

void cToolBarChild::SetStateFillColour(int state, sColour colour)
{
    for (auto& [id, button] : m_buttons)
        button.element->SetStateFillColours(state, colour, colour);
}

void cToolBarChild::SetTextColour(sColour colour)
{
    if (ChangeSetting(m_settings.text, colour))
        for (auto& [id, button] : m_buttons)
            button.element->SetTextColour(colour, true);
}

void cToolBarChild::SetButtonFillColours(sColour first, sColour second)
{
    if (ChangeSetting(m_settings.fills, {first, second}) && (m_chevron.IsVisible() || IsTooNarrow()))
        Layout();
}

void cToolBarChild::SetBarColour(sColour colour, bool redraw)
{
    if (ChangeSetting(m_settings.bar, colour) && redraw)
        Invalidate();
}

void cToolBarChild::SetStyled(bool styled)
{
    if (ChangeSetting(m_settings.styled, styled))
        Layout();
}

void cToolBarChild::SetFrameVisible(bool visible)
{
    if (ChangeSetting(m_settings.frameVisible, visible))
        Invalidate();
}

void cToolBarChild::SetButtonFrameStyle(eButtonFrame style)
{
    if (ChangeSetting(m_settings.frameStyle, style))
        Layout();
}

void cToolBarChild::SetPictureLayout(ePictureLayout layout)
{
    if (ChangeSetting(m_settings.pictureLayout, layout))
        Layout();
}

void cToolBarChild::SetFont(cFontObject* font)
{
    if (!ChangeSetting(m_font, font))
        return;
    for (auto& [id, button] : m_buttons)
        button.element->SetFont(font ? font : GetDefaultFont());
    Layout();
}

void cToolBarChild::SetFixedButtonWidth(int width)
{
    if (width < 0)
        return;
    m_settings.fixedWidth = width;
    Layout();
}

void cToolBarChild::SetOverflowMode(eOverflowMode mode)
{
    if (ChangeSetting(m_settings.overflowMode, mode) && IsTooNarrow())
        Layout();
}

void cToolBarChild::SetOverflowSplit(int id)
{
    if (ChangeSetting(m_settings.splitId, std::max(id, 0)) && IsTooNarrow())
        Layout();
}

void cToolBarChild::SetPopupMaxHeight(int height)
{
    if (height >= kLeastPopupMaxHeight)
        m_settings.popupMaxHeight = height;
}

bool cToolBarChild::SetButtonsFocusable(bool focusable)
{
    m_settings.buttonsFocusable = focusable;
    for (auto& [id, button] : m_buttons) {
        button.element->SetFocusable(focusable);
        if (!focusable && button.element->HasFocus())
            Focus();
    }
    return true;
}

void cToolBarChild::SetTransparent(bool transparent)
{
    for (auto& [id, button] : m_buttons)
        button.element->SetTransparent(transparent);
    m_chevron.SetTransparent(transparent);
    cChildElement::SetTransparent(transparent);
}

void cToolBarChild::OnPaint(cCanvas& canvas)
{
    const bool framed = m_settings.styled && m_settings.frameVisible;
    if (!IsTransparent())
        canvas.FillRect(GetClientRect(), m_settings.bar, framed ? m_settings.frame : m_settings.bar);
}

void cToolBarChild::OnResized()
{
    if (m_settings.overflowMode != eOverflowMode::None && (m_chevron.IsVisible() || IsTooNarrow()))
        Layout();
}

void cToolBarChild::OnPointerButton(int /*x*/, int /*y*/, int button, bool pressed, bool /*ctrl*/, bool /*shift*/)
{
    if (button == kLeftButton && pressed)
        PostCode(kActionBarPressed);
}

bool cToolBarChild::OnAction(cChildElement* sender, cChildAction* action)
{
    if (action->code != kActionPlain)
        return cChildElement::OnAction(sender, action);
    if (sender == &m_chevron) {
        OpenOverflowMenu();
        return true;
    }
    for (const auto& [id, button] : m_buttons)
        if (button.element.get() == sender) {
            PostAction(std::make_unique<cTbButtonAction>(id));
            return true;
        }
    return false;
}

void cToolBarChild::OpenOverflowMenu()
{
    const sPoint corner = m_chevron.GetScreenOrigin();
    const bool scrolls = m_menuSize.height > m_settings.popupMaxHeight;
    const sRect place{corner.x, corner.y + m_chevron.GetHeight() + 1,
                      static_cast<int>((m_menuSize.width + (scrolls ? kRoomForScrollBar : 0)) * kMenuWidthFactor),
                      std::min(m_menuSize.height, m_settings.popupMaxHeight)};
    sPopupStyle style;
    if (const auto* const pictures = m_imageLists.Find(kButtonNormal))
        style.pictures = *pictures;
    style.background = m_settings.bar;
    style.textColour = m_settings.text;
    style.font = m_font;

    const cElementRef self(this);
    // A layout while the menu runs rebuilds the items.
    const int id = TrackPopup(this, CopyTextItems(m_menuItems), place, style);
    if (self && id >= 0)
        PostAction(std::make_unique<cTbButtonAction>(id));
}

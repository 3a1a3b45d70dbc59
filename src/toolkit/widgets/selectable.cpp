#include "toolkit/widgets/selectable.h"

#include "toolkit/theme.h"
#include "toolkit/widgets/setting.h"

namespace {

sStaticColours FromTheme(int text, int background, int frame)
{
    return {ThemeColour(text), ThemeColour(background), ThemeColour(frame)};
}

} // namespace

void cSelectableBase::InitStyle()
{
    m_normalColours = FromTheme(kColourText, kColourBackground, kColourStaticFrame);
    m_hoverColours = FromTheme(kColourText, kColourHover, kColourHoverFrame);
    m_selectedColours = FromTheme(kColourSelectedText, kColourSelection, kColourSelectionFrame);
    m_selected = m_hovered = false;
    // The base asks CanTakeFocus.
    m_selectable = true;
    cStaticElement::InitStyle();
}

const sStaticColours& cSelectableBase::StateColours() const
{
    return m_selected ? m_selectedColours : m_hovered ? m_hoverColours : m_normalColours;
}

void cSelectableBase::ShowColours(const sStaticColours& colours)
{
    SetColours(colours.text, colours.background, colours.frame);
}

void cSelectableBase::ShowState()
{
    ShowColours(StateColours());
    ShowStatePicture();
}

bool cSelectableBase::Select(bool notify)
{
    if (ChangeSetting(m_selected, true))
        ShowColours(m_selectedColours);
    if (notify) {
        PostAction(std::make_unique<cSelectableSelectAction>(false, false));
        Focus();
    }
    return true;
}

bool cSelectableBase::Deselect()
{
    m_selected = false;
    ShowColours(m_normalColours);
    Invalidate();
    return true;
}

void cSelectableBase::SetSelectable(bool selectable)
{
    if (!ChangeSetting(m_selectable, selectable) || selectable || (!m_selected && !m_hovered))
        return;
    m_selected = m_hovered = false;
    ShowState();
}

void cSelectableBase::SetStateColours(sStaticColours& state, const sStaticColours& colours)
{
    state = colours;
    if (&state == &StateColours())
        ShowColours(state);
}

void cSelectableBase::SetTextColour(sColour colour)
{
    if (m_normalColours.text == colour && m_hoverColours.text == colour && m_selectedColours.text == colour)
        return;
    m_normalColours.text = m_hoverColours.text = m_selectedColours.text = colour;
    cStaticElement::SetTextColour(colour);
}

void cSelectableBase::SetNormalTextColour(sColour colour)
{
    SetStateColours(m_normalColours, {colour, m_normalColours.background, m_normalColours.frame});
}

void cSelectableBase::SetNormalBackground(sColour colour)
{
    SetStateColours(m_normalColours, {m_normalColours.text, colour, colour});
}

void cSelectableBase::OnPointerEnter()
{
    if (!m_selectable)
        return;
    m_hovered = true;
    ShowState();
}

void cSelectableBase::OnPointerLeave()
{
    cStaticElement::OnPointerLeave();
    if (!m_selectable)
        return;
    m_hovered = false;
    ShowState();
}

void cSelectableBase::TakeFocus(eFocusReason reason, bool ctrl, bool shift)
{
    if (!m_selectable)
        return;
    m_selected = true;
    ShowState();
    if (reason != kFocusByProgram)
        PostAction(std::make_unique<cSelectableSelectAction>(ctrl, shift));
}

void cSelectableBase::OnFocusLost(bool /*ctrl*/, bool /*shift*/)
{
    if (!m_selectable)
        return;
    m_selected = false;
    ShowState();
}

void cSelectableBase::OnDoubleClick(int /*x*/, int /*y*/)
{
    if (m_selectable)
        PostCode(kActionActivated);
}

void cSelectableBase::OnKeyDown(int key, bool /*shift*/, bool /*ctrl*/, bool /*alt*/)
{
    if (m_selectable && (key == kKeyEnter || key == kKeySpace))
        PostCode(kActionActivated);
}

void cSelectableElement::InitStyle()
{
    m_normalPicture = m_hoverPicture = m_selectedPicture = nullptr;
    cSelectableBase::InitStyle();
}

void cSelectableElement::SetNormalColours(sColour text, sColour background, sColour frame)
{
    SetStateColours(m_normalColours, {text, background, frame});
}

void cSelectableElement::SetHoverColours(sColour text, sColour background, sColour frame)
{
    SetStateColours(m_hoverColours, {text, background, frame});
}

void cSelectableElement::SetSelectedColours(sColour text, sColour background, sColour frame)
{
    SetStateColours(m_selectedColours, {text, background, frame});
}

void cSelectableElement::GetNormalColours(sColour& text, sColour& background, sColour& frame) const
{
    text = m_normalColours.text;
    background = m_normalColours.background;
    frame = m_normalColours.frame;
}

void cSelectableElement::SetPictures(cPicture* normal, cPicture* hover, cPicture* selected, bool redraw)
{
    m_normalPicture = normal;
    m_hoverPicture = hover;
    m_selectedPicture = selected;
    SetPicture(StatePicture(), redraw);
}

cPicture* cSelectableElement::StatePicture() const
{
    if (IsSelected() && m_selectedPicture)
        return m_selectedPicture;
    return IsHovered() && m_hoverPicture ? m_hoverPicture : m_normalPicture;
}

void cSelectableElement::ShowStatePicture()
{
    SetPicture(StatePicture(), true);
}

void cSISelectableElement::InitStyle()
{
    cSelectableBase::InitStyle();
    for (sStaticColours* const state : {&m_normalColours, &m_hoverColours, &m_selectedColours})
        state->frame = state->background;
}

void cSISelectableElement::SetNormalColours(sColour text, sColour background)
{
    SetStateColours(m_normalColours, {text, background, background});
}

void cSISelectableElement::SetHoverColours(sColour text, sColour background)
{
    SetStateColours(m_hoverColours, {text, background, background});
}

void cSISelectableElement::SetSelectedColours(sColour text, sColour background)
{
    SetStateColours(m_selectedColours, {text, background, background});
}

void cSISelectableElement::GetNormalColours(sColour& text, sColour& background) const
{
    text = m_normalColours.text;
    background = m_normalColours.background;
}

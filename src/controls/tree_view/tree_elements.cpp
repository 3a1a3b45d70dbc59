#include "controls/tree_view/tree_elements.h"

#include "toolkit/theme.h"
#include "toolkit/widgets/setting.h"

namespace {

cPicture* PictureOf(eTreeBoxState state)
{
    switch (state) {
    case eTreeBoxState::Leaf:
        return ThemeImage(kImageTreeLine);
    case eTreeBoxState::LastLeaf:
        return ThemeImage(kImageTreeLastLine);
    case eTreeBoxState::Expanded:
        return ThemeImage(kImageTreeMinus);
    case eTreeBoxState::Collapsed:
        return ThemeImage(kImageTreePlus);
    default:
        return nullptr;
    }
}

} // namespace

sSize cTreeItemElement::MeasuredSize()
{
    if (!m_measurement || m_measurement->caption != m_caption || m_measurement->picture != m_picture ||
        m_measurement->font != m_font) {
        m_measurement = {m_caption, m_picture, m_font, {}};
        GetPreferredSize(m_measurement->size);
    }
    return m_measurement->size;
}

void cTreeItemElement::OnKeyDown(int key, bool shift, bool ctrl, bool alt)
{
    if (key == kKeyPadPlus || key == kKeyPadMinus)
        PostCode(key == kKeyPadPlus ? kActionExpandKey : kActionCollapseKey);
    else
        cSISelectableElement::OnKeyDown(key, shift, ctrl, alt);
}

void cTreeItemElement::OnChar(unsigned short character, bool shift, bool ctrl, bool alt)
{
    if (character == '+' || character == '-')
        PostCode(character == '+' ? kActionExpandKey : kActionCollapseKey);
    else
        cSISelectableElement::OnChar(character, shift, ctrl, alt);
}

void cTreeViewControlElement::SetState(eTreeBoxState state, bool redraw)
{
    if (!ChangeSetting(m_state, state))
        return;
    SetPicture(PictureOf(state), redraw);
    SetCursorShape(IsSign() ? kCursorHand : kCursorArrow);
}

void cTreeViewControlElement::OnPointerButton(int /*x*/, int /*y*/, int button, bool pressed, bool /*ctrl*/,
                                              bool /*shift*/)
{
    if (button == kLeftButton && pressed && IsSign())
        PostCode(kActionPlain);
}

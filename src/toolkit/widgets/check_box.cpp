#include "toolkit/widgets/check_box.h"

#include "toolkit/theme.h"
#include "toolkit/widgets/setting.h"

void cCheckBoxChild::InitStyle()
{
    cStaticElement::InitStyle();
    m_checked = m_focused = false;
    UpdateBoxPicture();
}

void cCheckBoxChild::SetChecked(bool checked, bool notify)
{
    if (!ChangeSetting(m_checked, checked))
        return;
    UpdateBoxPicture();
    if (notify)
        PostAction();
}

void cCheckBoxChild::UpdateBoxPicture()
{
    if (!IsEnabled())
        SetPicture(m_checked ? GetCheckedDisabledPicture() : GetUncheckedDisabledPicture(), true);
    else if (m_focused)
        SetPicture(m_checked ? GetCheckedFocusedPicture() : GetUncheckedFocusedPicture(), true);
    else
        SetPicture(m_checked ? GetCheckedPicture() : GetUncheckedPicture(), true);
}

cPicture* cCheckBoxChild::GetCheckedPicture() const
{
    return ThemeImage(kImageCheckOn);
}

cPicture* cCheckBoxChild::GetUncheckedPicture() const
{
    return ThemeImage(kImageCheckOff);
}

cPicture* cCheckBoxChild::GetCheckedFocusedPicture() const
{
    return ThemeImage(kImageCheckOnFocused);
}

cPicture* cCheckBoxChild::GetUncheckedFocusedPicture() const
{
    return ThemeImage(kImageCheckOffFocused);
}

cPicture* cCheckBoxChild::GetCheckedDisabledPicture() const
{
    return ThemeImage(kImageCheckOnDisabled);
}

cPicture* cCheckBoxChild::GetUncheckedDisabledPicture() const
{
    return ThemeImage(kImageCheckOffDisabled);
}

void cCheckBoxChild::OnPointerButton(int /*x*/, int /*y*/, int button, bool pressed, bool /*ctrl*/, bool /*shift*/)
{
    if (button == kLeftButton && !pressed)
        SetChecked(!m_checked, true);
}

void cCheckBoxChild::OnKeyDown(int key, bool /*shift*/, bool /*ctrl*/, bool /*alt*/)
{
    if (key == kKeySpace)
        SetChecked(!m_checked, true);
}

void cCheckBoxChild::OnEnableChanged(bool /*enabled*/)
{
    UpdateBoxPicture();
}

void cCheckBoxChild::OnFocusGained(bool /*ctrl*/, bool /*shift*/)
{
    m_focused = true;
    UpdateBoxPicture();
}

void cCheckBoxChild::OnFocusLost(bool /*ctrl*/, bool /*shift*/)
{
    m_focused = false;
    UpdateBoxPicture();
}

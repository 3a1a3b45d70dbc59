#pragma once

#include "toolkit/widgets/static_element.h"

// A label whose picture is a box. A click or Space toggles it and posts kActionPlain. For the GUI thread.
class cCheckBoxChild : public cStaticElement
{
public:
    void SetChecked(bool checked, bool notify);
    bool IsChecked() const { return m_checked; }

    virtual void UpdateBoxPicture();
    virtual cPicture* GetCheckedPicture() const;
    virtual cPicture* GetUncheckedPicture() const;
    virtual cPicture* GetCheckedFocusedPicture() const;
    virtual cPicture* GetUncheckedFocusedPicture() const;
    virtual cPicture* GetCheckedDisabledPicture() const;
    virtual cPicture* GetUncheckedDisabledPicture() const;

    void InitStyle() override;
    bool IsNavigationStop() const override { return true; }
    bool CanTakeFocus() const override { return true; }
    void OnPointerButton(int x, int y, int button, bool pressed, bool ctrl, bool shift) override;
    void OnKeyDown(int key, bool shift, bool ctrl, bool alt) override;
    void OnEnableChanged(bool enabled) override;
    void OnFocusGained(bool ctrl, bool shift) override;
    void OnFocusLost(bool ctrl, bool shift) override;

private:
    bool m_checked = false;
    bool m_focused = false; // HasFocus still holds during OnFocusLost
};

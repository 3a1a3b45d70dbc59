// Labels that can be selected. The one with the focus is the selected one; its owner coordinates a group of them.
// For the GUI thread.
#pragma once

#include "toolkit/widgets/static_element.h"

// What both kinds share: the three states, and their colours.
class cSelectableBase : public cStaticElement
{
public:
    // Selected by the pointer, or by Select.
    static constexpr int kActionSelected = kActionFirstOwn;
    // A double click, Enter or Space.
    static constexpr int kActionActivated = kActionFirstOwn + 1;

    struct cSelectableSelectAction : cChildAction {
        cSelectableSelectAction(bool withCtrl, bool withShift)
            : cChildAction(kActionSelected), ctrl(withCtrl), shift(withShift)
        {}

        bool ctrl, shift;
    };

    // With `notify` it also posts kActionSelected and asks for the focus.
    bool Select(bool notify);
    bool Deselect();
    bool IsSelected() const { return m_selected; }
    bool IsHovered() const { return m_hovered; }
    bool IsSelectable() const { return m_selectable; }
    void SetSelectable(bool selectable);

    // Of all three states.
    void SetTextColour(sColour colour);
    void SetNormalTextColour(sColour colour);
    // Also the frame.
    void SetNormalBackground(sColour colour);

    void InitStyle() override;
    bool CanTakeFocus() const override { return m_selectable; }
    void OnPointerEnter() override;
    void OnPointerLeave() override;
    void OnDoubleClick(int x, int y) override;
    void OnKeyDown(int key, bool shift, bool ctrl, bool alt) override;
    void TakeFocus(eFocusReason reason, bool ctrl, bool shift) override;
    void OnFocusLost(bool ctrl, bool shift) override;

protected:
    // Changes the colours of a state, and shows them when it is the current one.
    void SetStateColours(sStaticColours& state, const sStaticColours& colours);
    virtual void ShowStatePicture() {}

    sStaticColours m_normalColours;
    sStaticColours m_hoverColours;
    sStaticColours m_selectedColours;

private:
    const sStaticColours& StateColours() const;
    void ShowColours(const sStaticColours& colours);
    void ShowState();

    bool m_selected = false;
    bool m_hovered = false;
    bool m_selectable = true;
};

// Has a frame colour and a picture for each state.
class cSelectableElement : public cSelectableBase
{
public:
    void SetNormalColours(sColour text, sColour background, sColour frame);
    void SetHoverColours(sColour text, sColour background, sColour frame);
    void SetSelectedColours(sColour text, sColour background, sColour frame);
    void GetNormalColours(sColour& text, sColour& background, sColour& frame) const;

    // They are borrowed, and may be null.
    void SetPictures(cPicture* normal, cPicture* hover, cPicture* selected, bool redraw);
    // The one on show.
    cPicture* GetPicture() const { return m_picture; }

    void InitStyle() override;

private:
    cPicture* StatePicture() const;
    void ShowStatePicture() override;

    cPicture* m_normalPicture = nullptr;
    cPicture* m_hoverPicture = nullptr;
    cPicture* m_selectedPicture = nullptr;
};

// Has a single icon, and no frame of a colour of its own.
class cSISelectableElement : public cSelectableBase
{
public:
    void SetNormalColours(sColour text, sColour background);
    void SetHoverColours(sColour text, sColour background);
    void SetSelectedColours(sColour text, sColour background);
    void GetNormalColours(sColour& text, sColour& background) const;
    void SetIcon(cPicture* icon, bool redraw) { SetPicture(icon, redraw); }

    void InitStyle() override;
};

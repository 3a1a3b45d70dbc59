// The two children that a tree view has for each item. For the GUI thread.
#pragma once

#include "toolkit/widgets/selectable.h"

// Shows the item's picture and caption, and takes the focus.
class cTreeItemElement : public cSISelectableElement
{
public:
    // The keys + and -.
    static constexpr int kActionExpandKey = kActionFirstOwn + 2;
    static constexpr int kActionCollapseKey = kActionFirstOwn + 3;

    // The preferred size, which is measured only when the caption, the icon or the font has changed.
    sSize MeasuredSize();

    void OnKeyDown(int key, bool shift, bool ctrl, bool alt) override;
    void OnChar(unsigned short character, bool shift, bool ctrl, bool alt) override;

private:
    struct sMeasurement {
        _guardchar<char> caption;
        const cPicture* picture;
        const cFontObject* font;
        sSize size;
    };

    std::optional<sMeasurement> m_measurement;
};

enum class eTreeBoxState { Unset = 0, Leaf = 1, LastLeaf = 2, Expanded = 3, Collapsed = 4 };

// The box before a row: a piece of the tree's lines, or a sign whose press posts kActionPlain.
class cTreeViewControlElement : public cStaticElement
{
public:
    void SetState(eTreeBoxState state, bool redraw);
    bool IsSign() const { return m_state == eTreeBoxState::Expanded || m_state == eTreeBoxState::Collapsed; }

    void OnPointerButton(int x, int y, int button, bool pressed, bool ctrl, bool shift) override;

private:
    eTreeBoxState m_state = eTreeBoxState::Unset;
};

#pragma once

#include "controls/popup/popup_menu.h"
#include "toolkit/widgets/button.h"
#include "toolkit/widgets/scrollable.h"

#include <list>

// The element in a popup menu's window: a column of buttons. It holds the pointer, so that a press anywhere else ends
// it. For the GUI thread.
class cPopupMaster : public cScrollableElement
{
public:
    static constexpr int kFrameWidth = 1;
    static constexpr int kSeparatorHeight = 3;

    // The items are borrowed.
    cPopupMaster(const cTextItems& items, const sPopupStyle& style);

    // 0 for an entry that is not shown. The separator does not count.
    static int RowHeight(cChildElement& element, const sTextItem& item, const cPicture* picture,
                         const cFontObject* font);
    static cPicture* PictureOf(const sTextItem& item, const cPictureMap* pictures);

    void InitStyle() override;
    void OnCreate() override { InitStyle(); }
    bool WantsDoubleBuffer() const override { return true; }
    int GetBorderWidth() const override { return kFrameWidth; }
    void SaveFocus() override {}
    void RestoreFocus() override {}
    void PaintContent(cCanvas& canvas) override;
    bool OnPaintBackground(cCanvas& canvas, const sRect& area) override;
    bool SetCaptureChild(cChildElement* child, bool on) override;
    bool KeyDown(int key, bool shift, bool ctrl, bool alt) override;
    void OnPointerButton(int x, int y, int button, bool pressed, bool ctrl, bool shift) override;
    void OnFocusLost(bool ctrl, bool shift) override;
    bool OnAction(cChildElement* sender, cChildAction* action) override;

private:
    class cPopupSplitter : public cChildElement
    {
    public:
        void OnPaint(cCanvas& canvas) override;

        sColour lineColour = kBlack;
    };

    // How a button looks in a state other than the normal one.
    struct sHighlight {
        sHighlight(eButtonState buttonState, sColour background, sColour text);

        eButtonState state;
        sColour textColour;
        cPicture face; // empty for the button's own
    };

    void BuildEntries(int width, cFontObject* font);
    void AddSeparator(int y, int width);
    void StyleButton(cButtonChild& button, const sTextItem& item, cFontObject* font);
    void End(int result);

    const cTextItems& m_items;
    sPopupStyle m_style;
    std::array<sHighlight, 3> m_highlights;
    bool m_childHoldsPointer = false;
    _ordtree<int, cButtonChild> m_buttons;
    std::list<cPopupSplitter> m_separators;
};

#pragma once

#include "controls/popup/popup_menu.h"
#include "toolkit/widgets/button.h"

#include <vector>

// Which buttons go into the chevron's menu when the bar is too narrow.
enum class eOverflowMode {
    None = 0,
    Split = 1,    // the lowest from the split id on
    FirstFit = 2, // the first that does not fit, and all after it
};

// A row of buttons in the order of their ids. It owns the buttons, and borrows pictures and fonts. Attaching it resets
// its settings. Operations on an id without a button give false or null. For the GUI thread.
class cToolBarChild : public cChildElement
{
public:
    // A button was clicked, or chosen from the overflow menu.
    static constexpr int kActionButton = kActionFirstOwn;
    // The left button went down on the bar itself.
    static constexpr int kActionBarPressed = kActionFirstOwn + 1;
    static constexpr int kNoPicture = -1;

    struct cTbButtonAction : cChildAction {
        explicit cTbButtonAction(int buttonId) : cChildAction(kActionButton), id(buttonId) {}

        int id;
    };

    // For the owner's OnAction: the id, if the action is this bar's kActionButton.
    std::optional<int> ClickedButton(const cChildElement* sender, const cChildAction* action) const;

    // Adds or changes a button. A null text keeps the old one or, without a picture, removes the button.
    bool SetButton(int id, const char* text, int pictureId);
    bool SetSeparator(int id);
    bool RemoveButton(int id);
    // Does not lay out.
    void RemoveAllButtons(bool redraw);
    bool ShowButton(int id, bool show);
    bool EnableButton(int id, bool enable);
    bool IsButtonEnabled(int id) const;
    cButtonChild* GetButton(int id) const;
    bool GetButtonScreenOrigin(int id, sPoint& out) const;
    bool SetButtonHint(int id, const char* text);
    void SetButtonTextColour(int id, sColour colour);
    void SetButtonFont(int id, cFontObject* font);
    // The width that shows every button that ShowButton has not hidden.
    int GetButtonsWidth() const;

    // Where the buttons look up their picture ids in an eButtonState.
    void SetStateImageList(int state, const cPictureMap* pictures);

    // These three reach only the buttons that exist.
    void SetStateImage(int state, cPicture* image);
    void SetStateTextColour(int state, sColour colour, bool redraw = true);
    void SetStateFillColour(int state, sColour colour);

    void SetTextColour(sColour colour);
    void SetButtonFillColours(sColour first, sColour second);
    void SetBarColour(sColour colour, bool redraw);
    // The frame and the buttons' frame style show only on a styled bar.
    void SetStyled(bool styled);
    void SetFrameVisible(bool visible);
    void SetButtonFrameStyle(eButtonFrame style);
    void SetPictureLayout(ePictureLayout layout);
    void SetFont(cFontObject* font);
    // With 0 each button is measured.
    void SetFixedButtonWidth(int width);
    void SetMinButtonWidth(int width) { m_settings.minWidth = width; }
    void SetOverflowMode(eOverflowMode mode);
    void SetOverflowSplit(int id);
    void SetPopupMaxHeight(int height);
    bool SetButtonsFocusable(bool focusable);

    void Layout();

    virtual std::unique_ptr<cButtonChild> CreateButton() { return std::make_unique<cButtonChild>(); }
    // May refuse a new button.
    virtual bool AcceptButton(int /*id*/, cButtonChild* /*button*/) { return true; }

    void InitStyle() override;
    void SetTransparent(bool transparent) override;
    void OnPaint(cCanvas& canvas) override;
    void OnResized() override;
    void OnPointerButton(int x, int y, int button, bool pressed, bool ctrl, bool shift) override;
    bool OnAction(cChildElement* sender, cChildAction* action) override;

private:
    struct sButton {
        std::unique_ptr<cButtonChild> element;
        int pictureId = kNoPicture;
        bool hidden = false; // by the owner, not for lack of room
    };

    struct sSettings {
        int fixedWidth = 0;
        int minWidth = 0;
        eOverflowMode overflowMode = eOverflowMode::None;
        int splitId = 0;
        int popupMaxHeight = 200;
        eButtonFrame frameStyle = eButtonFrame::Bevel;
        ePictureLayout pictureLayout = ePictureLayout::LeftOfText;
        sColour bar = kWhite;
        sColour frame = kBlack;
        sColour text = kBlack;
        std::pair<sColour, sColour> fills{kNoColour, kNoColour};
        bool styled = false;
        bool frameVisible = true;
        bool buttonsFocusable = true;
    };

    using cButtons = _ordtree<int, sButton>;
    using cButtonRun = std::span<cButtons::Entry* const>;
    using cWidthRule = int (cToolBarChild::*)(cButtonChild&) const;

    sButton* AddButton(int id);
    bool ChangeButton(sButton& button, const char* text, int pictureId);
    void ApplyButtonPictures(sButton& button, int pictureId);
    void OpenOverflowMenu();

    bool IsTooNarrow() const { return GetButtonsWidth() > GetWidth(); }
    int MeasuredWidth(cButtonChild& button) const;
    int WidthOf(cButtonChild& button) const;
    int ChevronWidth();
    // These two give the x after what they placed.
    int PlaceButtons(cButtonRun buttons, int x, cWidthRule widthOf);
    int PlaceChevron(int x);
    void LayOutFirstFit(cButtonRun buttons);
    void LayOutSplit(cButtonRun buttons);
    void MoveToMenu(cButtonRun buttons);

    cButtons m_buttons;
    _ordtree<int, const cPictureMap*> m_imageLists;
    cButtonChild m_chevron;
    sSettings m_settings;
    cFontObject* m_font = nullptr;
    cTextItems m_menuItems;
    sSize m_menuSize;
};

#pragma once

#include "toolkit/widgets/scrollable.h"

// A framed panel with a bold title above a wrapped description. It measures them while it paints, and scrolls only if
// its parent answers kActionResize with SetContentHeight. Attaching it resets all but its texts. For the GUI thread.
class cPropDispAreaChild : public cScrollableElement
{
public:
    static constexpr int kActionResize = kActionFirstOwn;

    struct cPropDispResizeAction : cChildAction {
        explicit cPropDispResizeAction(int neededHeight) : cChildAction(kActionResize), height(neededHeight) {}

        int height;
    };

    // UTF-8; null is no text, and a negative length means up to the terminator.
    void SetTexts(const char* title, const char* description) { SetTextsN(title, -1, description, -1); }
    void SetTextsN(const char* title, int titleLength, const char* description, int descriptionLength);
    void SetTitleGap(int gap);
    void SetColours(sColour frame, sColour background, sColour text);
    // They are borrowed, and null is the default.
    void SetFonts(cFontObject* title, cFontObject* description);

    void InitStyle() override;
    const char* GetCaption() override { return m_description.text; }
    bool WantsDoubleBuffer() const override { return true; }
    int GetBorderWidth() const override { return 1; }
    void PaintContent(cCanvas& canvas) override;

private:
    // Gives the height that they need.
    int PaintTexts(cCanvas& canvas);

    _guardchar<char> m_title;
    _guardchar<char> m_description;
    sColour m_frameColour = kBlack;
    sColour m_fillColour = kWhite;
    sColour m_textColour = kBlack;
    cFontObject* m_titleFont = nullptr;
    cFontObject* m_descriptionFont = nullptr;
    int m_titleGap = 0;
};

// The flat buttons of the program's own forms. Their text is the caption. For the GUI thread.
#pragma once

#include "toolkit/widgets/gen_button.h"

// A push button whose face lightens under the pointer. Attaching it resets its colours.
class cWZIButton : public cGenButtonChild
{
public:
    // Does not redraw.
    void SetColours(sColour text, sColour face, sColour frame, sColour highlight);

    void InitStyle() override;
    bool WantsDoubleBuffer() const override { return true; }
    void OnPaint(cCanvas& canvas) override;

private:
    sColour m_frame = kBlack;
    sColour m_face = kWhite;
    sColour m_text = kBlack;
    sColour m_highlight = kWhite;
};

// A tab. The selected one of a group is locked, and has a bar above its caption.
class cWZISelButton : public cGenButtonChild
{
public:
    // The width at which the bar lines up with the caption; 0 without a caption.
    int GetPreferredWidth();

    void InitStyle() override;
    bool WantsDoubleBuffer() const override { return true; }
    void OnPaint(cCanvas& canvas) override;
    void OnPointerMove(int x, int y) override;

private:
    sColour StateColour() const;

    cFontObject* m_font = nullptr;
};

// 0 when one of the three is missing.
int MeasureSelButtonWidth(const cChildElement* element, const char* text, const cFontObject* font);

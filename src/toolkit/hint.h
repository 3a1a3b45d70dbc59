#pragma once

#include "toolkit/element.h"

// As a colour of cHintMaster::Show: the theme's.
inline constexpr sColour kHintThemeColour = 0xFF000000;

// A tooltip: lines of text in a popup window of its own, which goes with this element. For the GUI thread.
class cHintMaster : public cChildElement
{
public:
    ~cHintMaster() override;

    // At a point on the screen or, without one, next to the owner. `placement` is kHintBelow or kHintAbove.
    bool Show(cChildElement* owner, const char* text, const sPoint* point, sColour background, sColour textColour,
              int placement);
    bool Close();
    void SetWindow(cWindowHolder* holder);

    void OnPaint(cCanvas& canvas) override;

private:
    cWindowHolder* m_holder = nullptr;
    sColour m_fillColour = kWhite;
    sColour m_textColour = kBlack;
    int m_lineHeight = 0;
};

// The heading of the update form and of the manager's details: a sentence with a package's name, in the title font on
// up to two lines. A name too long for them is cut with "...", and the sentence around it stays. For the GUI thread.
#pragma once

#include "toolkit/widgets/static_element.h"

// Room for two lines of the title font within the frame, in every face that may stand in for it.
inline constexpr int kHeadingHeight = 48;

class cPackageHeading : public cStaticElement
{
public:
    // Where an element of that size puts the text.
    static sSize TextBox(sSize element);

    // The format's one "%s" stands for the name.
    void SetSentence(const char* format, const char* name, bool redraw);

    void InitStyle() override;
    void OnPaint(cCanvas& canvas) override;

private:
    _guardchar<char> m_format;
    _guardchar<char> m_name;
};

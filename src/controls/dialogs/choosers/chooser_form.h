#pragma once

#include "controls/tool_bar/tool_bar.h"
#include "toolkit/widgets/custom_form.h"

// The base of the dialogs about files and folders. Its two buttons do what Enter and Escape do. For the GUI thread.
class cChooserForm : public cCustomForm
{
public:
    // The one modal result that means yes.
    static constexpr int kAccepted = 1;

    bool OnCancel() override;
    bool OnAction(cChildElement* sender, cChildAction* action) override;

protected:
    // The image is the theme's.
    void AddButtons(const char* acceptText, int acceptImage, const char* cancelText);
    // Makes the bar a transparent child in the title band. Its picture ids are the theme's.
    void AddTitleToolBar(cToolBarChild& bar);

    // Runs a context menu of one entry at a position in the view. True when it was chosen.
    bool OfferCommand(cChildElement& view, sPoint at, const char* text);

private:
    cToolBarChild m_buttons;
};

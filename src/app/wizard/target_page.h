#pragma once

#include "app/look/buttons.h"
#include "controls/edit/edit.h"

class cInstallContext;

// The page that shows the target folder, lets the user browse for another, and tests it. For the GUI thread.
class cFileSelectPanel : public cChildElement
{
public:
    // Each time the page is entered.
    void Prepare(cInstallContext& context);
    // Makes the folder the context's target. With false the user has been told what is in the way.
    bool Validate();

    // Where a page of that width says which package goes where.
    static sRect IntroductionRoom(int pageWidth) { return {60, 25, pageWidth - 80, 44}; }

    const char* GetStringSection() const override { return "zera::fsel"; }
    void InitStyle() override;
    void OnPaint(cCanvas& canvas) override;
    bool OnAction(cChildElement* sender, cChildAction* action) override;

private:
    _guardchar<char> SizeLine() const;
    void Browse();

    cInstallContext* m_context = nullptr;
    cEditChild m_folder;
    cWZIButton m_browse;
};

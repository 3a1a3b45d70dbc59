#pragma once

#include "toolkit/widgets/gen_button.h"

// Shows the stored interface language by its code, and on a click offers the others. For the GUI thread.
class cLangSwitchCtl : public cGenButtonChild
{
public:
    // Another language was selected and stored; the owner has to build its texts again.
    static constexpr int kActionLanguageChanged = kActionFirstOwn;

    void Refresh(bool redraw);

    void InitStyle() override;
    bool WantsDoubleBuffer() const override { return true; }
    void OnPaint(cCanvas& canvas) override;
    bool OnAction(cChildElement* sender, cChildAction* action) override;

private:
    std::optional<int> AskForLanguage();
    void SwitchTo(int language);

    int m_language = -1;
};

#pragma once

#include "controls/dialogs/choosers/chooser_form.h"
#include "controls/edit/edit.h"

class cNewFolderNameReqForm;

// Asks for a name that is not empty, offering the one in `name`. Only with true has that changed. The form may be one
// of a derived class, or null.
bool ShowNewFolderNameDialog(cChildElement* owner, _guardchar<char>& name,
                             std::unique_ptr<cNewFolderNameReqForm> form = nullptr);

// Only collects the name; its caller creates the folder. For the GUI thread.
class cNewFolderNameReqForm : public cChooserForm
{
public:
    // The string is borrowed.
    void SetResult(_guardchar<char>& name) { m_result = &name; }

    const char* GetStringSection() const override;
    void OnCreate() override;
    bool OnOK() override;

private:
    cEditChild m_nameField;
    _guardchar<char>* m_result = nullptr;
};

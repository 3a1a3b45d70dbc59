/*
 * Runs a modal form that asks for a folder name and writes it to a string the caller owns. That
 * string must be set before the form is shown, since it fills the field on creation. It is written
 * back only when OK finds the field not empty.
 */
#include "controls/dialogs/choosers/new_folder_form.h"

#include "controls/dialogs/choosers/file_choose_texts.h"
#include "toolkit/theme_indexes.h"

namespace {

constexpr sSize kFormSize{250, 100};
constexpr int kFieldInset = 5;
constexpr int kFieldHeight = 20;

} // namespace

bool ShowNewFolderNameDialog(cChildElement* owner, _guardchar<char>& name, std::unique_ptr<cNewFolderNameReqForm> form)
{
    if (!owner)
        return false;
    if (!form)
        form = std::make_unique<cNewFolderNameReqForm>();
    form->SetResult(name);
    // Read while the form is still held here, since the RunModal call gives it away.
    const char* const title = form->GetStringVia(owner, filechoose::kFolderNameTitle);
    return owner->RunModal(title, kFormSize.width, kFormSize.height, std::move(form), false) == cChooserForm::kAccepted;
}

const char* cNewFolderNameReqForm::GetStringSection() const
{
    return filechoose::kSection;
}

void cNewFolderNameReqForm::OnCreate()
{
    cCustomForm::OnCreate();
    GetClientPanel()->AddChild(&m_nameField, kFieldInset, 0, -2 * kFieldInset - 1, kFieldHeight);
    m_nameField.SetCueText(GetString(filechoose::kFolderNameCue));
    m_nameField.SetText(m_result->text);
    m_nameField.Focus();
    AddButtons(GetString(filechoose::kAccept), kImageAccept, GetString(filechoose::kCancel));
}

bool cNewFolderNameReqForm::OnOK()
{
    const char* const name = m_nameField.GetCaption();
    // Only the empty string is refused; a name of blanks passes.
    if (!*name) {
        m_nameField.Focus();
        return false;
    }
    *m_result = name;
    EndModal(kAccepted);
    return true;
}

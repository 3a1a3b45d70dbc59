/*
 * Shows a message box for callers without a window by running a small form as the box's owner. On
 * creation the form posts itself an action, answers that action by opening the box for its kind,
 * and ends with the box's answer as its result. The free functions at the end each pick a kind.
 */
#include "app/update/result_message.h"

#include "app/forms/run_form.h"
#include "app/language/app_language.h"
#include "app/look/colours.h"
#include "controls/dialogs/message_form.h"

namespace {

constexpr char kSection[] = "zera::resp";
enum eText { kTextTitle, kTextWaiting };

constexpr sSize kFormSize{350, 110};

} // namespace

int cWLMsgForm::Show(eKind kind, const char* text)
{
    const char* const title = GetAppString(kSection, kTextTitle);
    // Without a title no form runs, and the 0 reads like a question that was not confirmed.
    return title ? RunForm(nullptr, title, kFormSize, std::make_unique<cWLMsgForm>(kind, text)) : 0;
}

const char* cWLMsgForm::GetStringSection() const
{
    return kSection;
}

void cWLMsgForm::OnCreate()
{
    cCustomForm::OnCreate();
    GetClientPanel()->AddChild(&m_label, 0, 0, 340, 16);
    m_label.SetColours(kFormText, kWhite, kWhite);
    m_label.SetText(GetString(kTextWaiting), eTextAlign::Centre, false);
    PostAction();
}

bool cWLMsgForm::OnAction(cChildElement* sender, cChildAction* action)
{
    if (sender != this || action->code != kActionPlain)
        return cCustomForm::OnAction(sender, action);
    // The box runs first, as the argument; its bool then ends the form as 1 or 0.
    EndModal(ShowBox());
    return true;
}

// Only a question can give true, so a warning ends with 0 however it was closed.
bool cWLMsgForm::ShowBox()
{
    switch (m_kind) {
    case eKind::Information:
        ShowInfoMessage(this, m_text.Text());
        break;
    case eKind::Error:
        ShowErrorMessage(this, m_text.Text());
        break;
    case eKind::Warning:
        ShowWarningMessage(this, m_text.Text());
        break;
    case eKind::Question:
        return AskConfirmWarning(this, m_text.Text());
    }
    return false;
}

void ShowResultInfo(const char* text)
{
    cWLMsgForm::Show(cWLMsgForm::eKind::Information, text);
}

void ShowResultError(const char* text)
{
    cWLMsgForm::Show(cWLMsgForm::eKind::Error, text);
}

int ShowResultWarning(const char* text)
{
    return cWLMsgForm::Show(cWLMsgForm::eKind::Warning, text);
}

bool AskResultConfirm(const char* text)
{
    return cWLMsgForm::Show(cWLMsgForm::eKind::Question, text) == 1;
}

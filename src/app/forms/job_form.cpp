#include "app/forms/job_form.h"

#include "app/forms/questions.h"
#include "app/forms/run_form.h"
#include "app/language/app_language.h"
#include "app/look/colours.h"

namespace {

enum eText { kTextTitle, kTextNotice };
enum eModalResult { kFailed, kSucceeded };

constexpr sSize kFormSize{350, 110};
constexpr sSize kLabelSize{340, 16};
// So that the form is seen.
constexpr unsigned kPauseMs = 500;

constexpr int kActionResult = cCustomForm::kActionInit + 1;

struct cProgressAction : cChildAction {
    explicit cProgressAction(int jobResult) : cChildAction(kActionResult), result(jobResult) {}

    int result;
};

} // namespace

void cJobForm::cFormJob::OnStart()
{
    SleepMs(kPauseMs);
}

bool cJobForm::Run(cChildElement* owner, std::unique_ptr<cJobForm> form)
{
    const char* const title = GetAppString(form->GetStringSection(), kTextTitle);
    return title && RunForm(owner, title, kFormSize, std::move(form)) == kSucceeded;
}

void cJobForm::PostResult(int result)
{
    PostAction(std::make_unique<cProgressAction>(result));
}

void cJobForm::OnCreate()
{
    cCustomForm::OnCreate();
    GetClientPanel()->AttachChild(&m_label, 0, 0, kLabelSize.width, kLabelSize.height);
    m_label.SetText(GetString(kTextNotice), eTextAlign::Centre, false);
    m_label.SetColours(kFormText, kWhite, kWhite);
    if (!GetJob().Start())
        PostResult(cJob::kExceptionResult);
}

bool cJobForm::OnCloseQuery()
{
    GetJob().RequestStop();
    return false;
}

bool cJobForm::OnAction(cChildElement* sender, cChildAction* action)
{
    if (sender == this && action->code == kActionResult) {
        // The form's line no longer says what happens, and the report would cover it and leave an empty window.
        SetWindowVisible(false);
        EndModal(Report(static_cast<cProgressAction*>(action)->result) ? kSucceeded : kFailed);
        return true;
    }
    if (IsQuestion(*this, sender, action))
        return AnswerAlone(sender, action);
    return cCustomForm::OnAction(sender, action);
}

bool cJobForm::AnswerAlone(cChildElement* sender, cChildAction* action)
{
    // Over the form the question would cover its line and leave an empty window around it. The job waits meanwhile.
    SetWindowVisible(false);
    AnswerQuestion(*this, sender, action);
    SetWindowVisible(true);
    return true;
}

/*
 * Removes the manager program after asking the user. ShowRemover runs a small form whose job does
 * the checks, the question and the deletion, and returns the outcome as a number. The form's
 * Report turns that number back into a result, shows the message for it and tells whether the
 * manager is gone.
 */
#include "app/uninstall/remover.h"

#include "app/core/installed_records.h"
#include "app/core/uninstall/remove_manager.h"
#include "app/forms/job_form.h"
#include "app/forms/questions.h"
#include "app/language/app_language.h"
#include "controls/dialogs/message_form.h"

using enum eRemovalResult;

namespace {

// The messages of the results follow in their order.
enum eText { kTextAskRemove = 2, kTextFirstResult };

class cRemoverJob : public cJobForm::cFormJob
{
public:
    cRemoverJob(cJobForm& form, const char* programPath) : cFormJob(form), m_programPath(programPath) {}
    // Joins here, while m_programPath still exists for Run to use.
    ~cRemoverJob() override { StopAndJoin(); }

private:
    int Run() override { return static_cast<int>(Remove()); }

    eRemovalResult Remove()
    {
        // Comes before the question, so that it is asked in the stored language.
        ApplyStoredUILanguage();
        // Checked before the question, so the user is not asked about a removal that would be
        // refused.
        if (!ListRecordedPackages().IsEmpty())
            return PackagesRemain;
        return AskForConfirmation(m_form, kTextAskRemove) ? DeleteManagerFiles(m_programPath.Text()) : Declined;
    }

    const _guardchar<char> m_programPath;
};

class cRemoverUI : public cJobForm
{
public:
    explicit cRemoverUI(const char* programPath) : m_job(*this, programPath) {}

    const char* GetStringSection() const override { return "zera::rem"; }

private:
    cJob& GetJob() override { return m_job; }

    // The message number is the result's value added to kTextFirstResult, so the texts must keep
    // the order of eRemovalResult. A manager that was not installed counts as gone, and Declined
    // shows no message.
    bool Report(int jobResult) override
    {
        const auto result = static_cast<eRemovalResult>(jobResult);
        const bool gone = result == Removed || result == NotInstalled;
        if (gone)
            ShowInfoMessage(this, GetString(kTextFirstResult + jobResult));
        else if (result == PackagesRemain || result == CannotDelete)
            ShowErrorMessage(this, GetString(kTextFirstResult + jobResult));
        return gone;
    }

    cRemoverJob m_job;
};

} // namespace

bool ShowRemover(const char* programPath, cChildElement* owner)
{
    return cJobForm::Run(owner, std::make_unique<cRemoverUI>(programPath));
}

int RemoveManager(const char* programPath)
{
    return ShowRemover(programPath, nullptr) ? 0 : 1;
}

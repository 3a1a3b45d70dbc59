/*
 * Runs an uninstall as a job behind a form. The job first settles the interface language, then
 * hands itself to UninstallPackage as the listener through which the user is asked. Its result
 * travels as an int to Report, which turns it into a message and a success flag; RunUninstall
 * turns the form's outcome into 0 or 1. The detail that the job fills is read by the form only in
 * Report.
 */
#include "app/uninstall/uninstall.h"

#include "app/core/installed_records.h"
#include "app/core/uninstall/uninstall_package.h"
#include "app/forms/job_form.h"
#include "app/forms/questions.h"
#include "app/language/app_language.h"
#include "controls/dialogs/message_form.h"
#include "lang/languages.h"

using enum eUninstallResult;

namespace {

// The messages of the results follow in their order.
enum eText { kTextAskDeregister = 2, kTextAskRemove, kTextFileInUse, kTextFirstResult };

class cUninstallInitJob : public cJobForm::cFormJob, cUninstallListener
{
public:
    cUninstallInitJob(cJobForm& form, const char* codename) : cFormJob(form), m_codename(codename) {}
    // Joins here, while the members that Run uses still exist; by the time a base destructor runs
    // they are gone.
    ~cUninstallInitJob() override { StopAndJoin(); }

private:
    int Run() override
    {
        return static_cast<int>(SettleLanguage() ? UninstallPackage(m_codename.Text(), *this, m_detail) : Cancelled);
    }

public:
    // Once the job has ended.
    const sUninstallDetail& Detail() const { return m_detail; }

private:
    // False when the user cancels.
    bool SettleLanguage();

    bool ConfirmRemoval() override { return AskForConfirmation(m_form, kTextAskRemove); }
    bool ConfirmDeregistration() override { return AskForConfirmation(m_form, kTextAskDeregister); }
    bool AskToTryAgain(const char* path) override { return AskToReleaseFile(m_form, kTextFileInUse, path); }

    const _guardchar<char> m_codename;
    sUninstallDetail m_detail;
};

bool cUninstallInitJob::SettleLanguage()
{
    const auto recorded = cInstalledRecord(m_codename.Text()).GetInteger(kLanguageField);
    // The bound is checked before the value is used as a language. A missing, too large or refused
    // one leads to the question below.
    if (recorded && *recorded < kLanguageCount && SetUILanguage(*recorded))
        return true;

    _chainlist<int> languages;
    for (int language = 0; language < kLanguageCount; ++language)
        if (IsUILanguageAvailable(language))
            languages.Append(language);
    return AskForLanguage(m_form, languages, GetDefaultUILanguage(), m_codename.Text()) != kLangNone;
}

class cUninstallInitUI : public cJobForm
{
public:
    explicit cUninstallInitUI(const char* codename) : m_job(*this, codename) {}

    const char* GetStringSection() const override { return "zera::unin"; }

private:
    cJob& GetJob() override { return m_job; }

    bool Report(int jobResult) override
    {
        // An exception leaves no uninstall result, so its code is replaced before the cast.
        const auto result = jobResult == cJob::kExceptionResult ? Failed : static_cast<eUninstallResult>(jobResult);
        // Those that name nothing ignore the texts given.
        const sUninstallDetail& detail = m_job.Detail();
        // With kTextFirstResult at 5, a result of value 2 takes text 7.
        const _guardchar<char> text = FormatText(GetString(kTextFirstResult + static_cast<int>(result)),
                                                 detail.path.c_str(), detail.codename.c_str());
        if (result == Removed || result == Deregistered || result == Cancelled)
            ShowInfoMessage(this, text.Text());
        else
            ShowErrorMessage(this, text.Text());
        // Deregistered and Cancelled get an information box too, yet only Removed counts as
        // success.
        return result == Removed;
    }

    cUninstallInitJob m_job;
};

} // namespace

int RunUninstall(const char* codename, cChildElement* owner)
{
    // A null or empty codename gives 1 before any form is made.
    return codename && *codename && cJobForm::Run(owner, std::make_unique<cUninstallInitUI>(codename)) ? 0 : 1;
}

#include "app/wizard/install_start.h"

#include "app/core/installed_records.h"
#include "app/forms/job_form.h"
#include "app/forms/questions.h"
#include "app/language/app_language.h"
#include "app/wizard/wizard.h"
#include "controls/dialogs/message_form.h"
#include "lang/languages.h"

using enum eStartResult;

namespace {

// From NewerInstalled on, a result's number is the id of its message. A journal that can't be acted on, and a file that
// another package's record may name, have messages of their own, after those.
enum eText { kTextBadPackagePath = 2, kTextBadPackage, kTextUnusableJournal = 14, kTextPerhapsAnothersFile };

class cInstallInitJob : public cJobForm::cFormJob
{
public:
    cInstallInitJob(cJobForm& form, cInstallContext& context) : cFormJob(form), m_context(context) {}
    ~cInstallInitJob() override { StopAndJoin(); }

private:
    int Run() override { return static_cast<int>(Check()); }

    eStartResult Check()
    {
        if (const eStartResult result = m_context.OpenPackage(); result != Ready)
            return result;
        const int language = AskForLanguage(m_form, m_context.languages, Preselection(), m_context.codename.Text());
        if (language == kLangNone)
            return Cancelled;
        m_context.SetLanguage(language);
        return m_context.CompareWithInstalled();
    }

    int Preselection() const
    {
        const auto recorded = cInstalledRecord(m_context.codename.Text()).GetInteger(kLanguageField);
        return recorded && *recorded < kLanguageCount ? static_cast<int>(*recorded) : *m_context.languages.begin();
    }

    cInstallContext& m_context;
};

class cInstallInitUI : public cJobForm
{
public:
    explicit cInstallInitUI(cInstallContext& context) : m_context(context), m_job(*this, context) {}

    const char* GetStringSection() const override { return "zera::iini"; }

private:
    cJob& GetJob() override { return m_job; }

    bool Report(int jobResult) override
    {
        const auto result = jobResult == cJob::kExceptionResult ? BadPackage : static_cast<eStartResult>(jobResult);
        if (result == BadPackagePath || result == BadPackage)
            ShowErrorMessage(this, GetString(result == BadPackage ? kTextBadPackage : kTextBadPackagePath));
        else if (result == NewerInstalled || result == UpToDate)
            ShowInfoMessage(this, GetString(jobResult));
        else if (result == CannotWrite && m_context.unusableJournal)
            ShowErrorMessage(this, FormatText(GetString(kTextUnusableJournal), m_context.failurePath.Text()).text);
        else if (result == ForeignFile && !m_context.failurePackage.IsEmpty())
            ShowErrorMessage(this, FormatText(GetString(kTextPerhapsAnothersFile), m_context.failurePath.Text(),
                                              m_context.failurePackage.Text())
                                       .text);
        else if (result != Ready && result != Cancelled)
            ShowErrorMessage(this, FormatText(GetString(jobResult), m_context.failurePath.Text()).text);
        return result == Ready;
    }

    cInstallContext& m_context;
    cInstallInitJob m_job;
};

bool RunInstallStart(cInstallContext& context)
{
    return cJobForm::Run(nullptr, std::make_unique<cInstallInitUI>(context));
}

} // namespace

int RunInteractiveInstall(const char* programPath, const char* packagePath, uint32_t byteOffset)
{
    cInstallContext context(programPath, packagePath, byteOffset);
    return RunInstallStart(context) ? RunInstallWizard(context) : 1;
}

#include "app/wizard/install_page.h"

#include "app/core/install/install_job.h"
#include "app/forms/questions.h"
#include "app/language/app_language.h"
#include "app/wizard/wizard_texts.h"

namespace {

enum eText { kTextPreparing, kTextUnpacking, kTextBackingUp, kTextApplying, kTextCleaningUp, kTextManagerEntry };

class cPageListener : public cInstallListener
{
public:
    explicit cPageListener(cJobPanel& page) : m_page(page) {}

    void SetStep(int step) override { m_page.SetStep(step); }
    void ShowLastStep() override { m_page.ShowLastStep(); }
    bool OnProgress(double percent) override { return m_page.OnProgress(percent); }
    bool AskToTryAgain(const char* path) override
    {
        return AskToReleaseFile(*m_page.GetParent(), kWizardFileInUse, path);
    }
    _guardchar<char> GetManagerEntryName() override { return m_page.GetString(kTextManagerEntry); }

private:
    cJobPanel& m_page;
};

} // namespace

bool cInstallerJobPanel::StartInstall(cInstallContext& context)
{
    std::vector<_guardchar<char>> steps;
    steps.emplace_back(GetString(kTextPreparing));
    for (const sVUZUVInstallItem& item : context.installItems)
        if (!item.unchanged)
            steps.push_back(FormatText(GetString(kTextUnpacking), item.target.Text()));
    m_filesToUnpack = static_cast<int>(steps.size()) - 1;
    for (const eText text : {kTextBackingUp, kTextApplying, kTextCleaningUp})
        steps.emplace_back(GetString(text));
    SetSteps(std::move(steps));

    m_context = &context;
    context.jobResult = eInstallResult::Unfinished;
    m_stop = eStop::Open;
    return Start();
}

bool cInstallerJobPanel::TryStop()
{
    eStop open = eStop::Open;
    if (!m_stop.compare_exchange_strong(open, eStop::Requested))
        return false;
    RequestStop();
    return true;
}

void cInstallerJobPanel::SetStep(int step)
{
    eStop open = eStop::Open;
    if (step > m_filesToUnpack && m_stop.compare_exchange_strong(open, eStop::Closed))
        PostCode(kActionStopsNoMore);
    cJobPanel::SetStep(step);
}

int cInstallerJobPanel::Run()
{
    cPageListener listener(*this);
    return InstallPackage(*m_context, &listener);
}

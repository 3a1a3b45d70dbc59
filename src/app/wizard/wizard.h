#pragma once

#include "app/wizard/deprecated_page.h"
#include "app/wizard/finish_page.h"
#include "app/wizard/install_page.h"
#include "app/wizard/target_page.h"
#include "controls/dialogs/message_form.h"
#include "sidoc/viewer/viewer.h"

// Shows the wizard for a package that has passed the start-up checks. Gives 1 when the install failed or was aborted,
// or the wizard could not be shown; closing it before the install gives 0.
int RunInstallWizard(cInstallContext& context);

// The wizard's window: the list of this install's pages, the current page and one button. There is no Back button: a
// page that was passed is reached through its row. For the GUI thread.
class cInstWizard : public cChildElement
{
public:
    explicit cInstWizard(cInstallContext& context) : m_context(context) {}

    // ---- The way through the pages (wizard.cpp)

    const char* GetStringSection() const override;
    void OnCreate() override;
    bool OnAction(cChildElement* sender, cChildAction* action) override;
    bool KeyDown(int key, bool shift, bool ctrl, bool alt) override;
    bool OnCloseQuery() override;

    // ---- The background, the heading and the page list (wizard_frame.cpp)

    bool WantsDoubleBuffer() const override { return true; }
    void OnPaint(cCanvas& canvas) override;
    bool OnPaintBackground(cCanvas& canvas, const sRect& area) override;
    void OnPointerButton(int x, int y, int button, bool pressed, bool ctrl, bool shift) override;
    void OnPointerMove(int x, int y) override;
    void OnCaptureLost() override { m_pressedRow = kNoPage; }

private:
    static constexpr int kNoPage = -1;

    enum class ePage { Welcome, Readme, Licence, Deprecated, Target, Install, Finish };

    struct sWizardPage {
        ePage kind;
        int labelText;
        int headingText;
    };

    void ListPages();
    void AttachPages();
    void AttachCheckBox(cCheckBoxChild& box, int text);

    ePage CurrentKind() const { return m_pages[m_current].kind; }
    void GoToPage(int index);
    void HidePages();
    // False for a page that has to be passed over.
    bool EnterPage(ePage kind);
    // With a check box, the user has to tick that to go on.
    void ShowDocument(cSiDocViewer& viewer, const cSiDocContainer* document, cCheckBoxChild* confirmation);
    void ShowDeprecatedList();
    void ShowRunningJob(cJobPanel& page);
    void EnableButton(bool enabled);

    void OnNext();
    // False to stay on the page.
    bool LeavePage();
    bool LeaveDeprecatedPage();
    void OnJobEnded();
    void AskAbortInstall();
    // A push button other than the main one, such as Browse, which Return then presses.

    // The row that can be clicked there, or kNoPage.
    int HitTestPageList(int x, int y) const;
    void PaintRow(cCanvas& canvas, int row) const;

    cInstallContext& m_context;
    std::vector<sWizardPage> m_pages;
    int m_current = kNoPage;
    int m_pressedRow = kNoPage;
    // From a job's start until its end is handled: the pages stay as they are, and the context is the job's.
    bool m_jobRunning = false;
    cWithdrawableQuestion m_abortQuestion;

    cSiDocViewer m_welcome;
    cSiDocViewer m_readme;
    cCheckBoxChild m_readmeBox;
    cSiDocViewer m_licence;
    cCheckBoxChild m_licenceBox;
    cDeprecatedList m_deprecatedList;
    cSoftUninstallerPanel m_removalPage;
    cFileSelectPanel m_targetPage;
    cInstallerJobPanel m_installPage;
    cFinishPanel m_finishPage;
    cWZIButton m_button;
};

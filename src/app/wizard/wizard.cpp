#include "app/wizard/wizard.h"

#include "app/forms/questions.h"
#include "app/forms/run_form.h"
#include "app/language/app_language.h"
#include "app/look/colours.h"
#include "app/wizard/wizard_look.h"
#include "app/wizard/wizard_texts.h"
#include "controls/dialogs/message_form.h"

namespace {

constexpr int kDeprecatedListInset = 10;
constexpr sPoint kCheckBoxPosition{193, 369};

_guardchar<char> TitleOf(const cInstallContext& context)
{
    const char* const name = context.GetString(kNameKey);
    const char* const format = GetAppString(kWizardSection, kWizardTitle);
    return name && format ? FormatText(format, name) : _guardchar<char>(name);
}

} // namespace

int RunInstallWizard(cInstallContext& context)
{
    const cPicture* const picture = GetWizardPicture();
    const bool closed =
        picture && RunForm(nullptr, TitleOf(context).Text(), {picture->GetWidth(), picture->GetHeight()},
                           std::make_unique<cInstWizard>(context)) == 0;
    return closed && context.jobResult == eInstallResult::Done ? 0 : 1;
}

const char* cInstWizard::GetStringSection() const
{
    return kWizardSection;
}

void cInstWizard::OnCreate()
{
    ListPages();
    AttachPages();
    // Last, since Tab reaches it after what the page holds.
    AddChild(&m_button, -126, -52, 100, 26);
    GoToPage(0);
}

void cInstWizard::ListPages()
{
    const auto addIf = [this](bool present, const sWizardPage& page) {
        if (present)
            m_pages.push_back(page);
    };
    addIf(m_context.GetWelcomeDoc(), {ePage::Welcome, kWizardWelcomeLabel, kWizardWelcomeHeading});
    addIf(m_context.GetReadmeDoc(), {ePage::Readme, kWizardReadmeLabel, kWizardReadmeHeading});
    addIf(m_context.GetEulaDoc(), {ePage::Licence, kWizardLicenceLabel, kWizardLicenceHeading});
    addIf(!m_context.deprecatedPackages.IsEmpty(),
          {ePage::Deprecated, kWizardDeprecatedLabel, kWizardDeprecatedHeading});
    addIf(!m_context.GetTargetFolder(), {ePage::Target, kWizardTargetLabel, kWizardTargetHeading});
    m_pages.push_back({ePage::Install, kWizardInstallLabel, kWizardInstallHeading});
    m_pages.push_back({ePage::Finish, kWizardFinishLabel, kWizardFinishHeading});
}

void cInstWizard::AttachPages()
{
    const auto [x, y, width, height] = kWizardPageRect;
    for (cChildElement* const page : std::initializer_list<cChildElement*>{
             &m_welcome, &m_readme, &m_licence, &m_removalPage, &m_targetPage, &m_installPage, &m_finishPage})
        AddChild(page, x, y, width, height);
    AddChild(&m_deprecatedList, x + kDeprecatedListInset, y + kDeprecatedListInset, width - 2 * kDeprecatedListInset,
             height - 2 * kDeprecatedListInset);
    m_deprecatedList.Build();
    AttachCheckBox(m_readmeBox, kWizardConfirmReadme);
    AttachCheckBox(m_licenceBox, kWizardAcceptLicence);
}

void cInstWizard::AttachCheckBox(cCheckBoxChild& box, int text)
{
    AttachChild(&box, kCheckBoxPosition.x, kCheckBoxPosition.y, 1, 1);
    box.SetText(GetString(text), eTextAlign::Left, false);
    box.SetTransparent(true);
    box.SetTextColour(kFormText);
    sSize size;
    box.GetPreferredSize(size);
    box.SetRect(kCheckBoxPosition.x, kCheckBoxPosition.y, size.width, size.height);
}

void cInstWizard::GoToPage(int index)
{
    if (m_jobRunning || index == m_current || index < 0 || index >= std::ssize(m_pages))
        return;
    HidePages();
    m_button.Enable();
    m_current = index;
    while (!EnterPage(CurrentKind()))
        ++m_current;
    m_button.SetCaption(GetString(CurrentKind() == ePage::Finish ? kWizardClose : kWizardNext), -1, false);
    // The keys act on what the new page shows, at once.
    FocusFirstTabStop();
    Invalidate();
}

void cInstWizard::HidePages()
{
    for (cChildElement* child = GetFirstChild(); child; child = GetNextChild(child))
        if (child != &m_button)
            child->Hide(false);
}

bool cInstWizard::EnterPage(ePage kind)
{
    switch (kind) {
    case ePage::Welcome:
        ShowDocument(m_welcome, m_context.GetWelcomeDoc(), nullptr);
        break;
    case ePage::Readme:
        ShowDocument(m_readme, m_context.GetReadmeDoc(), m_context.GetReadmeFlag() ? &m_readmeBox : nullptr);
        break;
    case ePage::Licence:
        ShowDocument(m_licence, m_context.GetEulaDoc(), &m_licenceBox);
        break;
    case ePage::Deprecated:
        ShowDeprecatedList();
        break;
    case ePage::Target:
        m_targetPage.Prepare(m_context);
        m_targetPage.Show(false);
        break;
    case ePage::Install:
        if (!m_installPage.StartInstall(m_context))
            return false;
        ShowRunningJob(m_installPage);
        break;
    case ePage::Finish:
        m_finishPage.Prepare(m_context);
        m_finishPage.Show(false);
        break;
    }
    return true;
}

void cInstWizard::ShowDocument(cSiDocViewer& viewer, const cSiDocContainer* document, cCheckBoxChild* confirmation)
{
    viewer.SetDocument(document, kWhite);
    viewer.Show(false);
    if (confirmation) {
        confirmation->SetChecked(false, false);
        confirmation->Show(false);
        EnableButton(false);
    }
}

void cInstWizard::ShowDeprecatedList()
{
    m_removalPage.Hide(false);
    m_deprecatedList.Fill(m_context.deprecatedPackages);
    m_deprecatedList.Show(true);
    EnableButton(true);
    FocusFirstTabStop();
}

void cInstWizard::ShowRunningJob(cJobPanel& page)
{
    m_jobRunning = true;
    HidePages();
    page.Show(true);
    EnableButton(false);
}

void cInstWizard::EnableButton(bool enabled)
{
    enabled ? m_button.Enable() : m_button.Disable(false);
    m_button.Invalidate();
}

// The button is disabled while a job runs, while a box waits for its tick, and once the wizard closes.
void cInstWizard::OnNext()
{
    if (m_button.IsEnabledSelf() && LeavePage())
        GoToPage(m_current + 1);
}

bool cInstWizard::LeavePage()
{
    switch (CurrentKind()) {
    case ePage::Readme:
        return !m_readmeBox.IsVisible() || m_readmeBox.IsChecked();
    case ePage::Licence:
        return m_licenceBox.IsChecked();
    case ePage::Deprecated:
        return LeaveDeprecatedPage();
    case ePage::Target:
        return m_targetPage.Validate();
    case ePage::Finish:
        EnableButton(false);
        m_finishPage.RunCheckedPrograms();
        EndModal(0);
        return false;
    default:
        return true;
    }
}

bool cInstWizard::LeaveDeprecatedPage()
{
    const auto choice = m_deprecatedList.Choose(m_context.deprecatedPackages);
    if (choice != cDeprecatedList::eChoice::Remove)
        return choice == cDeprecatedList::eChoice::Skip;
    if (!m_removalPage.Start(m_context.deprecatedPackages))
        return true;
    ShowRunningJob(m_removalPage);
    return false;
}

void cInstWizard::OnJobEnded()
{
    m_jobRunning = false;
    m_abortQuestion.Withdraw();
    // The packages that were removed have left the list.
    const bool removalFailed = CurrentKind() == ePage::Deprecated &&
                               std::ranges::any_of(m_context.deprecatedPackages, &sDeprecatedPackage::selected);
    if (removalFailed && !AskConfirmWarning(this, GetString(kWizardAskPartialRemoval)))
        ShowDeprecatedList();
    else
        GoToPage(m_current + 1);
}

// Only while the install unpacks is there anything to abort: once it replaces files, it runs to its end.
void cInstWizard::AskAbortInstall()
{
    if (CurrentKind() != ePage::Install || !m_jobRunning || !m_installPage.CanStop())
        return;
    if (m_abortQuestion.Ask(this, GetString(kWizardAskAbort)) && m_jobRunning)
        m_installPage.TryStop();
}

bool cInstWizard::OnAction(cChildElement* sender, cChildAction* action)
{
    const bool plain = action->code == kActionPlain;
    if (plain && sender == &m_button) {
        OnNext();
    } else if (plain && (sender == &m_readmeBox || sender == &m_licenceBox)) {
        // The click may have waited in the queue while its page was left.
        if (sender->IsVisible())
            EnableButton(static_cast<cCheckBoxChild*>(sender)->IsChecked());
    } else if (action->code == cJobPanel::kActionJobEnded && (sender == &m_installPage || sender == &m_removalPage)) {
        OnJobEnded();
    } else if (action->code == cInstallerJobPanel::kActionStopsNoMore && sender == &m_installPage) {
        m_abortQuestion.Withdraw();
    } else {
        return AnswerQuestion(*this, sender, action) || cChildElement::OnAction(sender, action);
    }
    return true;
}

// Return presses a button that shows the focus, as space does, and goes on as the main button would everywhere else.
bool cInstWizard::KeyDown(int key, bool shift, bool ctrl, bool alt)
{
    if (shift || ctrl || alt || (key != kKeyEscape && key != kKeyEnter))
        return cChildElement::KeyDown(key, shift, ctrl, alt);
    if (key == kKeyEnter && FocusedTakesReturnKey())
        return cChildElement::KeyDown(key, shift, ctrl, alt);
    key == kKeyEscape ? AskAbortInstall() : OnNext();
    return true;
}

bool cInstWizard::OnCloseQuery()
{
    return !m_jobRunning && (CurrentKind() == ePage::Finish || AskConfirm(this, GetString(kWizardAskClose)));
}

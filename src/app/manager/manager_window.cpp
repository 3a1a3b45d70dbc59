#include "app/manager/manager_window.h"

#include "app/core/installed_records.h"
#include "app/forms/run_form.h"
#include "app/language/app_language.h"
#include "app/look/package_style.h"
#include "app/manager/manager_texts.h"
#include "app/uninstall/remover.h"
#include "app/uninstall/uninstall.h"
#include "app/update/update_form.h"
#include "lang/library.h"
#include "package/manager_program.h"
#include "system/threads/cancellation.h"

namespace {

enum eResult { kResultClosed = 0, kResultLanguageSwitched = 10 };

constexpr sSize kWindowSize{770, 480};
constexpr int kMargin = 45;
constexpr int kBetweenMargins = -2 * kMargin - 1;
constexpr int kBottomRowTop = -40;
constexpr int kBottomRowHeight = 30;
constexpr sColour kRefreshFrameColour = 0xE2A74E;

// A reader that has not stopped by then waits for the network, and is cancelled.
constexpr unsigned kStopGraceMs = 100;

} // namespace

int RunManagerWindow()
{
    int result;
    do {
        const char* const title = GetAppString(kManagerSection, kManagerTextTitle);
        result = RunForm(nullptr, title, kWindowSize, std::make_unique<cPkgDeckForm>());
    } while (result == kResultLanguageSwitched);
    return result;
}

// ---- The reader

cPkgDeckForm::cConfigReaderJob::~cConfigReaderJob()
{
    StopAndWait(kStopGraceMs);
    StopAndJoin();
}

bool cPkgDeckForm::cConfigReaderJob::StartFor(cPkgDeckForm& form)
{
    m_form = &form;
    return Start();
}

int cPkgDeckForm::cConfigReaderJob::Run()
{
    ReadRecords();
    for (sInstalledEntry& entry : m_entries)
        if (!IsStopRequested())
            CheckForUpdate(entry.id.Text(), entry.newest);
    return 0;
}

void cPkgDeckForm::cConfigReaderJob::ReadRecords()
{
    // Only the waits for the network are to be cut short.
    const cNoCancellation noCancellation;
    for (const _guardchar<char>& id : ListRecordedPackages()) {
        if (IsStopRequested())
            break;
        if (auto entry = ReadInstalledEntry(id.Text()))
            m_entries.push_back(std::move(*entry));
    }
}

void cPkgDeckForm::cConfigReaderJob::OnFinish(int)
{
    m_form->PostCode(kActionReadingFinished);
}

// ---- The layout

const char* cPkgDeckForm::GetStringSection() const
{
    return kManagerSection;
}

void cPkgDeckForm::OnCreate()
{
    BuildTopRow();
    BuildPanels();
    BuildBottomRow();
    Refresh(cElementRef(nullptr));
}

void cPkgDeckForm::BuildTopRow()
{
    AttachChild(&m_titleButton, kMargin, 25, 1, 25);
    m_titleButton.SetCaption(GetString(kManagerTextInstalledPackages), -1, false);
    m_titleButton.SetSize(m_titleButton.GetPreferredWidth(), m_titleButton.GetHeight(), false);
    m_titleButton.SetLocked(true, false);
    // It is the only tab, and does nothing.
    m_titleButton.SetTabStop(false);
    AddChild(&m_languageSwitch, -71, 25, 25, 25);
}

void cPkgDeckForm::BuildPanels()
{
    AddChild(&m_listPanel, kMargin, 70, kBetweenMargins, 180);
    m_listPanel.SetColours(kWhite, kPackageFrameColour);
    m_listPanel.AddChild(&m_list, 5, 5, -11, -11);
    m_list.Build();

    AddChild(&m_message, kMargin, 150, kBetweenMargins, 22);
    m_message.SetColours(kMutedTextColour, kWhite, kWhite);

    AddChild(&m_details, kMargin, 255, kBetweenMargins, -296);
    m_details.Build();
}

void cPkgDeckForm::BuildBottomRow()
{
    AddChild(&m_removeLink, kMargin, kBottomRowTop, 1, 1);
    StylePackageLink(m_removeLink, GetString(kManagerTextRemoveManager));
    sSize size;
    m_removeLink.GetPreferredSize(size);
    AddChild(&m_removeLink, kMargin, kBottomRowTop + (kBottomRowHeight - size.height) / 2, size.width, size.height);
    m_removeLink.Hide(false);

    AddChild(&m_refreshButton, -161, kBottomRowTop, 114, kBottomRowHeight);
    m_refreshButton.SetCaption(GetString(kManagerTextRefresh), -1, false);
    m_refreshButton.SetColours(kWhite, kPackageAccentColour, kRefreshFrameColour, kButtonHighlightColour);
}

void cPkgDeckForm::OnPaint(cCanvas& canvas)
{
    canvas.FillRect(GetClientRect(), kWhite, kWhite);
}

// ---- Reading, and showing what was read

// The package and the focus stay where they were, since the list may come back in another order or without the
// package.
void cPkgDeckForm::Refresh(const cElementRef& focused)
{
    RememberChoice(focused);
    m_listPanel.Hide(true);
    m_details.Hide(true);
    m_details.ForgetEntry();
    m_refreshButton.Disable(true);
    m_titleButton.Disable(true);
    m_languageSwitch.Disable(true);
    m_message.SetText(GetString(kManagerTextReading), eTextAlign::Centre, true);
    m_message.Show(true);
    if (!m_reader.StartFor(*this))
        m_refreshButton.Enable();
}

void cPkgDeckForm::RememberChoice(const cElementRef& focused)
{
    m_choice.focused = focused;
    if (const sInstalledEntry* const entry = m_details.GetEntry()) {
        m_choice.id = entry->id;
        m_choice.row = m_list.RowOf(entry->id.Text());
    }
}

void cPkgDeckForm::FinishReading()
{
    m_list.SetEntries(m_reader.TakeEntries());
    m_refreshButton.Enable();
    m_titleButton.Enable();
    m_languageSwitch.Enable();
    const int row = ChosenRow();
    if (row >= 0) {
        m_message.Hide(true);
        m_removeLink.Hide(true);
        m_listPanel.Show(true);
        m_details.Show(true);
        ChooseRow(row);
    } else {
        m_message.SetText(GetString(kManagerTextNoPackages), eTextAlign::Centre, true);
        m_removeLink.Show(true);
    }
    const sInstalledEntry* const shown = m_details.GetEntry();
    PlaceFocus(shown && !m_choice.id.IsEmpty() && shown->id == m_choice.id.Text());
}

// The package chosen before, found by its codename; else the one that took its place in the list; -1 for none.
int cPkgDeckForm::ChosenRow() const
{
    if (m_list.RowCount() == 0)
        return -1;
    if (const int row = m_list.RowOf(m_choice.id.Text()); row >= 0)
        return row;
    return std::clamp(m_choice.row, 0, m_list.RowCount() - 1);
}

void cPkgDeckForm::ChooseRow(int row)
{
    m_list.SelectRow(row);
    SelectEntry(m_list.EntryAt(row));
}

// The focus goes back where it was, but never to the buttons of a package that the user did not choose; else to the
// list, or to Refresh when there is no list.
void cPkgDeckForm::PlaceFocus(bool samePackage)
{
    cChildElement* target = m_choice.focused.Get();
    const bool onDetails = target && m_details.HasDescendant(target);
    if (!target || !target->IsShown() || !target->IsEnabled() || (onDetails && !samePackage))
        target = m_listPanel.IsVisible() ? static_cast<cChildElement*>(&m_list) : &m_refreshButton;
    SetFocusTo(target);
}

void cPkgDeckForm::SelectEntry(sInstalledEntry* entry)
{
    // While the details are hidden, the list's entries are about to be replaced.
    if (entry && entry != m_details.GetEntry() && m_details.IsVisible())
        m_details.ShowDetails(*entry);
}

// ---- What the user asks for

bool cPkgDeckForm::OnAction(cChildElement* sender, cChildAction* action)
{
    const auto is = [&](const cChildElement& element, int code) { return sender == &element && action->code == code; };
    if (is(*this, kActionReadingFinished))
        FinishReading();
    else if (is(m_languageSwitch, cLangSwitchCtl::kActionLanguageChanged))
        EndModal(kResultLanguageSwitched);
    else if (is(m_list, cPackageList::kActionSelectionChanged))
        SelectEntry(m_list.EntryAt(m_list.GetSelectedRow()));
    else if (is(m_list, cPackageList::kActionRowActivated))
        RequestUpdate();
    else
        return (action->code == kActionPlain && OnClick(sender)) || cChildElement::OnAction(sender, action);
    return true;
}

bool cPkgDeckForm::OnClick(const cChildElement* sender)
{
    if (sender == &m_refreshButton) {
        // A second click may have been queued before the first disabled the button.
        if (m_refreshButton.IsEnabled())
            Refresh(cElementRef(&m_refreshButton));
    } else if (sender == &m_details.updateButton) {
        RequestUpdate();
    } else if (sender == &m_details.uninstallButton) {
        Uninstall();
    } else if (sender == &m_removeLink) {
        if (ShowRemover(kManagerProgramPath, this))
            EndModal(kResultClosed);
    } else {
        return false;
    }
    return true;
}

void cPkgDeckForm::RequestUpdate()
{
    const sInstalledEntry* const entry = m_details.GetEntry();
    if (entry && entry->HasUpdate() && ShowUpdateInfo({entry->name, entry->newest}, this))
        EndModal(kResultClosed);
}

void cPkgDeckForm::Uninstall()
{
    const sInstalledEntry* const entry = m_details.GetEntry();
    if (!entry)
        return;
    // Taken before the questions' windows take the focus away.
    const cElementRef focused(FindFocused());
    // The uninstall speaks the package's language.
    const int language = GetCurrentLanguage();
    RunUninstall(entry->id.Text(), this);
    SetUILanguage(language);
    Refresh(focused);
}

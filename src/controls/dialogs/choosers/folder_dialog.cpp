#include "controls/dialogs/choosers/folder_dialog.h"

#include "controls/dialogs/button_row.h"
#include "controls/dialogs/choosers/existing_folders.h"
#include "controls/dialogs/choosers/new_folder_form.h"
#include "controls/dialogs/message_form.h"
#include "controls/theme_pictures.h"

namespace {

enum eText {
    kTextComputer = 0,
    kTextFileExists = 1,
    kTextFolderExists = 2,
    kTextCannotCreateFolder = 3,
    kTextSpecialObjectExists = 4,
    kTextNewFolder = 5,
    kTextSelect = 6,
    kTextCancel = 7,
    kTextHomeFolder = 8,
    kTextFileSystem = 9,
};

constexpr sSize kDialogSize{500, 600};
constexpr sSize kMinSize{300, 350};
constexpr int kTreeHeight = -29;
constexpr int kPathFieldTop = -26;
constexpr int kPathFieldHeight = 18;
constexpr int kLongestPath = 32768;

constexpr int kNewFolderButton = 1;
constexpr int kNewFolderBarLeft = 10;

} // namespace

bool ShowFolderChooseDialog(cChildElement* owner, const char* title, _guardchar<char>& path,
                            const sFolderChooseOptions* options)
{
    if (!owner)
        return false;
    auto dialog = std::make_unique<cFolderChooseDialog>(path, options ? *options : sFolderChooseOptions());
    return owner->RunModal(title, kDialogSize.width, kDialogSize.height, std::move(dialog), true) ==
           cChooserForm::kAccepted;
}

void cFolderChooseDialog::OnCreate()
{
    cCustomForm::OnCreate();
    SetMinSize(kMinSize.width, kMinSize.height);
    AddTitleToolBar(m_titleBar);

    GetClientPanel()->AddChild(&m_tree, 0, 0, -1, kTreeHeight);
    GetClientPanel()->AddChild(&m_pathField, 0, kPathFieldTop, -1, kPathFieldHeight);
    m_pathField.SetCapacity(kLongestPath);
    m_tree.FillRoots(GetString(kTextComputer), {GetString(kTextHomeFolder), GetString(kTextFileSystem)});
    AddButtons(GetString(kTextSelect), kImageOpen, GetString(kTextCancel));
    if (m_offersNewFolder)
        AddNewFolderButtons();

    OpenInitialFolder();
    m_pathField.Focus();
}

void cFolderChooseDialog::AddNewFolderButtons()
{
    AttachButtonRow(*this, m_newFolderBar, &ThemePictures());
    m_newFolderBar.SetButtonsFocusable(false);
    for (cToolBarChild* const bar : {&m_titleBar, &m_newFolderBar})
        bar->SetButton(kNewFolderButton, GetString(kTextNewFolder), kImageNewFolder);

    const int height = ThemeMetric(kMetricButtonRowHeight);
    AddChild(&m_newFolderBar, kNewFolderBarLeft, -(height + ThemeMetric(kMetricButtonRowGapBelow)) - 1,
             m_newFolderBar.GetButtonsWidth(), height);
}

void cFolderChooseDialog::EnableNewFolderButtons(bool enable)
{
    for (cToolBarChild* const bar : {&m_titleBar, &m_newFolderBar})
        bar->EnableButton(kNewFolderButton, enable);
}

// A folder that does not exist yet, such as a proposed install folder, opens at its nearest existing ancestor and
// stays in the field.
void cFolderChooseDialog::OpenInitialFolder()
{
    const _guardchar<char> given = std::exchange(m_path, {});
    if (GetPathType(given.Text()) == ePathType::File) {
        OpenPath(ExistingParentOf(given.text).text);
    } else if (IsFolder(given.text)) {
        OpenPath(given.text);
    } else if (const _guardchar<char> ancestor = NearestExistingAncestor(given.text); !ancestor.IsNull()) {
        OpenPath(ancestor.text);
        m_pathField.SetText(given.text);
    }
    EnableNewFolderButtons(!m_path.IsEmpty());
}

void cFolderChooseDialog::OpenPath(const char* path)
{
    if (IsFolder(path))
        SetCurrentPath(m_tree.OpenPath(path).text);
}

void cFolderChooseDialog::SetCurrentPath(const char* path)
{
    m_path = path;
    m_pathField.SetText(path);
    m_shownPath = m_pathField.GetCaption();
}

// A typed path is opened first, and accepted the next time.
bool cFolderChooseDialog::OnOK()
{
    const _guardchar<char> typed = m_pathField.GetCaption();
    if (!m_path.IsEmpty() && typed == m_shownPath)
        EndModal(kAccepted);
    else
        OpenPath(typed.text);
    return true;
}

bool cFolderChooseDialog::OnAction(cChildElement* sender, cChildAction* action)
{
    if (sender == &m_tree)
        OnTreeAction(*action);
    else if (m_titleBar.ClickedButton(sender, action) || m_newFolderBar.ClickedButton(sender, action))
        NewFolder();
    return cChooserForm::OnAction(sender, action);
}

void cFolderChooseDialog::OnTreeAction(const cChildAction& action)
{
    const auto folder = [&]() -> auto&
    {
        return static_cast<cFolderTreeChild::cFolder&>(
            *static_cast<const cTreeViewChild::cTreeItemAction&>(action).item);
    };
    if (action.code == cTreeViewChild::kActionCurrentChanged) {
        // Listing a folder that the user has left again would bring the selection back to it.
        if (&folder() == m_tree.GetCurrentItem())
            OnFolderChosen(folder());
    } else if (action.code == cTreeViewChild::kActionItemContext) {
        const auto& request = static_cast<const cTreeViewChild::cTreeItemCtxAction&>(action);
        RunContextMenu(folder().path, {request.x, request.y});
    }
}

void cFolderChooseDialog::OnFolderChosen(cFolderTreeChild::cFolder& folder)
{
    if (!folder.listed)
        m_tree.ListFolder(folder);
    SetCurrentPath(folder.path.text);
    EnableNewFolderButtons(!m_path.IsEmpty());
}

// Takes a copy of the path, since the tree may change while the menu is open.
void cFolderChooseDialog::RunContextMenu(_guardchar<char> path, sPoint at)
{
    if (path.IsEmpty() || !OfferCommand(m_tree, at, GetString(kTextNewFolder)))
        return;
    SetCurrentPath(path.text);
    NewFolder();
}

void cFolderChooseDialog::NewFolder()
{
    _guardchar<char> name;
    if (m_path.IsEmpty() || !ShowNewFolderNameDialog(this, name))
        return;
    const _guardchar<char> path = JoinPath(m_path.text, name.text);
    switch (GetPathType(path.text)) {
    case ePathType::None:
        if (MakeDirectory(path.text))
            OpenPath(path.text);
        else
            ShowErrorMessage(this, GetString(kTextCannotCreateFolder));
        break;
    case ePathType::File:
        ShowErrorMessage(this, GetString(kTextFileExists));
        break;
    case ePathType::Directory:
        ShowWarningMessage(this, GetString(kTextFolderExists));
        break;
    default:
        ShowErrorMessage(this, GetString(kTextSpecialObjectExists));
    }
}

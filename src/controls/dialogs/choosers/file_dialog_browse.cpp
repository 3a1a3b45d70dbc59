// How the file dialog gets from one listing to the next.
#include "controls/dialogs/choosers/file_dialog.h"

#include "controls/dialogs/choosers/file_choose_texts.h"
#include "controls/dialogs/choosers/new_folder_form.h"
#include "controls/dialogs/message_form.h"
#include "system/files/browse_roots.h"
#include "system/files/paths.h"
#include "system/files/places.h"

bool cFileChooseDialog::OnAction(cChildElement* sender, cChildAction* action)
{
    if (sender == &m_list && OnListAction(*action))
        return true;
    if (sender == &m_filterBox && action->code == cComboBoxChild::kActionSelected)
        OnFilterChosen();
    else if (sender == &m_navigationBar && action->code == cNavigationChild::kActionPath)
        OnFolderRead();
    else if (const auto button = m_placeBar.ClickedButton(sender, action); button && !IsReading())
        OnPlaceButton(*button);
    return cChooserForm::OnAction(sender, action);
}

void cFileChooseDialog::FillList(bool sorted, const char* selectName)
{
    m_list.Fill({m_pattern.text, m_descriptor.showHidden}, sorted, selectName);
    m_placeBar.EnableButton(kNewFolderButton, m_list.HasFolder());
    m_list.Focus();
}

void cFileChooseDialog::OnFolderRead()
{
    if (auto result = m_reader.TakeResult()) {
        m_list.SetListing(std::move(result->listing));
        FillList(true, result->selectName.text);
    }
    m_navigationBar.PostRequest(std::make_unique<cChildAction>(cNavigationChild::kRequestIdle));
}

void cFileChooseDialog::ApplyPattern(const char* pattern)
{
    m_pattern = pattern;
    if (m_list.HasFolder())
        FillList(true);
}

void cFileChooseDialog::OnFilterChosen()
{
    if (m_filterBox.GetSelection() < 0)
        return;
    const auto index = static_cast<int64_t>(m_filterBox.GetItemData(m_filterBox.GetSelection()));
    const sFileFilter* const filter = FilterAt(index);
    if (filter)
        m_descriptor.filterIndex = index;
    ApplyPattern(filter ? filter->pattern.text : kAllFilesPattern);
}

void cFileChooseDialog::OnPlaceButton(int button)
{
    switch (button) {
    case kHomeButton:
        GoHome();
        break;
    case kPlacesButton:
        ShowPlaces();
        m_navigationBar.SetCurrentPath("");
        break;
    case kNewFolderButton:
        CreateNewFolder();
        break;
    }
}

void cFileChooseDialog::GoHome()
{
    if (_guardchar<char> home; GetHomeDirectory(home))
        NavigateTo(home.text);
}

void cFileChooseDialog::ShowPlaces()
{
    cDirListing places;
    ListBrowseRoots(places, {GetString(filechoose::kHomeFolder), GetString(filechoose::kFileSystem)});
    m_list.SetListing(std::move(places));
    FillList(false);
}

void cFileChooseDialog::Refresh()
{
    if (m_list.HasFolder())
        NavigateTo(m_list.GetFolder());
    else
        ShowPlaces();
}

bool cFileChooseDialog::OnListAction(const cChildAction& action)
{
    const auto row = [&] { return static_cast<const cListViewChild::cListViewItemAction&>(action).row; };
    switch (action.code) {
    case cListViewChild::kActionSelectionChanged:
        // The action may be older than the listing.
        if (row() == m_list.GetSelectedRow() && m_list.IsFile(row()))
            ShowSelectedName(row());
        return true;
    case cListViewChild::kActionRowActivated:
        if (!IsReading() && row() == m_list.GetSelectedRow())
            OpenRow(row());
        return true;
    case cListViewChild::kActionRefreshKey:
        if (!IsReading())
            Refresh();
        return true;
    case kActionContextRequest:
        if (const auto& request = static_cast<const cCtxRequestAction&>(action); !IsReading())
            RunContextMenu({request.x, request.y});
        return true;
    default:
        return action.code == cListViewChild::kActionBackspaceKey;
    }
}

// The field holds UTF-16, which cannot keep every name's bytes; while it shows the name unchanged, the entry's own
// path stands for it.
void cFileChooseDialog::ShowSelectedName(int row)
{
    m_nameField.SetText(m_list.GetEntry(row)->name.text);
    m_shownName = m_nameField.GetCaption();
    m_shownPath = m_list.GetEntryPath(row);
}

void cFileChooseDialog::OpenRow(int row)
{
    if (m_list.IsFile(row))
        Accept(m_list.GetEntryPath(row).text);
    else if (m_list.CanEnter(row))
        NavigateTo(m_list.GetEntryPath(row).text);
}

void cFileChooseDialog::RunContextMenu(sPoint at)
{
    const auto offer = [&](filechoose::eText text) { return OfferCommand(m_list, at, GetString(text)); };
    const int row = m_list.GetSelectedRow();
    if (row == kNoRow) {
        if (m_saving && offer(filechoose::kNewFolder))
            CreateNewFolder();
    } else if (m_list.IsFile(row)) {
        if (offer(m_saving ? filechoose::kSaveHere : filechoose::kOpen))
            AcceptRowAndSelection(row);
    } else if ((!m_saving || m_list.CanEnter(row)) && offer(filechoose::kOpen)) {
        OpenRow(row);
    }
}

void cFileChooseDialog::CreateNewFolder()
{
    _guardchar<char> name;
    if (!m_list.HasFolder() || !ShowNewFolderNameDialog(this, name))
        return;
    const _guardchar<char> path = JoinPath(m_list.GetFolder(), name.text);
    const ePathType type = GetPathType(path.text);
    if (type == ePathType::Directory || (type == ePathType::None && MakeDirectory(path.text)))
        NavigateTo(path.text);
    else if (type == ePathType::None)
        ShowErrorMessage(this, GetString(filechoose::kCannotCreateFolder));
    else
        ShowErrorMessage(
            this, GetString(type == ePathType::File ? filechoose::kFileExists : filechoose::kSpecialObjectExists));
}

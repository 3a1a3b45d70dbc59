// How the file dialog gets from what was typed or selected to its result.
#include "controls/dialogs/choosers/file_dialog.h"

#include "controls/dialogs/choosers/existing_folders.h"
#include "controls/dialogs/choosers/file_choose_texts.h"

#include <string>

namespace {

// Letter case counts, as it does for all names here.
_guardchar<char> WithExtension(std::string_view name, std::string_view extension)
{
    const size_t dot = name.rfind('.');
    if (dot != name.npos && name.substr(dot + 1) == extension)
        return _guardchar<char>(name);
    return _guardchar<char>(std::string(name).append(".").append(extension));
}

} // namespace

// False passes Enter on to the focused control, such as the navigation bar's path box.
bool cFileChooseDialog::OnOK()
{
    if (m_navigationBar.GetState() != eNavigationState::Idle)
        return false;
    const _guardchar<char> typed = m_nameField.GetCaption();
    if (typed.IsEmpty()) {
        m_nameField.Focus();
        return false;
    }
    if (!AllowsSeveral() && AcceptShownSelection(typed))
        return true;
    NormalizePath(typed.text);
    if (typed.View().find_first_of("*?") != std::string_view::npos) {
        ApplyTypedPattern(typed.text);
        return false;
    }
    if (const int row = AllowsSeveral() ? FirstSelectedFile() : kNoRow; row != kNoRow) {
        AcceptRowAndSelection(row);
        return true;
    }
    return AcceptTypedPath(typed.text);
}

void cFileChooseDialog::ApplyTypedPattern(const char* pattern)
{
    const auto text = [this](filechoose::eText id) { return std::string(_guardchar<char>(GetString(id)).View()); };
    const sFileFilter* const filter =
        m_descriptor.labelCustomWithFilterName ? FilterAt(m_descriptor.filterIndex) : nullptr;
    const std::string start =
        filter ? filter->name.Text() + (" (" + text(filechoose::kFilter)) + ": " : text(filechoose::kCustom) + " (";
    m_filterBox.SetText((start + pattern + ")").c_str());
    ApplyPattern(pattern);
}

bool cFileChooseDialog::AcceptShownSelection(const _guardchar<char>& typed)
{
    const int row = m_list.GetSelectedRow();
    if (row == kNoRow || !m_list.IsFile(row))
        return false;
    const bool fieldUnchanged = typed == m_shownName;
    const bool sameEntry = m_list.GetEntryPath(row) == m_shownPath;
    if (!fieldUnchanged || !sameEntry)
        return false;
    Accept(m_shownPath.text);
    return true;
}

// A relative name means the listed folder, never the process's working folder.
bool cFileChooseDialog::AcceptTypedPath(const char* typed)
{
    const bool absolute = *typed == '/';
    if (!absolute && !m_list.HasFolder())
        return false;
    const _guardchar<char> path = JoinPath(absolute ? "" : m_list.GetFolder(), typed);
    const ePathType type = GetPathType(path.text);
    if (type == ePathType::Directory) {
        m_nameField.SetText("");
        NavigateTo(path.text);
        return false;
    }
    const bool isNewFile = m_saving && type == ePathType::None && !ExistingParentOf(path.text).IsNull();
    if (type != ePathType::File && !isNewFile)
        return false;
    Accept(path.text);
    return true;
}

int cFileChooseDialog::FirstSelectedFile() const
{
    int row = m_list.GetNextSelectedRow(kNoRow);
    while (row != kNoRow && !m_list.IsFile(row))
        row = m_list.GetNextSelectedRow(row);
    return row;
}

void cFileChooseDialog::AcceptRowAndSelection(int row)
{
    _chainlist<_guardchar<char>> others;
    for (int other = FirstSelectedFile(); other != kNoRow; other = m_list.GetNextSelectedRow(other))
        if (other != row && m_list.IsFile(other))
            others.Append(m_list.GetEntryPath(other));
    Accept(m_list.GetEntryPath(row).text, std::move(others));
}

void cFileChooseDialog::Accept(const char* path, _chainlist<_guardchar<char>> furtherFiles)
{
    m_descriptor.name = path;
    m_descriptor.furtherFiles = std::move(furtherFiles);
    FinishAccept();
}

void cFileChooseDialog::FinishAccept()
{
    const sFileFilter* const filter = FilterAt(m_descriptor.filterIndex);
    if (m_saving && filter && !filter->defaultExtension.IsNull())
        m_descriptor.name = WithExtension(m_descriptor.name.View(), filter->defaultExtension.View());
    if (!m_descriptor.extraPanel || m_descriptor.extraPanel->CanAccept())
        EndModal(kAccepted);
}

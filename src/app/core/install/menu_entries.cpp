#include "app/core/install/menu_entries.h"

#include "app/core/installed_files.h"
#include "package/desktop/desktop_entry.h"
#include "package/string_keys.h"
#include "system/files/file_system.h"

#include <algorithm>

using enum eInstallResult;

namespace {

bool IsFile(const std::string& path)
{
    return GetOwnPathType(path.c_str()) == ePathType::File;
}

} // namespace

eInstallResult cMenuEntries::Replace(const std::vector<std::string>& madeOnTheWay)
{
    Plan();
    if (const eInstallResult result = WriteDown(madeOnTheWay); result != Done)
        return result;
    for (auto step : {&cMenuEntries::WriteNew, &cMenuEntries::MoveAside, &cMenuEntries::Apply})
        if (const eInstallResult result = (this->*step)(); result != Done)
            return result;
    return Done;
}

// Two names can give one file, whose last text wins; a record that lists a path twice counts as damaged. An entry that
// cannot be made is left out, and the previous version's entry at its path goes.
void cMenuEntries::Plan()
{
    _chainlist<sVUZUVMenuItem> items;
    m_context.GetMenuItems(items);
    for (const sVUZUVMenuItem& item : items) {
        _guardchar<char> path;
        std::string text;
        if (item.program.IsEmpty() || !DesktopEntryPath(item.name.text, path))
            continue;
        if (!DesktopFileText(text, item.program.text, m_context.GetString(kGroupKey), item.name.text, item.icon.text,
                             item.comment.text, item.asRoot, item.arguments.text))
            text.clear();
        const auto same = std::ranges::find(m_entries, path.View(), &sEntry::path);
        if (same == m_entries.end())
            m_entries.push_back({path.Text(), std::move(text)});
        else
            same->text = std::move(text);
    }
    for (const auto& shortcut : m_context.previousShortcuts)
        if (std::ranges::find(m_entries, shortcut.value.View(), &sEntry::path) == m_entries.end())
            m_entries.push_back({shortcut.value.Text(), {}});
}

// Also the names at which the manager and its entry will be made, which an interruption would leave.
eInstallResult cMenuEntries::WriteDown(const std::vector<std::string>& madeOnTheWay)
{
    sPackageJournal& journal = m_context.journal;
    journal.entries.clear();
    for (const sEntry& entry : m_entries)
        journal.entries.push_back({entry.path, BackupPathOf(entry.path.c_str()).Text(), IsFile(entry.path)});
    journal.leftovers = madeOnTheWay;
    if (cJournalFile(m_context.turn.JournalPath()).Write(journal))
        return Done;
    m_context.failurePath = m_context.turn.JournalPath().c_str();
    return CannotWrite;
}

// An entry that cannot be written is left out, as one that cannot be made.
eInstallResult cMenuEntries::WriteNew()
{
    for (sEntry& entry : m_entries)
        if (!entry.text.empty() && !WriteTemporaryFile(entry.path.c_str(), entry.text, kPublicFilePermissions))
            entry.text.clear();
    return Done;
}

eInstallResult cMenuEntries::MoveAside()
{
    for (const sPackageJournal::sFile& entry : m_context.journal.entries) {
        if (entry.existed && !RenameFile(entry.path.c_str(), entry.aside.c_str())) {
            m_context.failurePath = entry.aside.c_str();
            return CannotBackUp;
        }
    }
    return Done;
}

eInstallResult cMenuEntries::Apply()
{
    m_context.newShortcuts.Clear();
    for (const sEntry& entry : m_entries) {
        if (entry.text.empty())
            continue;
        if (!RenameFile(TemporaryPathOf(entry.path.c_str()).text, entry.path.c_str())) {
            m_context.failurePath = entry.path.c_str();
            return CannotApply;
        }
        m_context.newShortcuts.Append(_guardchar<char>(entry.path.c_str()));
    }
    return Done;
}

void cMenuEntries::RemoveAsides() const
{
    for (const sPackageJournal::sFile& entry : m_context.journal.entries)
        RemoveFile(entry.aside.c_str());
}

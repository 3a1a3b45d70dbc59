#include "app/core/install/menu_entries.h"

#include "app/core/installed_files.h"
#include "package/desktop/desktop_entry.h"
#include "package/string_keys.h"
#include "system/files/file_system.h"

#include <algorithm>

using enum eInstallResult;

namespace {

constexpr std::string_view kDraftSuffix = ".tmp", kAsideSuffix = ".bkp";

bool IsFile(const std::string& path)
{
    return GetOwnPathType(path.c_str()) == ePathType::File;
}

// A folder, or another thing that no rename of a file replaces, may stand where an entry would go; it is not ours.
bool CanTakeEntry(const char* path)
{
    const ePathType type = GetOwnPathType(path);
    return type == ePathType::None || type == ePathType::File || type == ePathType::Link;
}

} // namespace

eInstallResult cMenuEntries::Replace(const sManagerDrafts& manager)
{
    Plan();
    if (const eInstallResult result = WriteDown(manager); result != Done)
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
    m_context.GetPlacedMenuItems(items);
    for (const sVUZUVMenuItem& item : items) {
        _guardchar<char> path;
        std::string text;
        if (item.program.IsEmpty() || !DesktopEntryPath(item.name.text, path) || !CanTakeEntry(path.Text()))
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

// Also the names at which the manager and its entry will be made, which an interruption would leave. An entry for which
// no names of its own can be had is left out.
eInstallResult cMenuEntries::WriteDown(const sManagerDrafts& manager)
{
    sPackageJournal& journal = m_context.journal;
    journal.entries.clear();
    for (const sEntry& entry : m_entries) {
        const std::string digest = entry.text.empty() ? "" : EntryDigest(entry.text);
        sPackageJournal::sEntry written{entry.path, {}, {}, IsFile(entry.path), digest};
        if (RandomPathBeside(entry.path, kDraftSuffix, written.draft) &&
            RandomPathBeside(entry.path, kAsideSuffix, written.aside))
            journal.entries.push_back(std::move(written));
    }
    std::erase_if(m_entries, [&](const sEntry& entry) {
        return std::ranges::find(journal.entries, entry.path, &sPackageJournal::sEntry::path) == journal.entries.end();
    });
    journal.leftovers = manager.Chosen();
    if (cJournalFile(m_context.turn.JournalPath()).Write(journal))
        return Done;
    m_context.failurePath = m_context.turn.JournalPath().c_str();
    return CannotWrite;
}

// An entry that cannot be written is left out, as one that cannot be made.
eInstallResult cMenuEntries::WriteNew()
{
    for (size_t index = 0; index < m_entries.size(); ++index) {
        sEntry& entry = m_entries[index];
        const std::string& draft = m_context.journal.entries[index].draft;
        if (!entry.text.empty() && !WriteNewFile(draft.c_str(), entry.text, kPublicFilePermissions))
            entry.text.clear();
    }
    return Done;
}

// Another package's uninstall may have removed an entry of the same name since.
eInstallResult cMenuEntries::MoveAside()
{
    for (const sPackageJournal::sEntry& entry : m_context.journal.entries) {
        if (!entry.existed || GetOwnPathType(entry.path.c_str()) == ePathType::None)
            continue;
        if (!RenameFile(entry.path.c_str(), entry.aside.c_str())) {
            m_context.failurePath = entry.aside.c_str();
            return CannotBackUp;
        }
    }
    return Done;
}

// A folder that was made at an entry's path meanwhile keeps its place, and the entry is left out.
eInstallResult cMenuEntries::Apply()
{
    m_context.newShortcuts.Clear();
    for (size_t index = 0; index < m_entries.size(); ++index) {
        const sEntry& entry = m_entries[index];
        const std::string& draft = m_context.journal.entries[index].draft;
        if (entry.text.empty())
            continue;
        if (!RenameFile(draft.c_str(), entry.path.c_str())) {
            if (!CanTakeEntry(entry.path.c_str()) && RemoveFile(draft.c_str()))
                continue;
            m_context.failurePath = entry.path.c_str();
            return CannotApply;
        }
        m_context.newShortcuts.Append(_guardchar<char>(entry.path.c_str()));
    }
    return Done;
}

bool cMenuEntries::RemoveAsides() const
{
    bool removed = true;
    for (const sPackageJournal::sEntry& entry : m_context.journal.entries) {
        // The draft of one that was left out, too.
        for (const std::string* const path : {&entry.aside, &entry.draft})
            if (GetOwnPathType(path->c_str()) != ePathType::None)
                removed &= RemoveFile(path->c_str());
    }
    return removed;
}

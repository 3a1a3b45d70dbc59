#include "app/core/own_paths.h"

#include "app/core/app_settings.h"
#include "app/core/installed_files.h"
#include "app/core/installed_records.h"
#include "system/settings/full_config.h"

namespace {

using NameSet = _ordtree<cStrKey, bool>;

NameSet ChildrenOf(cApplicationConfig& store, const std::string& key)
{
    NameSet names;
    const auto add = [](const char* name, void* set) { return (*static_cast<NameSet*>(set))[name] = true; };
    store.EnumChildren(key.c_str(), add, &names);
    return names;
}

// A damaged count is bounded by the fields that the record has.
void AddListedFiles(cApplicationConfig& store, const std::string& base, NameSet& paths)
{
    uint64_t count = 0;
    if (!store.GetInteger((base + '/' + kRecordedFiles.countField).c_str(), count))
        return;
    count = std::min<uint64_t>(count, ChildrenOf(store, base).Count());
    for (uint64_t index = 0; index < count; ++index) {
        _guardchar<char> path;
        if (store.GetString((base + '/' + kRecordedFiles.itemField + std::to_string(index)).c_str(), path) &&
            !path.IsEmpty())
            paths[PlainPath(path.Text()).c_str()] = true;
    }
}

// A record in the user's store hides one of the same package in the machine's, but both name files of that package.
void AddOtherRecords(cApplicationConfig& store, std::string_view codename, NameSet& paths)
{
    for (const auto& name : ChildrenOf(store, kRecordsKey)) {
        const _guardchar<char> other = name.key.ToText();
        if (!other.IsEmpty() && other.View() != codename)
            AddListedFiles(store, std::string(kRecordsKey) + '/' + other.Text(), paths);
    }
}

} // namespace

std::string PlainPath(std::string path)
{
    for (const std::string_view filler : {"//", "/./"})
        for (size_t at = 0; (at = path.find(filler, at)) != path.npos;)
            path.erase(at, filler.size() - 1);
    return path;
}

void cOtherPackagesPaths::Read() const
{
    NameSet& paths = m_paths.emplace();
    cApplicationConfig* const settings = AppSettings();
    if (!settings)
        return;
    if (auto* const both = dynamic_cast<cWIAppFullConfig*>(settings)) {
        AddOtherRecords(both->GetSharedConfig(), m_codename, paths);
        AddOtherRecords(both->GetUserConfig(), m_codename, paths);
    } else {
        AddOtherRecords(*settings, m_codename, paths);
    }
}

bool cOtherPackagesPaths::Lists(std::string_view path) const
{
    if (!m_paths)
        Read();
    return m_paths->Contains(PlainPath(std::string(path)).c_str());
}

bool IsOwnToChange(const char* path, const std::optional<std::string>& known, const cOtherPackagesPaths& others)
{
    if (others.Lists(path))
        return false;
    return !known || IsSameFile(*known, FileIdentityText(path));
}

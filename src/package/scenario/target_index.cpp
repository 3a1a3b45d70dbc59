#include "package/scenario/target_index.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

constexpr int kBuilds = 2;

// The folders of a place, from the nearest on; the root's name stays.
std::vector<std::string_view> FoldersOf(std::string_view place)
{
    std::vector<std::string_view> folders;
    for (size_t end = place.rfind('/'); end != place.npos && end != 0; end = place.rfind('/', end - 1))
        folders.push_back(place.substr(0, end));
    if (place.starts_with('/') && place.size() > 1)
        folders.emplace_back("/");
    return folders;
}

// Names are added with the slash before them.
struct sNormalPath {
    std::string text;
    size_t removable; // the names that a ".." takes away
    bool belowChosenFolder;

    void Append(std::string_view names)
    {
        while (!names.empty()) {
            const size_t slash = names.find('/');
            Add(names.substr(0, slash));
            names = slash == names.npos ? std::string_view() : names.substr(slash + 1);
        }
    }

    void Add(std::string_view name)
    {
        if (name.empty() || name == ".")
            return;
        if (name == ".." && removable > 0) {
            text.resize(text.rfind('/'));
            --removable;
        } else if (name != ".." || belowChosenFolder) {
            // Above the root is the root, but above the chosen folder is what nobody knows yet.
            text.append("/").append(name);
            removable += name != "..";
        }
    }
};

} // namespace

namespace {

bool HasNameTooLong(std::string_view path)
{
    while (!path.empty()) {
        const size_t slash = path.find('/');
        if (std::min(slash, path.size()) > NAME_MAX)
            return true;
        path = slash == path.npos ? std::string_view() : path.substr(slash + 1);
    }
    return false;
}

} // namespace

bool NamesAFile(std::string_view folder, std::string_view path)
{
    const std::string_view slashed = path.empty() ? folder : path;
    const std::string_view name = slashed.substr(slashed.rfind('/') + 1);
    return !name.empty() && name != "." && name != ".." && !HasNameTooLong(folder) && !HasNameTooLong(path);
}

uint32_t cTargetIndex::ScopeOf(int languageIndex, bool x32, bool x64)
{
    const uint32_t both = (x32 ? 1u : 0u) | (x64 ? 2u : 0u);
    return both << (languageIndex * kBuilds);
}

std::string cTargetIndex::NormalPlace(std::string_view folder, std::string_view path)
{
    const bool chosen = folder == kChosenFolder;
    sNormalPath place{chosen ? std::string(kChosenFolder) : "", 0, chosen};
    if (!chosen)
        place.Append(folder);
    place.Append(path);
    return place.text.empty() ? "/" : place.text;
}

void cTargetIndex::Clear()
{
    m_files.clear();
    m_folders.clear();
    m_entryCount = 0;
}

uint32_t cTargetIndex::ScopeIn(const Scopes& places, std::string_view place)
{
    const auto found = places.find(place);
    return found == places.end() ? 0 : found->second;
}

bool cTargetIndex::Add(const std::string& place, uint32_t scope)
{
    if ((ScopeIn(m_files, place) & scope) != 0 || (ScopeIn(m_folders, place) & scope) != 0)
        return false;
    const std::vector<std::string_view> folders = FoldersOf(place);
    for (const std::string_view folder : folders)
        if ((ScopeIn(m_files, folder) & scope) != 0)
            return false;
    m_files[place] |= scope;
    for (const std::string_view folder : folders) {
        auto found = m_folders.find(folder);
        if (found == m_folders.end())
            found = m_folders.emplace(std::string(folder), 0).first;
        found->second |= scope;
    }
    return true;
}

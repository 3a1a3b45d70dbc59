#include "app/core/self/manager_entry.h"

#include "app/core/self/own_program.h"
#include "package/desktop/desktop_entry.h"
#include "package/manager_program.h"
#include "system/files/open_folder.h"
#include "system/files/places.h"
#include "system/io/file_io.h"

#include <fcntl.h>
#include <string_view>

namespace {

constexpr char kManagerCategories[] = "PackageManager;System;Settings;";
// Far above the entry that an install writes.
constexpr int64_t kMaxEntrySize = 64 << 10;

// The value of the key in the entry's text, or nothing.
std::string_view ValueOf(std::string_view text, std::string_view key)
{
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        if (line.size() > key.size() && line.starts_with(key) && line[key.size()] == '=')
            return line.substr(key.size() + 1);
        start = end + 1;
    }
    return {};
}

bool ReadEntry(const char* path, std::string& text)
{
    cFileIO file;
    if (!file.OpenRegular(path, kFileRead))
        return false;
    const int64_t size = file.GetSize();
    if (size < 0 || size > kMaxEntrySize)
        return false;
    text.resize(static_cast<size_t>(size));
    return file.ReadExact(text.data(), static_cast<uint32_t>(text.size()));
}

} // namespace

bool ManagerEntryText(const char* name, std::string& text)
{
    return name && *name &&
           DesktopFileText(text, kManagerProgramPath, kManagerCategories, name, kManagerIconPath, nullptr, true,
                           nullptr);
}

// The command differs with the way to root's rights that the machine offered when the entry was written.
bool IsManagerEntry(const char* path)
{
    std::string text;
    if (!ReadEntry(path, text))
        return false;
    const bool startsManager = ValueOf(text, "Exec").find(kManagerProgramPath) != std::string_view::npos;
    const bool managersIcon = ValueOf(text, "Icon") == kManagerIconPath;
    const bool managersCategories = ValueOf(text, "Categories") == kManagerCategories;
    return startsManager && managersIcon && managersCategories;
}

std::vector<std::string> FindManagerEntries()
{
    std::vector<std::string> found;
    _guardchar<char> folder;
    if (!GetApplicationsDirectory(folder))
        return found;
    std::vector<std::string> candidates;
    cOpenFolder listing(AT_FDCWD, folder.Text(), true);
    while (const char* const name = listing.IsOpen() ? listing.NextName() : nullptr) {
        if (IsDesktopEntryName(name))
            candidates.push_back(std::string(folder.View()) + name);
    }
    for (std::string& path : candidates)
        if (IsManagerEntry(path.c_str()))
            found.push_back(std::move(path));
    return found;
}

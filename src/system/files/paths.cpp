#include "system/files/paths.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <ranges>
#include <string>
#include <vector>

namespace {

// The names in /dev that lead into /proc.
constexpr std::array<std::string_view, 4> kLinksIntoProc = {"fd", "stdin", "stdout", "stderr"};

std::string_view NameOf(const auto& part)
{
    return std::string_view(part.begin(), part.end());
}

bool HasName(std::string_view path, std::string_view name)
{
    return std::ranges::any_of(std::views::split(path, '/'), [&](const auto& part) { return NameOf(part) == name; });
}

// Without empty names and ".", but with each "..".
std::vector<std::string_view> NamesAsTheyStand(std::string_view path)
{
    std::vector<std::string_view> names;
    for (const auto part : std::views::split(path, '/'))
        if (const std::string_view name = NameOf(part); !name.empty() && name != ".")
            names.push_back(name);
    return names;
}

// Of the names of a path that begins at the root.
bool BeginInProcessViews(const std::vector<std::string_view>& names)
{
    if (names.empty())
        return false;
    if (names[0] == "proc")
        return true;
    return names[0] == "dev" && names.size() > 1 && std::ranges::find(kLinksIntoProc, names[1]) != kLinksIntoProc.end();
}

bool IsNumber(std::string_view name)
{
    return !name.empty() && std::ranges::all_of(name, [](char c) { return c >= '0' && c <= '9'; });
}

// A process's folder in /proc, or a task's in that.
bool IsProcessName(std::string_view name)
{
    return IsNumber(name) || name == "self" || name == "thread-self";
}

// Of the names of a path that begins at the root: whether the last is an entry that /proc makes for a process, or one
// of the links into those in /dev. Below an entry such as "cwd" or "root" the names are another file system's.
bool EndInProcessViews(const std::vector<std::string_view>& names)
{
    const size_t count = names.size();
    if (count >= 2 && names[0] == "dev")
        return count == 2 ? std::ranges::find(kLinksIntoProc, names[1]) != kLinksIntoProc.end()
                          : count == 3 && names[1] == "fd" && IsNumber(names[2]);
    if (count == 0 || names[0] != "proc")
        return false;
    if (count == 1)
        return true;
    // a process's folder, and its entries
    if (!IsProcessName(names[1]))
        return false;
    if (count <= 3)
        return true;
    // those of its fd folder, a task's folder, and the task's entries and those of its fd folder
    const bool belowATask = names[2] == "task" && IsNumber(names[3]);
    if (count == 4)
        return (names[2] == "fd" && IsNumber(names[3])) || belowATask;
    return belowATask && (count == 5 || (count == 6 && names[4] == "fd" && IsNumber(names[5])));
}

} // namespace

std::vector<std::string_view> ResolvedNames(std::string_view path)
{
    std::vector<std::string_view> names;
    for (const auto part : std::views::split(path, '/')) {
        if (const std::string_view name = NameOf(part); name == "..") {
            if (!names.empty())
                names.pop_back();
        } else if (!name.empty() && name != ".") {
            names.push_back(name);
        }
    }
    return names;
}

bool IsInProcessViews(std::string_view path)
{
    // What ".." leaves of a path are some of its names.
    if (!IsAbsolutePath(path) || (path.find("proc") == path.npos && path.find("dev") == path.npos))
        return false;
    return BeginInProcessViews(ResolvedNames(path)) || BeginInProcessViews(NamesAsTheyStand(path));
}

bool IsProcessViewEntry(std::string_view path)
{
    if (!IsAbsolutePath(path) || (path.find("proc") == path.npos && path.find("dev") == path.npos))
        return false;
    return EndInProcessViews(ResolvedNames(path)) || EndInProcessViews(NamesAsTheyStand(path));
}

bool NamesOnePlace(std::string_view folder)
{
    return NamesOneFile(folder) && !HasName(folder, ".") && !HasDotDotName(folder);
}

bool NamesOneFile(std::string_view path)
{
    return IsAbsolutePath(path) && !IsInProcessViews(path);
}

bool HasDotDotName(std::string_view path)
{
    return HasName(path, "..");
}

_guardchar<char> JoinPath(const char* folder, const char* name)
{
    std::string path = folder ? folder : "";
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += name ? name : "";
    return path.c_str();
}

bool GetParentPath(const char* path, _guardchar<char>& parent)
{
    const char* const slash = path ? std::strrchr(path, '/') : nullptr;
    if (slash)
        parent = std::string_view(path, slash);
    return slash != nullptr;
}

int64_t MakeSafeNameComponent(const char* text, char* buffer, int64_t size)
{
    if (!buffer || size < 1)
        return 0;
    const auto isBlank = [](unsigned char byte) { return byte <= ' '; };
    const std::string_view all = text ? text : "";
    int64_t length = 0;
    for (auto next = std::ranges::find_if_not(all, isBlank); next != all.end() && length < size - 1; ++next)
        buffer[length++] = *next == '/' ? '=' : isBlank(*next) ? ' ' : *next;
    buffer[length] = 0;
    return length;
}

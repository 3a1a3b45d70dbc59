#include "system/files/paths.h"

#include <cstring>
#include <string>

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

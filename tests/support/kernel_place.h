// Where the kernel puts a file at a path, as an install would make it: the folders that are missing made on the way as
// mkdir -p makes them, then the file's folder resolved by realpath. The oracle of the tests of direct paths; it makes
// and removes folders only below a folder that it is given, so that any thread of a test may call it on its own tree.
#pragma once

#include "system/files/direct_path.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

struct sKernelPlace {
    enum class eReached {
        Folder,      // the file goes into `folder`, under the path's last name
        Nowhere,     // no folder: a name on the way is no folder, a link leads nowhere or in a loop
        TooLong,     // the folder is there, but its path is longer than a path may be
        OutOfBounds, // a folder that would have to be made lies outside the bounds
        Refused,     // a folder on the way is closed to this process, as /root to an ordinary user: no answer
    };

    eReached reached = eReached::Nowhere;
    std::string folder; // with no link on its way, as realpath gives it
    std::string name;
};

namespace kernel_place {

inline bool IsBelow(const std::string& folder, const std::string& bounds)
{
    return (folder + '/').starts_with(bounds + '/');
}

inline std::string RealPath(const std::string& path)
{
    const std::unique_ptr<char, decltype(&free)> real(realpath(path.c_str(), nullptr), &free);
    return real ? real.get() : "";
}

inline sKernelPlace::eReached ReachedWhereRealPathFails()
{
    if (errno == ENAMETOOLONG)
        return sKernelPlace::eReached::TooLong;
    return errno == EACCES ? sKernelPlace::eReached::Refused : sKernelPlace::eReached::Nowhere;
}

// Each prefix of the absolute folder's text as the kernel takes it, as mkdir -p walks, with what it made, by the
// prefix that made it, to be removed again in the reverse order.
inline sKernelPlace::eReached MakeFoldersOnTheWay(std::string_view folder, const std::string& bounds,
                                                  std::vector<std::string>& made)
{
    std::string prefix;
    for (size_t begin = 1; begin <= folder.size();) {
        const size_t end = std::min(folder.find('/', begin), folder.size());
        const std::string_view name = folder.substr(begin, end - begin);
        begin = end + 1;
        if (name.empty())
            continue;
        const std::string holder = prefix.empty() ? "/" : prefix;
        (prefix += '/') += name;
        struct stat status;
        if (stat(prefix.c_str(), &status) == 0) {
            if (!S_ISDIR(status.st_mode))
                return sKernelPlace::eReached::Nowhere;
            continue;
        }
        if (errno == ENAMETOOLONG)
            return sKernelPlace::eReached::TooLong;
        if (errno == EACCES)
            return sKernelPlace::eReached::Refused;
        if (errno != ENOENT)
            return sKernelPlace::eReached::Nowhere;
        const std::string real = RealPath(holder);
        if (real.empty())
            return ReachedWhereRealPathFails();
        if (!IsBelow(real, bounds))
            return sKernelPlace::eReached::OutOfBounds;
        // A link that leads nowhere stands where the folder would go.
        if (mkdir(prefix.c_str(), 0755) != 0)
            return sKernelPlace::eReached::Nowhere;
        made.push_back(prefix);
    }
    return sKernelPlace::eReached::Folder;
}

} // namespace kernel_place

// Of an absolute path that ends in a name. What it makes below `bounds` is gone again when it returns.
inline sKernelPlace KernelPlaceOf(std::string_view path, const std::string& bounds)
{
    const size_t slash = path.rfind('/');
    sKernelPlace place;
    place.name = path.substr(slash + 1);
    const std::string_view folder = slash == 0 ? "/" : path.substr(0, slash);
    std::vector<std::string> made;
    place.reached = kernel_place::MakeFoldersOnTheWay(folder, bounds, made);
    if (place.reached == sKernelPlace::eReached::Folder) {
        place.folder = kernel_place::RealPath(std::string(folder));
        if (place.folder.empty())
            place.reached = kernel_place::ReachedWhereRealPathFails();
    }
    for (auto folderMade = made.rbegin(); folderMade != made.rend(); ++folderMade)
        rmdir(folderMade->c_str());
    return place;
}

// Whether the kernel refuses this process a folder on the way of the path, or of its direct path, as it refuses /root
// to an ordinary user: there is no answer of the kernel's to compare with, where a process of root's would have one.
inline bool KernelRefusesTheWay(std::string_view path, const sDirectPath& direct, const std::string& bounds)
{
    const std::string_view last = path.substr(path.rfind('/') + 1);
    if (last.empty() || last == "." || last == "..")
        return false;
    if (KernelPlaceOf(path, bounds).reached == sKernelPlace::eReached::Refused)
        return true;
    return direct.found == sDirectPath::eFound::Path &&
           KernelPlaceOf(direct.path, bounds).reached == sKernelPlace::eReached::Refused;
}

// Whether a direct path names what the kernel reaches by the path that it was found for: the same last name in the same
// folder, by a path without ".", ".." or doubled slashes; where the kernel finds no folder, none either, or none that
// leads back; and a path too long where the folder's own is. Empty where it does, else what differs, which is also
// said where the kernel refuses this process the way (KernelRefusesTheWay).
inline std::string DisagreementWithTheKernel(std::string_view path, const sDirectPath& direct,
                                             const std::string& bounds)
{
    using eFound = sDirectPath::eFound;
    using eReached = sKernelPlace::eReached;
    const std::string_view last = path.substr(path.rfind('/') + 1);
    if (last.empty() || last == "." || last == "..")
        return direct.found == eFound::NotAPlace ? "" : "a path that ends in no name has a direct path";
    if (KernelRefusesTheWay(path, direct, bounds))
        return "the kernel refuses this process a folder on the way";
    const sKernelPlace place = KernelPlaceOf(path, bounds);
    const bool tooLong = place.reached == eReached::TooLong ||
                         (place.reached == eReached::Folder && place.folder.size() + 1 + place.name.size() >= PATH_MAX);
    if (tooLong)
        return direct.found == eFound::TooLong ? "" : "the kernel's path is too long, but a direct path was found";
    if (direct.found == eFound::TooLong)
        return "taken for too long";
    if (place.reached == eReached::OutOfBounds)
        return "";
    if (place.reached == eReached::Nowhere && direct.found == eFound::NoWayBack)
        return "";
    if (direct.found != eFound::Path)
        return "the kernel reaches a folder, but no direct path was found";
    const std::string text = direct.path + '/';
    if (!text.starts_with('/') || text.find("//") != text.npos || text.find("/./") != text.npos ||
        text.find("/../") != text.npos)
        return "the direct path " + direct.path + " is not direct";
    const sKernelPlace directly = KernelPlaceOf(direct.path, bounds);
    if (place.reached == eReached::Nowhere)
        return directly.reached == eReached::Nowhere
                   ? ""
                   : "the kernel reaches nothing, but " + direct.path + " leads somewhere";
    if (directly.reached != eReached::Folder || directly.folder != place.folder || directly.name != place.name)
        return direct.path + " leads to " + directly.folder + '/' + directly.name + ", the kernel to " + place.folder +
               '/' + place.name;
    return "";
}

// The one spelling of a path that names its entry for as long as the entry stands. The function holds no state, so any
// thread may call it.
#pragma once

#include <string>
#include <string_view>

// What DirectPathOf found.
struct sDirectPath {
    enum class eFound {
        Path,      // `path` holds it
        NotAPlace, // relative, or ends in no name, as "/opt/x/" or "/opt/x/.."
        NoWayBack, // a ".." follows a name that the kernel can't leave: one that is no folder, or a link that leads
                   // nowhere
        TooLong,   // longer than a path or a name may be, though the kernel may reach it by the spelling
    };

    eFound found = eFound::NotAPlace;
    std::string path;

    bool operator==(const sDirectPath&) const = default;
};

// The path, without "." or ".." names or doubled slashes, that leads to the entry which the kernel reaches by this one
// now, each name that is missing taken as a folder that will be made on the way, as mkdir -p makes it. A ".." after a
// link leaves the folder that the link leads to, the root's own ".." is the root, and one after a plain folder, or
// after a name that is missing, goes back to the folder above it. The links that no ".." leaves stay in the path.
sDirectPath DirectPathOf(std::string_view path);

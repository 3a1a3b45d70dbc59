// The one spelling of a path that names its entry for as long as the entry stands. The function holds no state, so any
// thread may call it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The path, without "." or ".." names or doubled slashes, that leads to the entry which the kernel reaches by this one
// now, each name that is missing taken as a folder that will be made on the way. A ".." after a link leaves the folder
// that the link leads to; one after a plain folder, or after a name that is missing, goes back to the folder above it.
// Nothing where the path is relative, ends in no name, as "/opt/x/" or "/opt/x/..", or a ".." follows a name that the
// kernel can't leave: one that is no folder, or a link that leads nowhere.
std::optional<std::string> DirectPathOf(std::string_view path);

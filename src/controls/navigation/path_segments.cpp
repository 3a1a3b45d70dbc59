#include "controls/navigation/path_segments.h"

cNaviSegments SplitIntoSegments(std::string_view path, bool showRoot)
{
    cNaviSegments segments;
    const bool absolute = path.starts_with('/');
    if (absolute && showRoot)
        segments[1] = {"/", "/"};

    int id = absolute ? 2 : 1;
    for (size_t start = path.find_first_not_of('/'); start != path.npos;) {
        const size_t end = std::min(path.find('/', start), path.size());
        segments[id++] = {_guardchar<char>(path.substr(start, end - start)), _guardchar<char>(path.substr(0, end))};
        start = path.find_first_not_of('/', end);
    }
    return segments;
}

void sNaviHistory::Add(const char* path)
{
    _guardchar<char> newest = path;
    std::erase(paths, newest);
    paths.insert(paths.begin(), std::move(newest));
}

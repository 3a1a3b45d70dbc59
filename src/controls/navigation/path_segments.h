// What a navigation bar knows of paths: the segments of the current one, and those that came before.
#pragma once

#include "base/guardchar.h"
#include "base/ordtree.h"

#include <vector>

struct sNaviSegment {
    _guardchar<char> name;
    _guardchar<char> path; // up to the end of the name
};

using cNaviSegments = _ordtree<int, sNaviSegment>;

// The ids count from 1. In an absolute path that one is the root's, even when the root is left out.
cNaviSegments SplitIntoSegments(std::string_view path, bool showRoot);

struct sNaviHistory {
    // A path that is there already moves to the front.
    void Add(const char* path);

    std::vector<_guardchar<char>> paths; // newest first
};

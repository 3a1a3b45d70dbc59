#pragma once

// The kinds of a path's records. A curve of kind k (3 to 6) has k control points: the current point, then a run of
// k - 1 records of kind k.
inline constexpr unsigned char kPathControl = 0; // not allowed in a path
inline constexpr unsigned char kPathMove = 1;
inline constexpr unsigned char kPathLine = 2;
inline constexpr unsigned char kPathQuadratic = 3;
inline constexpr unsigned char kPathCubic = 4;
inline constexpr int kMaxControlPoints = 6;

// A record of a vector path, in the target's pixels; in a glyph outline, in em with y upward.
struct sPathPoint {
    float x = 0;
    float y = 0;
    unsigned char kind = kPathControl;

    bool operator==(const sPathPoint&) const = default;
};

#pragma once

// Any other cap style acts as butt.
inline constexpr int kCapButt = 0;
inline constexpr int kCapRound = 1;
inline constexpr int kCapSquare = 2;

// Any other join style draws nothing on the outer side of a corner.
inline constexpr int kJoinMiter = 0;
inline constexpr int kJoinRound = 1;
inline constexpr int kJoinBevel = 2;

inline constexpr float kDefaultMiterLimit = 10.0f;

struct sStrokeStyle {
    float width;
    int capStyle;
    int joinStyle;
    float miterLimit;
};

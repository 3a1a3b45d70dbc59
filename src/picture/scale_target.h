#pragma once

#include <cstdint>
#include <optional>

inline constexpr uint32_t kScaleModeFit = 0;    // the whole picture, centred, with its aspect ratio kept
inline constexpr uint32_t kScaleModeWindow = 1; // scaled by `factor`, showing the window at (x, y)

// A box of the caller's that a picture is decoded or resampled into.
struct sPictScaleTarget {
    uint32_t* pixels = nullptr; // bottom row first
    int64_t width = 0;
    int64_t height = 0;
    int64_t x = 0; // in source pixels
    int64_t y = 0;
    uint32_t background = 0;
    double factor = 1.0;
    uint32_t mode = kScaleModeFit;
    // Mode fit: the box was given the fitted size of the picture, which then fills it. Fitted into the box once more,
    // the picture would come out a line short where the box's shorter side was rounded down.
    bool hasFittedSize = false;

    bool IsUsable() const { return pixels && width >= 1 && height >= 1; }
};

struct sPictSize {
    int64_t width = 0;
    int64_t height = 0;

    bool operator==(const sPictSize&) const = default;
    bool IsEmpty() const { return width < 1 || height < 1; }
    bool FitsIn(sPictSize box) const { return width <= box.width && height <= box.height; }
    // Both sides times a factor of at most 1, rounded. A side may become 0.
    sPictSize Scaled(double factor) const;
    // The size with which this fits into the box, never enlarged.
    sPictSize FittedIn(sPictSize box) const;
    sPictSize AtLeastOnePixel() const;
    // The factor that takes the longer side, or the height of a square, to its length in `scaled`.
    double LongerSideFactor(sPictSize scaled) const;
};

// Where a picture lands in a target.
struct sPictPlacement {
    sPictSize scaled;  // the whole picture at the target's scale
    sPictSize visible; // as much of that as the box shows
    int64_t left = 0;
    int64_t bottom = 0;
    bool isWindow = false;
};

// The size of the whole picture in a target of mode fit: the target's own where it has the picture's fitted size.
sPictSize FittedInTarget(sPictSize picture, const sPictScaleTarget& target);

// Places a picture, paints the margins around it and writes the pan offset and factor in force back into the target.
// Nothing, with the box untouched, for a mode or factor that can't be used.
std::optional<sPictPlacement> PlaceInTarget(sPictSize picture, sPictScaleTarget& target);

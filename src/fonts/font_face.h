#pragma once

#include "base/ordtree.h"
#include "fonts/font_object.h"
#include "fonts/glyph_provider.h"
#include "fonts/unicode_ranges.h"
#include "system/io/file_io_target.h"

#include <array>

// One style of a family in the registry, whose lock guards it.
struct sFontFace {
    // Loads a scanned face from its path on the first call. A failure is final.
    bool EnsureLoaded();

    sUnicodeRanges ranges;
    // What the provider reads glyphs from; null until a scanned face is loaded.
    std::unique_ptr<cFileIOTarget> file;
    // Null when the family lacks the style.
    std::unique_ptr<cGlyphDataProvider> provider;
    // All objects asked for in this style, by size and underline, whichever face draws them.
    _ordtree<uint64_t, _owned<cCnvFontObject>> fontObjects;
    _guardchar<char> path;
    int faceIndex = 0;
};

struct sFontFamily {
    struct sChoice {
        sFontFace* face;
        bool needsSlant;
    };

    sFontFace& Style(bool bold, bool italic) { return styles[2 * bold + italic]; }
    // The face that stands in best for a style, if any. Italic can be imitated by a slant; bold is not imitated.
    sChoice Choose(bool bold, bool italic);

    // A face stands in only for later styles, so font objects are destroyed before the providers that they use.
    std::array<sFontFace, 4> styles;
};

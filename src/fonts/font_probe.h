// Tells font files by their content, with a few small reads, and makes an unloaded provider for each face.
#pragma once

#include "fonts/glyph_provider.h"
#include "fonts/unicode_ranges.h"

#include <memory>
#include <vector>

struct sFoundFace {
    sUnicodeRanges ranges;
    _guardchar<char> familyName;
    std::unique_ptr<cGlyphDataProvider> provider;
    bool italic = false;
    bool bold = false;
};

// In the order of their face indexes; none for a file that is no font.
using FoundFaces = std::vector<sFoundFace>;

// What the probe of a format is asked for: only the first face's provider, or every face with its name and style.
enum class eProbeDepth { FirstProvider, AllFaces };

// The provider of the first face, or null.
std::unique_ptr<cGlyphDataProvider> ProbeFontFile(cFileIOTarget* file);
// Replaces `faces`, and gives the provider that the first of them owns, or null.
cGlyphDataProvider* ProbeFontFile(cFileIOTarget* file, FoundFaces& faces);

// Cuts mark-up into words and tags, and tags into their names and properties.
#pragma once

#include "sidoc/markup/compile_state.h"
#include "sidoc/markup/scanner.h"

#include <optional>
#include <string_view>

// The position in one source, and where its translation goes.
struct sSiDocReader {
    cTextScanner text;
    cByteWriter& records;
    sSiDocCompileState& state;
    int line = 0;
    int column = 0;

    // Reports a fault at the position. Gives false.
    bool Fail(const char* message);
};

enum class eSiDocTag { Text, Link, Image, LineBreak, LessThan, Bold, Italic };

struct sSiDocTagName {
    eSiDocTag kind;
    bool hasProperties;          // white space follows the name
    std::string_view properties; // with the closing '>'
};

// From lower-case names to values.
using cSiDocTagProps = _ordtree<cStrKey, _guardchar<char>>;

// A word, or a tag with its brackets. False at the end of the text, and at a '<' that is never closed.
bool ReadSiDocToken(sSiDocReader& reader, std::string_view& token);
// Takes a tag after its "<" or "</".
std::optional<sSiDocTagName> ParseSiDocTagName(std::string_view tag);
bool ParseSiDocTagProps(std::string_view properties, cSiDocTagProps& out);

/*
 * Looks up the UTF-16 units of glyph names and of standard codes in embedded tables. The name list
 * is parsed once, at the first lookup, into entries that are then searched by halving; the two
 * code lookups index one shared table directly.
 */
#include "fonts/providers/postscript/glyph_names.h"

#include "base/embedded_table.h"
#include "base/never_destroyed.h"

#include <algorithm>
#include <charconv>
#include <vector>

// A comment line, then sorted lines of a name, a blank and four hexadecimal digits.
std::span<const unsigned char> GlyphNameList();
// The units of the 256 Standard Encoding codes, then those of CFF's standard strings.
std::span<const unsigned char> StandardGlyphCodes();

namespace {

constexpr size_t kDigitCount = 4;
constexpr int kEncodingSize = 256;

struct sNamedCode {
    std::string_view name;
    uint16_t code;
};

uint16_t ParseCode(std::string_view text)
{
    const std::string_view digits = text.substr(0, kDigitCount);
    uint16_t code = 0;
    // All four digits must be there: "0041" gives 0x41, while "41" and "00G1" give 0. Text behind
    // the fourth digit is ignored.
    return std::from_chars(digits.begin(), digits.end(), code, 16).ptr - digits.begin() == kDigitCount ? code : 0;
}

std::vector<sNamedCode> ReadNames()
{
    const auto characters = EmbeddedTable<char>(GlyphNameList());
    const std::string_view text(characters.data(), characters.size());
    std::vector<sNamedCode> names;
    // Starting behind the first line feed skips the comment line. The list has to end in a line
    // feed, which brings the last step to text.size(); a failed search plus one would be 0 and
    // start again at the top.
    for (size_t line = text.find('\n') + 1; line < text.size(); line = text.find('\n', line) + 1) {
        const size_t blank = text.find(' ', line);
        names.push_back({text.substr(line, blank - line), ParseCode(text.substr(blank + 1))});
    }
    return names;
}

} // namespace

uint16_t GlyphNameToCode(std::string_view name)
{
    static _neverdestroyed<std::vector<sNamedCode>> table(ReadNames());
    // Relies on the list being sorted by the byte order in which string_view compares.
    const auto found = std::ranges::lower_bound(*table, name, {}, &sNamedCode::name);
    if (found != table->end() && found->name == name)
        return found->code;
    return name.starts_with("uni") ? ParseCode(name.substr(3)) : 0;
}

uint16_t StandardEncodingUnicode(int code)
{
    return code >= 0 && code < kEncodingSize ? EmbeddedTable<uint16_t>(StandardGlyphCodes())[code] : 0;
}

uint16_t CffStandardStringUnicode(int stringId)
{
    const bool isGlyphName = stringId >= 0 && stringId < kCffGlyphStringCount;
    // The standard strings follow the 256 encoding entries, so string 1 is entry 257.
    return isGlyphName ? EmbeddedTable<uint16_t>(StandardGlyphCodes())[kEncodingSize + stringId] : 0;
}

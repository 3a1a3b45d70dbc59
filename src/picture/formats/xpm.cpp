/*
 * Decodes XPM pictures, which are C source text declaring an array of strings. Decode takes the
 * strings in order from cStringArray: first the values, then one entry per colour for
 * cColourTable, then one string per row, top row first. The order matters because the values say
 * how many colours follow and how many characters make up a pixel. DecodeInfo does without these
 * classes and finds the values in the first bytes of the stream.
 */
#include "picture/formats/xpm.h"

#include "base/ordtree.h"
#include "base/text/characters.h"
#include "base/text/formatted.h"
#include "base/text/numbers.h"
#include "system/io/text_file.h"

#include <string>

namespace {

constexpr std::string_view kHeaderComment = "/* XPM";
constexpr std::string_view kDeclarationStart = "static";
// A key is packed into a uint32_t, a byte per character, so four is the limit.
constexpr int kLongestKey = 4;

void SkipSpace(std::string_view& text)
{
    text.remove_prefix(std::ranges::find_if_not(text, IsSpaceChar) - text.begin());
}

bool TakePrefix(std::string_view& text, std::string_view prefix)
{
    const bool found = text.starts_with(prefix);
    if (found)
        text.remove_prefix(prefix.size());
    return found;
}

// Drops the text up to and including `mark`, where it holds one.
bool TakeThrough(std::string_view& text, std::string_view mark)
{
    const size_t at = text.find(mark);
    if (at != text.npos)
        text.remove_prefix(at + mark.size());
    return at != text.npos;
}

struct sValues {
    int width;
    int height;
    int colourCount;
    int keyLength; // characters per pixel
};

// Copies the text because the scan needs a terminated string. Whatever follows the fourth number
// is ignored. The count is tested first, as a short scan leaves some of the values unset.
std::optional<sValues> ParseValues(std::string_view text)
{
    sValues values;
    const int count = ScanFormatted(std::string(text).c_str(), "%d %d %d %d", &values.width, &values.height,
                                    &values.colourCount, &values.keyLength);
    if (count != 4 || std::min({values.width, values.height, values.colourCount, values.keyLength}) < 1 ||
        values.keyLength > kLongestKey)
        return std::nullopt;
    return values;
}

std::optional<uint32_t> ParseColour(std::string_view text)
{
    // A result that is present and 0, the transparent pixel, unlike the empty one for a bad
    // colour.
    if (text == "None")
        return 0;
    if (!TakePrefix(text, "#") || (text.size() != 6 && text.size() != 12))
        return std::nullopt;
    // With 12 digits each channel has four, of which the first two are used: "#12ab34cd56ef" gives
    // 0x12, 0x34 and 0x56.
    const size_t digits = text.size() / 3;
    const int red = ParseHexByte(&text[0]), green = ParseHexByte(&text[digits]), blue = ParseHexByte(&text[2 * digits]);
    return std::min({red, green, blue}) < 0 ? std::nullopt : std::optional(MakePixel(red, green, blue));
}

// Gives the strings of the C array that the text declares.
class cStringArray
{
public:
    bool Open(cFileIOTarget& stream)
    {
        // The header comment is only looked at, not consumed, so that Take can pass over the whole
        // of it on the way to the declaration. The brace must be on the same line as the
        // declaration's start.
        return m_file.Attach(&stream, eTextEncoding::Utf8) && SkipBlanks() && m_rest.starts_with(kHeaderComment) &&
               Take(kDeclarationStart) && TakeThrough(m_rest, "{");
    }

    // The string is valid until the next call.
    bool Next(std::string_view& string)
    {
        // A comma must come before each string but the first.
        if ((std::exchange(m_hasStarted, true) && !Take(",")) || !Take("\""))
            return false;
        // A string ends at the next quote, with no regard for escapes, and must close on the line
        // where it began.
        string = m_rest.substr(0, m_rest.find('"'));
        return TakeThrough(m_rest, "\"");
    }

private:
    bool NextLine()
    {
        const bool read = m_file.ReadLine(m_line);
        m_rest = {m_line.data, m_line.Size()};
        return read;
    }

    // Passes white space and line ends; false at the end of the text.
    bool SkipBlanks()
    {
        for (SkipSpace(m_rest); m_rest.empty(); SkipSpace(m_rest))
            if (!NextLine())
                return false;
        return true;
    }

    // Takes the token, which blanks and comments may precede.
    bool Take(std::string_view token)
    {
        // Goes round again after each comment, since more blanks or comments may follow. A comment
        // may span lines; one that is never closed gives false at the end of the text.
        while (SkipBlanks()) {
            if (!TakePrefix(m_rest, "/*"))
                return TakePrefix(m_rest, token);
            while (!TakeThrough(m_rest, "*/"))
                if (!NextLine())
                    return false;
        }
        return false;
    }

    cTextFile m_file;
    _typebuf<char> m_line;
    std::string_view m_rest; // of m_line
    bool m_hasStarted = false;
};

// Maps pixel keys to colours. The keys of one file have the same length, so different keys never
// pack to the same number.
class cColourTable
{
public:
    explicit cColourTable(size_t keyLength) : m_keyLength(keyLength) {}

    // The entry is a key, then " c " with any characters for the spaces, then the colour.
    bool Add(std::string_view entry)
    {
        // With keys of two characters, "ab c #FF0000" has its 'c' at index 3 and its colour from
        // index 5 on.
        const size_t colourStart = m_keyLength + 3;
        // The length is tested before the entry is indexed. A key that comes twice is refused.
        if (entry.size() < colourStart || entry[m_keyLength + 1] != 'c' || m_colours.Contains(KeyAt(entry, 0)))
            return false;
        const auto colour = ParseColour(entry.substr(colourStart));
        return colour && m_colours.Emplace(KeyAt(entry, 0), *colour);
    }

    // The row must hold a key for every pixel, which Decode has checked by its length. An unknown
    // key gives false, with the pixels before it already written.
    bool ConvertRow(std::string_view row, std::span<uint32_t> pixels) const
    {
        for (size_t x = 0; x < pixels.size(); ++x) {
            const uint32_t* colour = m_colours.Find(KeyAt(row, x));
            if (!colour)
                return false;
            pixels[x] = *colour;
        }
        return true;
    }

private:
    uint32_t KeyAt(std::string_view text, size_t index) const
    {
        uint32_t key = 0;
        // Unsigned, so that a character above 127 does not spread its sign into the other bytes.
        // "ab" gives 0x6162.
        for (const unsigned char character : text.substr(index * m_keyLength, m_keyLength))
            key = key << 8 | character;
        return key;
    }

    const size_t m_keyLength;
    _ordtree<uint32_t, uint32_t> m_colours;
};

} // namespace

bool cPictXPM::DecodeInfo(cFileIOTarget& stream, sPictInfo& info)
{
    constexpr uint32_t kExaminedBytes = 255;
    // One byte longer than the read and filled with 0, so the text is terminated even when all 255
    // bytes arrive.
    char start[kExaminedBytes + 1] = {};
    stream.Read(start, kExaminedBytes);
    std::string_view text = start;
    SkipSpace(text);
    if (!TakePrefix(text, kHeaderComment) || !TakeThrough(text, kDeclarationStart) || !TakeThrough(text, "char") ||
        !TakeThrough(text, "\""))
        return false;
    const auto values = ParseValues(text);
    if (values)
        info = {values->width, values->height};
    return values.has_value();
}

bool cPictXPM::Decode(cFileIOTarget& stream)
{
    cStringArray strings;
    std::string_view string;
    const auto values = strings.Open(stream) && strings.Next(string) ? ParseValues(string) : std::nullopt;
    if (!values)
        return false;
    cColourTable colours(values->keyLength);
    for (int i = 0; i < values->colourCount; ++i)
        if (!strings.Next(string) || !colours.Add(string))
            return false;

    const int top = values->height - 1;
    for (int y = top; y >= 0; --y) {
        // Nothing is allocated before a row has borne the width out.
        if (!strings.Next(string) || std::cmp_not_equal(string.size(), int64_t{values->width} * values->keyLength) ||
            (y == top && !BeginImage(values->width, values->height)) || !colours.ConvertRow(string, OutputRow(y)))
            return false;
        CommitRow(y);
    }
    return true;
}

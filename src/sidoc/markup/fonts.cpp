/*
 * Turns font definitions and word styles into entries of the shared font table. A definition is
 * read from left to right as face, height, width and style letters, and the fields after the face
 * may be left off. The parser keeps the resulting font in its style and passes it back for the
 * words inside the block.
 */
#include "sidoc/markup/fonts.h"

#include "sidoc/markup/tables.h"

#include <charconv>

namespace {

constexpr uint16_t kLargestSize = 4095;
constexpr int kBoldWidthPercent = 110;

// Matched as prefixes. No word here begins another, so their order doesn't matter; a new word has
// to keep that true.
constexpr struct {
    std::string_view word;
    eSiDocFace face;
} kFaceWords[] = {
    {"luci", eSiDocFace::LucidaSans},    {"verd", eSiDocFace::Verdana}, {"kor", eSiDocFace::MalgunGothic},
    {"chi", eSiDocFace::MicrosoftYaHei}, {"twn", eSiDocFace::PMingLiU}, {"std", eSiDocFace::Text},
    {"fixed", eSiDocFace::FixedPitch},
};

// The messages for the faults of one size.
struct sSizeFaults {
    const char* missing;
    const char* tooLarge;
    const char* badEnd;
};
constexpr sSizeFaults kHeightFaults{"bad font height def", "bad font height", "bad font definition"};
constexpr sSizeFaults kWidthFaults{"bad font width def", "bad font width", "bad font width definition"};

// Rounds halves up.
uint16_t Scaled(int value, int numerator, int denominator)
{
    // A width of 6 at 110 percent is 6.6: (1320 + 100) / 200 gives 7. A width of 5 is 5.5 and
    // gives 6.
    return static_cast<uint16_t>((2 * value * numerator + denominator) / (2 * denominator));
}

bool IsAtFieldEnd(const cTextScanner& text)
{
    return text.AtEnd() || text.Rest().starts_with(',');
}

bool ParseFace(sSiDocReader& reader, cTextScanner& text, eSiDocFace& face)
{
    for (const auto& known : kFaceWords) {
        if (!std::ranges::equal(text.Rest().substr(0, known.word.size()), known.word, {}, ToLowerChar))
            continue;
        text.Take(known.word.size());
        face = known.face;
        // Without this, "verdana" would pass as "verd" followed by stray text.
        return IsAtFieldEnd(text) || reader.Fail("bad font face definition");
    }
    return reader.Fail("bad font face name");
}

bool ParseSize(sSiDocReader& reader, cTextScanner& text, const sSizeFaults& faults, uint16_t& size)
{
    const std::string_view digits = text.TakeWhile(IsDecimalDigit);
    if (digits.empty())
        return reader.Fail(faults.missing);
    // 70000 doesn't fit 16 bits and fails in from_chars; 5000 fits and is caught by the
    // comparison.
    if (std::from_chars(digits.begin(), digits.end(), size).ec != std::errc() || size > kLargestSize)
        return reader.Fail(faults.tooLarge);
    return IsAtFieldEnd(text) || reader.Fail(faults.badEnd);
}

bool ParseDefinition(sSiDocReader& reader, cTextScanner text, sSiDocFont& font)
{
    if (!ParseFace(reader, text, font.face))
        return false;
    if (text.Accept(",")) {
        if (!ParseSize(reader, text, kHeightFaults, font.height))
            return false;
        // A height alone sets the width in the interface font's proportions; a width field then
        // overrides it. With no height, both keep the enclosing block's values.
        font.width = Scaled(font.height, kUIFontCharWidth, kUIFontHeight);
    }
    if (text.Accept(",") && !ParseSize(reader, text, kWidthFaults, font.width))
        return false;
    // The rest still has its leading comma, as in ",bu"; characters other than these three are
    // passed over. Styles are only added to the enclosing ones, never removed.
    for (const char style : text.Rest()) {
        font.bold |= style == 'b';
        font.italic |= style == 'i';
        font.underline |= style == 'u';
    }
    return true;
}

} // namespace

std::optional<uint16_t> ParseSiDocFont(sSiDocReader& reader, std::string_view definition, sSiDocFont& font)
{
    const bool usable =
        ParseDefinition(reader, cTextScanner(definition), font) && (font.Resolve() || reader.Fail("bad font"));
    return usable ? RegisterSiDocFont(reader, font) : std::nullopt;
}

std::optional<uint16_t> GetSiDocRunFont(sSiDocReader& reader, sSiDocFont font)
{
    if (!font.bold && !font.italic && !font.underline)
        return kSiDocNoIndex;
    // `font` is a copy, so the widening doesn't reach the caller's style and can't build up from
    // word to word.
    if (font.bold)
        font.width = Scaled(font.width, kBoldWidthPercent, 100);
    return RegisterSiDocFont(reader, font);
}

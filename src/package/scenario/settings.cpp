// [Settings]: typed values that the package stores.
#include "base/buffer_text.h"
#include "base/byte_writer.h"
#include "base/text/numbers.h"
#include "package/package.h"
#include "package/scenario/tokens.h"

using enum eScenarioResult;

namespace {

constexpr size_t kTextWidth = 0;

// The number's width in bytes, or kTextWidth.
std::optional<size_t> ReadValueType(std::string_view& line)
{
    constexpr std::pair<const char*, size_t> kTypes[] = {{"q", 8}, {"d", 4}, {"w", 2}, {"t", kTextWidth}};
    for (const auto& [letter, width] : kTypes)
        if (SkipKeyword(line, letter))
            return width;
    return std::nullopt;
}

eScenarioResult EncodeValue(const _guardchar<char>& text, size_t width, _typebuf<unsigned char>& value)
{
    if (width == kTextWidth) {
        AssignText(text.text, -1, value);
        return value.IsEmpty() ? BadText : Done; // a package file can't hold an empty value
    }
    const int64_t number = ParseInt64(text.text);
    if (number == -1)
        return BadNumber;
    cByteWriter bytes;
    bytes.I64(number);
    value.Assign(bytes.Span().first(width));
    return Done;
}

} // namespace

eScenarioResult cVUZUVFile::ParseSettingsLine(std::string_view line)
{
    sPkgSettingsEntry& entry = m_settings.Append();
    if (!ReadQuotedText(line, entry.name) || entry.name.IsEmpty() || !SkipEqualsSign(line))
        return MalformedLine;
    const std::optional<size_t> width = ReadValueType(line);
    if (!width || !SkipComma(line))
        return MalformedLine;
    _guardchar<char> text;
    if (!ReadQuotedText(line, text))
        return BadText;
    return IsLineEnd(line) ? EncodeValue(text, *width, entry.value) : MalformedLine;
}

#include "package/version_text.h"

#include <algorithm>
#include <charconv>

using enum eVersionText;

namespace {

constexpr int kFewestParts = 2;
constexpr std::string_view kBlanks = " \t", kDigits = "0123456789";

std::string_view WithoutBlanks(std::string_view text)
{
    text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
    return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

bool IsNumber(std::string_view digits)
{
    return !digits.empty() && digits.find_first_not_of(kDigits) == digits.npos;
}

// One of the texts between the dots.
eVersionText ReadPart(std::string_view piece, sVersionText& version)
{
    // A minus sign makes a number below the range, not text that is no number.
    if (piece.starts_with('-') && IsNumber(piece.substr(1)))
        return NumberOutOfRange;
    if (!IsNumber(piece))
        return TextAfter;
    unsigned number = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), number);
    if (error != std::errc() || number > UINT16_MAX)
        return NumberOutOfRange;
    if (version.count == static_cast<int>(version.parts.size()))
        return TextAfter;
    version.parts[version.count++] = static_cast<uint16_t>(number);
    return Read;
}

} // namespace

sVersionText ReadVersionText(std::string_view text)
{
    text = WithoutBlanks(text);
    const std::string_view numbers = text.substr(0, text.find_first_not_of("0123456789.-"));
    const bool textAfter = numbers.size() < text.size();

    sVersionText version;
    eVersionText fault = Read;
    for (size_t start = 0; start <= numbers.size() && fault == Read;) {
        const size_t dot = std::min(numbers.find('.', start), numbers.size());
        fault = ReadPart(numbers.substr(start, dot - start), version);
        start = dot + 1;
    }
    if (fault == NumberOutOfRange)
        version.result = NumberOutOfRange;
    else if (version.count < kFewestParts)
        version.result = TooFewNumbers;
    else
        version.result = fault == Read && !textAfter ? Read : TextAfter;
    return version;
}

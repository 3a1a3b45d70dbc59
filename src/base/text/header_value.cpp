#include "base/text/header_value.h"

#include "base/base64.h"
#include "base/charset/code_page.h"
#include "base/charset/code_page_names.h"
#include "base/guardchar.h"
#include "base/text/character_reference.h"
#include "base/text/numbers.h"
#include "base/text/text_span.h"

#include <string>
#include <vector>

namespace {

constexpr std::string_view kWordStart = "=?";
constexpr std::string_view kWordEnd = "?=";
constexpr std::string_view kReferenceStart = "&#";

using Units = std::vector<unsigned short>;

// What an encoded word or a reference stands for, and how much text it takes. It has no units when there is none.
struct sDecoded {
    Units units;
    size_t length = 0;
};

// Ends at the first zero byte.
Units ToUnits(std::string_view bytes, int codePage)
{
    _guardchar<unsigned short> wide;
    wide.AssignFromCodePage(bytes.data(), std::ssize(bytes), codePage);
    const auto units = wide.Span();
    return {units.begin(), units.end()};
}

std::string DecodeB(std::string_view text)
{
    _typebuf<unsigned char> bytes;
    return Base64Decode(text.data(), std::ssize(text), bytes, true) ? reinterpret_cast<const char*>(bytes.data) : "";
}

// Gives nothing for a text with a bad escape.
std::string DecodeQ(std::string_view text)
{
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '=') {
            bytes += text[i];
            continue;
        }
        const int byte = i + 2 < text.size() ? ParseHexByte(&text[i + 1]) : -1;
        if (byte < 0)
            return {};
        bytes += static_cast<char>(byte);
        i += 2;
    }
    return bytes;
}

// Passes the text up to the next question mark, or to the end.
std::string_view TakeField(std::string_view& text)
{
    const std::string_view field = text.substr(0, text.find('?'));
    text.remove_prefix(field.size());
    return field;
}

// "=?charset?encoding?text?=", of which the last two characters may be missing.
sDecoded ReadEncodedWord(std::string_view text)
{
    if (!text.starts_with(kWordStart))
        return {};
    std::string_view rest = text.substr(kWordStart.size());
    const std::string_view charset = TakeField(rest);
    const int codePage = CodePageFromName(charset.data(), std::ssize(charset));
    const std::string_view encoding = rest.substr(0, 3);
    const bool isB = encoding == "?B?" || encoding == "?b?";
    const bool isQ = encoding == "?Q?" || encoding == "?q?";
    if (codePage < 0 || (!isB && !isQ))
        return {};
    rest.remove_prefix(encoding.size());
    const std::string_view encoded = TakeField(rest);
    if (rest.starts_with(kWordEnd))
        rest.remove_prefix(kWordEnd.size());
    return {ToUnits(isB ? DecodeB(encoded) : DecodeQ(encoded), codePage), text.size() - rest.size()};
}

sDecoded ReadWordOrReference(std::string_view text)
{
    const sCharacterReference reference = ReadDecimalReference<char>(text);
    return reference.length ? sDecoded{{reference.unit}, reference.length} : ReadEncodedWord(text);
}

// Between encoded words ASCII stands for itself, whatever the default code page makes of it.
void AppendPlainText(Units& value, std::string_view text, int codePage)
{
    const bool isAscii = std::ranges::all_of(text, [](unsigned char byte) { return byte < 0x80; });
    const Units units = ToUnits(text, isAscii ? kCodePageUtf8 : codePage);
    value.insert(value.end(), units.begin(), units.end());
}

Units DecodeMixedText(std::string_view text, int defaultCodePage)
{
    Units value;
    size_t plainLength = 0;
    while (plainLength < text.size()) {
        const sDecoded decoded = ReadWordOrReference(text.substr(plainLength));
        if (decoded.units.empty()) {
            ++plainLength;
            continue;
        }
        AppendPlainText(value, text.substr(0, plainLength), defaultCodePage);
        value.insert(value.end(), decoded.units.begin(), decoded.units.end());
        text.remove_prefix(std::exchange(plainLength, 0) + decoded.length);
    }
    AppendPlainText(value, text, defaultCodePage);
    return value;
}

} // namespace

bool DecodeHeaderValue(const char* text, int64_t length, _guardchar<char>& destination, int defaultCodePage)
{
    std::string_view value(text, static_cast<size_t>(LengthWithin(text, TextLength(text, length))));
    if (value.empty()) {
        destination.Clear();
        return false;
    }
    while (!value.empty() && IsSpaceChar(value.front()))
        value.remove_prefix(1);

    if (value.find(kWordStart) != value.npos || value.find(kReferenceStart) != value.npos) {
        const Units units = DecodeMixedText(value, defaultCodePage);
        destination.AssignUtf8FromWide(units.data(), std::ssize(units));
    } else if (defaultCodePage == kCodePageUtf8) {
        destination = value;
    } else {
        destination.AssignUtf8FromCodePage(value.data(), std::ssize(value), defaultCodePage);
    }
    return true;
}

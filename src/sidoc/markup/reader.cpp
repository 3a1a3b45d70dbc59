#include "sidoc/markup/reader.h"

#include <string>

namespace {

constexpr struct {
    std::string_view name;
    eSiDocTag kind;
    bool takesProperties;
} kTags[] = {
    {"text", eSiDocTag::Text, true},     {"link", eSiDocTag::Link, true},    {"img", eSiDocTag::Image, true},
    {"br", eSiDocTag::LineBreak, false}, {"lt", eSiDocTag::LessThan, false}, {"b", eSiDocTag::Bold, false},
    {"i", eSiDocTag::Italic, false},
};

void CountPosition(sSiDocReader& reader, std::string_view passed)
{
    for (const char c : passed) {
        reader.line += c == '\n';
        reader.column = c == '\n' ? 0 : reader.column + 1;
    }
}

std::optional<std::string_view> TakeValue(cTextScanner& text)
{
    for (const std::string_view quote : {"\"", "'"})
        if (text.Accept(quote))
            return text.TakeThrough(quote.front());
    return text.TakeWord('>');
}

} // namespace

bool sSiDocReader::Fail(const char* message)
{
    state.error.line = line;
    state.error.column = column;
    state.error.message = message;
    return false;
}

bool ReadSiDocToken(sSiDocReader& reader, std::string_view& token)
{
    cTextScanner& text = reader.text;
    CountPosition(reader, text.TakeSpace());
    if (text.Rest().starts_with('<')) {
        const size_t end = text.Rest().find('>');
        token = text.Take(end == token.npos ? 0 : end + 1);
    } else {
        token = text.TakeWord('<');
    }
    CountPosition(reader, token);
    return !token.empty();
}

std::optional<sSiDocTagName> ParseSiDocTagName(std::string_view tag)
{
    cTextScanner text(tag);
    const std::string_view name = text.TakeWord('>');
    const bool hasProperties = !text.TakeSpace().empty();
    for (const auto& known : kTags)
        if (name == known.name && (known.takesProperties || !hasProperties))
            return sSiDocTagName{known.kind, hasProperties, text.Rest()};
    return std::nullopt;
}

bool ParseSiDocTagProps(std::string_view properties, cSiDocTagProps& out)
{
    out.Clear();
    cTextScanner text(properties);
    for (text.TakeSpace(); text.Rest() != ">"; text.TakeSpace()) {
        std::string name(text.TakeWord('='));
        text.TakeSpace();
        if (!text.Accept("="))
            return false;
        text.TakeSpace();
        const auto value = TakeValue(text);
        if (!value)
            return false;
        std::ranges::transform(name, name.begin(), ToLowerChar);
        out[cStrKey(name)] = *value;
    }
    return true;
}

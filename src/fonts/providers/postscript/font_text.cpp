/*
 * A cursor over borrowed text that only ever moves forward. The strings it returns are views into
 * that text, which has to outlive them.
 */
#include "fonts/providers/postscript/font_text.h"

#include <algorithm>

bool cFontText::Find(std::string_view key)
{
    const size_t at = m_rest.find(key);
    if (at != m_rest.npos)
        m_rest.remove_prefix(at + key.size());
    return at != m_rest.npos;
}

cFontText cFontText::After(std::string_view key) const
{
    // Searching in a copy leaves this cursor in place, so keys can be looked up in any order.
    cFontText rest = *this;
    return rest.Find(key) ? rest : cFontText("");
}

bool cFontText::TakeOneOf(std::string_view characters)
{
    // White space is consumed even if the character behind it does not match.
    m_rest.remove_prefix(std::min(m_rest.find_first_not_of(kWhiteSpace), m_rest.size()));
    return !m_rest.empty() && characters.find(m_rest[0]) != characters.npos && Bytes(1);
}

bool cFontText::Numbers(std::span<float> out)
{
    // Stops at the first value that is missing, with the earlier ones already written to the
    // output.
    return TakeOneOf("[{") && std::ranges::all_of(out, [&](float& value) {
               const auto number = Number<float>();
               value = number.value_or(0);
               return number.has_value();
           });
}

std::optional<std::string_view> cFontText::String()
{
    return TakeOneOf("(") ? std::optional(TakeUntil(")")) : std::nullopt;
}

std::optional<std::string_view> cFontText::Bytes(int64_t count)
{
    if (count < 0 || uint64_t(count) > m_rest.size())
        return std::nullopt;
    const std::string_view taken = m_rest.substr(0, count);
    m_rest.remove_prefix(count);
    return taken;
}

std::string_view cFontText::TakeUntil(std::string_view ends)
{
    // The end character itself is not taken. With none left the rest of the text is taken, so the
    // count always fits and Bytes has a value.
    return *Bytes(std::min(m_rest.find_first_of(ends), m_rest.size()));
}

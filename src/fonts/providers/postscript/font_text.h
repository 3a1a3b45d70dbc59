#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// Picks values out of a Type 1 font's PostScript text by searching for their keys; nothing is executed.
class cFontText
{
public:
    explicit cFontText(std::string_view text) : m_rest(text) {}

    size_t Remaining() const { return m_rest.size(); }
    // Goes behind the next occurrence; stays when there is none.
    bool Find(std::string_view key);
    // The text behind a key; empty when there is none.
    cFontText After(std::string_view key) const;

    // These pass over white space first.
    bool TakeOneOf(std::string_view characters);
    template <typename T>
    std::optional<T> Number()
    {
        TakeOneOf("+");
        T value{};
        const auto [stop, error] = std::from_chars(m_rest.data(), m_rest.data() + m_rest.size(), value);
        m_rest.remove_prefix(stop - m_rest.data());
        return error == std::errc() ? std::optional(value) : std::nullopt;
    }
    // In brackets or braces.
    bool Numbers(std::span<float> out);
    // In parentheses.
    std::optional<std::string_view> String();

    // Up to the next white space.
    std::string_view Word() { return TakeUntil(kWhiteSpace); }
    std::optional<std::string_view> Bytes(int64_t count);

private:
    static constexpr std::string_view kWhiteSpace = " \t\r\n";

    std::string_view TakeUntil(std::string_view ends);

    std::string_view m_rest;
};

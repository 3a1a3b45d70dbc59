#pragma once

#include "base/text/characters.h"

#include <algorithm>
#include <optional>
#include <string_view>

// Takes pieces off the front of a text, which it does not own.
class cTextScanner
{
public:
    explicit cTextScanner(std::string_view text) : m_rest(text) {}

    std::string_view Rest() const { return m_rest; }
    bool AtEnd() const { return m_rest.empty(); }

    // As far as the text goes.
    std::string_view Take(size_t count)
    {
        const std::string_view taken = m_rest.substr(0, count);
        m_rest.remove_prefix(taken.size());
        return taken;
    }
    template <typename Test>
    std::string_view TakeWhile(Test test)
    {
        return Take(std::ranges::find_if_not(m_rest, test) - m_rest.begin());
    }
    std::string_view TakeSpace() { return TakeWhile(IsSpaceChar); }
    // Up to white space or `stop`.
    std::string_view TakeWord(char stop)
    {
        return TakeWhile([stop](char c) { return c != stop && !IsSpaceChar(c); });
    }
    // The text before `end`, which is passed too. Takes nothing when there is no such character.
    std::optional<std::string_view> TakeThrough(char end)
    {
        const size_t length = m_rest.find(end);
        if (length == m_rest.npos)
            return std::nullopt;
        return Take(length + 1).substr(0, length);
    }
    // Passes the text if it comes next.
    bool Accept(std::string_view text)
    {
        const bool found = m_rest.starts_with(text);
        if (found)
            m_rest.remove_prefix(text.size());
        return found;
    }

private:
    std::string_view m_rest;
};

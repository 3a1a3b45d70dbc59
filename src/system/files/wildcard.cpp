#include "system/files/wildcard.h"

#include <algorithm>
#include <string_view>

namespace {

// On a mismatch only the last '*' needs to take one byte more, which keeps the time quadratic at worst.
bool Matches(std::string_view text, std::string_view pattern)
{
    constexpr size_t kNone = std::string_view::npos;
    if (pattern.empty())
        return true;
    size_t t = 0, p = 0, afterStar = kNone, starEnd = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            afterStar = ++p;
            starEnd = t;
        } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (afterStar != kNone) {
            p = afterStar;
            t = ++starEnd;
        } else {
            return false;
        }
    }
    return pattern.find_first_not_of('*', p) == kNone;
}

} // namespace

bool MatchWildcard(const char* text, const char* pattern)
{
    return text && Matches(text, pattern ? pattern : "");
}

bool MatchWildcardList(const char* text, const char* patterns)
{
    if (!patterns || !*patterns)
        return true;
    for (std::string_view rest = patterns; text && !rest.empty();) {
        const std::string_view pattern = rest.substr(0, rest.find(';'));
        if (Matches(text, pattern))
            return true;
        rest.remove_prefix(std::min(pattern.size() + 1, rest.size()));
    }
    return false;
}

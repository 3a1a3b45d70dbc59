#include "package/codename.h"

#include <algorithm>
#include <cctype>
#include <string_view>

bool IsValidCodename(const char* codename)
{
    constexpr size_t kLongestKeyComponent = 255;
    const auto isForbidden = [](unsigned char byte) { return byte == '/' || byte == '"' || std::iscntrl(byte); };

    const std::string_view text = codename ? codename : "";
    return !text.empty() && text.size() <= kLongestKeyComponent && std::ranges::none_of(text, isForbidden);
}

#include "x11/canvas/char2b.h"

#include <bit>

size_t Utf8ToXChar2b(std::span<XChar2b> out, std::string_view text)
{
    size_t count = 0;
    while (count < out.size() && !text.empty()) {
        const auto lead = static_cast<unsigned char>(text.front());
        text.remove_prefix(1);
        const int ones = std::countl_one(lead);
        if (ones == 1 || ones > 3)
            continue;
        const size_t followers = ones == 0 ? 0 : ones - 1;
        if (followers > text.size())
            break;
        unsigned character = lead & (0x7F >> ones);
        for (const char follower : text.substr(0, followers))
            character = character << 6 | (follower & 0x3F);
        text.remove_prefix(followers);
        out[count++] = {static_cast<unsigned char>(character >> 8), static_cast<unsigned char>(character)};
    }
    return count;
}

#include "base/text/percent_decode.h"

#include "base/guardchar.h"
#include "base/text/numbers.h"

namespace {

template <typename Char>
bool Decode(const Char* text, Char* output, int (*parseHexByte)(const Char*))
{
    if (!text || !output)
        return false;
    constexpr int kEscapeLength = 3;
    while (*text) {
        const bool escaped = *text == '%';
        const int byte = escaped ? parseHexByte(text + 1) : 0;
        if (byte < 0)
            break;
        *output++ = escaped ? static_cast<Char>(byte) : *text;
        text += escaped ? kEscapeLength : 1;
    }
    const bool complete = !*text;
    *output = 0;
    return complete;
}

template <typename Char>
bool DecodeToString(const Char* text, _guardchar<Char>& destination, int (*parseHexByte)(const Char*))
{
    if (!text)
        return false;
    if (!*text) {
        destination.Clear();
        return true;
    }
    destination = text;
    return Decode(destination.text, destination.text, parseHexByte);
}

} // namespace

bool PercentDecode(const char* text, char* output)
{
    return Decode(text, output, ParseHexByte);
}

bool WidePercentDecode(const unsigned short* text, unsigned short* output)
{
    return Decode(text, output, WideParseHexByte);
}

bool PercentDecodeToString(const char* text, _guardchar<char>& destination)
{
    return DecodeToString(text, destination, ParseHexByte);
}

bool WidePercentDecodeToString(const unsigned short* text, _guardchar<unsigned short>& destination)
{
    return DecodeToString(text, destination, WideParseHexByte);
}

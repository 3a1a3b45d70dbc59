// Decoding of %XX escapes in URLs. A plus sign stays a plus sign.
#pragma once

template <typename T>
class _guardchar;

// The output needs room for the whole text and may be the text itself. A bad escape ends it there and gives false, as
// does a null argument.
bool PercentDecode(const char* text, char* output);
bool WidePercentDecode(const unsigned short* text, unsigned short* output);

inline constexpr auto& PercentDecodeText = PercentDecode;
inline constexpr auto& WidePercentDecodeText = WidePercentDecode;

// A null text leaves the destination as it was; an empty one clears it.
bool PercentDecodeToString(const char* text, _guardchar<char>& destination);
bool WidePercentDecodeToString(const unsigned short* text, _guardchar<unsigned short>& destination);

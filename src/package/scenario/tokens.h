// The tokens of a scenario line. A function that reads one skips the white space around it and leaves the rest of the
// line in `line`.
#pragma once

#include "base/guardchar.h"

#include <optional>
#include <string_view>

void SkipSpace(std::string_view& line);
// Whether only white space and a comment are left.
bool IsLineEnd(std::string_view line);

// Also matches the beginning of a longer word. A line that does not begin with it stays as it is.
bool SkipKeyword(std::string_view& line, std::string_view keyword);
bool SkipEqualsSign(std::string_view& line);
bool SkipComma(std::string_view& line);

// Up to white space, one of `delimiters` or the line's end.
std::string_view ReadWord(std::string_view& line, std::string_view delimiters);
// A backslash takes the next character as it is.
bool ReadQuotedText(std::string_view& line, _guardchar<char>& text);
// A quoted text with nothing but the line's end after it.
bool ReadFinalText(std::string_view line, _guardchar<char>& text);
bool ReadYesOrNo(std::string_view& line, bool& yes);
std::optional<int> ReadLanguageCode(std::string_view& line);

#include "package/scenario/tokens.h"

#include "base/charset/utf8.h"
#include "base/text/characters.h"
#include "lang/languages.h"

#include <string>

void SkipSpace(std::string_view& line)
{
    while (!line.empty() && IsSpaceChar(line.front()))
        line.remove_prefix(1);
}

bool IsLineEnd(std::string_view line)
{
    SkipSpace(line);
    return line.empty() || line.front() == '#';
}

bool SkipKeyword(std::string_view& line, std::string_view keyword)
{
    SkipSpace(line);
    if (!line.starts_with(keyword))
        return false;
    line.remove_prefix(keyword.size());
    SkipSpace(line);
    return true;
}

bool SkipEqualsSign(std::string_view& line)
{
    return SkipKeyword(line, "=");
}

bool SkipComma(std::string_view& line)
{
    return SkipKeyword(line, ",");
}

std::string_view ReadWord(std::string_view& line, std::string_view delimiters)
{
    const auto endsWord = [&](char c) { return IsSpaceChar(c) || delimiters.find(c) != delimiters.npos; };
    const std::string_view word(line.begin(), std::ranges::find_if(line, endsWord));
    line.remove_prefix(word.size());
    SkipSpace(line);
    return word;
}

bool ReadQuotedText(std::string_view& line, _guardchar<char>& text)
{
    SkipSpace(line);
    if (!line.starts_with('"'))
        return false;
    std::string content;
    for (size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '"') {
            // Every text of a package, and every file written from it, is UTF-8.
            if (!IsValidUtf8(content))
                return false;
            text = content;
            line.remove_prefix(i + 1);
            SkipSpace(line);
            return true;
        }
        if (line[i] == '\\' && ++i == line.size())
            break;
        content += line[i];
    }
    return false;
}

bool ReadFinalText(std::string_view line, _guardchar<char>& text)
{
    return ReadQuotedText(line, text) && IsLineEnd(line);
}

bool ReadYesOrNo(std::string_view& line, bool& yes)
{
    yes = SkipKeyword(line, "yes");
    return yes || SkipKeyword(line, "no");
}

std::optional<int> ReadLanguageCode(std::string_view& line)
{
    const std::optional<int> language = FindLanguageByCode(line);
    if (language)
        SkipKeyword(line, GetLangCode3(*language));
    return language;
}

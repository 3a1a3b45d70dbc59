// [Menu] and [Run]: the ways in which a package offers its programs.
#include "package/package.h"
#include "package/scenario/tokens.h"
#include "system/process/command_line.h"

#include <algorithm>
#include <cctype>
#include <vector>

using enum eScenarioResult;

namespace {

uint8_t ReadMenuDigit(std::string_view& line)
{
    if (line.empty() || line.front() < '0' || line.front() > '8')
        return 0;
    const uint8_t digit = line.front() - '0';
    line.remove_prefix(1);
    return digit;
}

} // namespace

eScenarioResult cVUZUVFile::ParseMenuLine(std::string_view line)
{
    sPkgMenuEntry& entry = m_menuEntries.Append();
    if (const eScenarioResult result = ParseNamedProgram(line, entry.nameKey, entry.program); result != Done)
        return result;
    if (!SkipComma(line))
        return MalformedLine;
    if (!ReadPathPair(entry.icon, line))
        return BadPathPair;
    if (SkipComma(line))
        entry.flag = ReadMenuDigit(line);
    for (_guardchar<char>* const key : {&entry.commentKey, &entry.argumentsKey})
        if (SkipComma(line) && !ReadStringRef(*key, line))
            return BadText;
    if (!IsWritableAsArguments(entry.argumentsKey))
        return BadText;
    return IsLineEnd(line) ? Done : MalformedLine;
}

// A menu entry's key takes no control character, and its arguments go into one; the blanks between words don't.
bool cVUZUVFile::IsWritableAsArguments(const _guardchar<char>& key) const
{
    std::vector<const _guardchar<char>*> texts = {m_globalStrings.Find(key.text)};
    for (const auto& [language, strings] : m_languageStrings)
        texts.push_back(strings.Find(key.text));
    for (const _guardchar<char>* const text : texts) {
        _guardchar<char> storage;
        _typebuf<const char*> words;
        if (!text || !SplitCommandLine(text->text, storage, words, false))
            continue;
        for (const char* const word : words)
            if (std::ranges::any_of(std::string_view(word), [](unsigned char c) { return std::iscntrl(c); }))
                return false;
    }
    return true;
}

// A text of another language may be given after the entry that refers to it.
bool cVUZUVFile::AreMenuArgumentsWritable() const
{
    return std::ranges::all_of(m_menuEntries, [this](const sPkgMenuEntry& entry) {
        return entry.argumentsKey.IsNull() || IsWritableAsArguments(entry.argumentsKey);
    });
}

eScenarioResult cVUZUVFile::ParseRunLine(std::string_view line)
{
    sPkgRunEntry& entry = m_runEntries.Append();
    if (const eScenarioResult result = ParseNamedProgram(line, entry.labelKey, entry.program); result != Done)
        return result;
    if (SkipComma(line) && !IsLineEnd(line) && !ReadYesOrNo(line, entry.checked))
        return MalformedLine;
    if (SkipComma(line) && !ReadStringRef(entry.argumentsKey, line))
        return BadText;
    return IsLineEnd(line) ? Done : MalformedLine;
}

eScenarioResult cVUZUVFile::ParseNamedProgram(std::string_view& line, _guardchar<char>& nameKey, sStrPair& program)
{
    if (!ReadStringRef(nameKey, line))
        return BadText;
    if (!SkipEqualsSign(line))
        return MalformedLine;
    return ReadPathPair(program, line) ? Done : BadPathPair;
}

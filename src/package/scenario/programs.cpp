// [Menu] and [Run]: the ways in which a package offers its programs.
#include "package/package.h"
#include "package/scenario/tokens.h"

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
    return IsLineEnd(line) ? Done : MalformedLine;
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

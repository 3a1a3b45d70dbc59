// [Deprecates]: the packages that this one replaces.
#include "base/text/numbers.h"
#include "package/codename.h"
#include "package/package.h"
#include "package/scenario/tokens.h"

using enum eScenarioResult;

// Reads a quoted codename, an equals sign and either * or a quoted major version into an entry
// that is appended first, so a refused line leaves it partly filled.
eScenarioResult cVUZUVFile::ParseDeprecatesLine(std::string_view line)
{
    sPkgDeprecatesEntry& entry = m_deprecates.Append();
    if (!ReadQuotedText(line, entry.name) || !IsValidCodename(entry.name.text) || !SkipEqualsSign(line))
        return MalformedLine;
    if (SkipKeyword(line, "*"))
        return IsLineEnd(line) ? Done : MalformedLine;

    _guardchar<char> text;
    if (!ReadQuotedText(line, text))
        return BadText;
    const int64_t majorVersion = ParseInt64(text.text);
    // 65535 is the highest version accepted; -1 and 65536 give BadNumber.
    if (majorVersion < 0 || majorVersion > UINT16_MAX)
        return BadNumber;
    entry.majorVersion = majorVersion;
    return Done;
}

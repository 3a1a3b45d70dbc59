// [Software]: the package's identity, links, pages and icon.
#include "base/text/formatted.h"
#include "package/package.h"
#include "package/scenario/tokens.h"
#include "package/version_text.h"

using enum eScenarioResult;

namespace {

eScenarioResult ParseTextValue(std::string_view line, _guardchar<char>& text)
{
    if (!SkipEqualsSign(line))
        return MalformedLine;
    return ReadFinalText(line, text) ? Done : BadText;
}

// Changes only the parts that are given.
eScenarioResult ParseVersionValue(std::string_view line, VersionParts& version)
{
    _guardchar<char> text;
    if (const eScenarioResult result = ParseTextValue(line, text); result != Done)
        return result;
    const sVersionText read = ReadVersionText(text.View());
    switch (read.result) {
    case eVersionText::Read:
        std::copy_n(read.parts.begin(), read.count, version.begin());
        return Done;
    case eVersionText::TooFewNumbers:
        return ShortVersion;
    case eVersionText::NumberOutOfRange:
        return BadNumber;
    default:
        return BadText;
    }
}

} // namespace

eScenarioResult cVUZUVFile::ParseSoftwareLine(std::string_view line)
{
    for (const char* const key : {kCodenameKey, kNameKey, kPublisherKey, kCopyrightKey, kGroupKey, kFolderKey})
        if (SkipKeyword(line, key))
            return ParseTextValue(line, m_globalStrings[key]);

    const std::pair<const char*, _guardchar<char>&> links[] = {{"manual_URL", m_manualUrl},
                                                               {"publish_URL", m_publishUrl},
                                                               {"support_URL", m_supportUrl},
                                                               {"updates_URL", m_updatesUrl}};
    for (const auto& [key, url] : links)
        if (SkipKeyword(line, key))
            return ParseTextValue(line, url);

    if (SkipKeyword(line, "version"))
        return ParseVersionValue(line, m_version);
    if (SkipKeyword(line, "welcome"))
        return ParseDocumentValue(line, m_welcome, BadWelcome);
    if (SkipKeyword(line, "readme"))
        return ParseDocumentValue(line, m_readme, BadReadme, &m_confirmReadme);
    if (SkipKeyword(line, "eula"))
        return ParseDocumentValue(line, m_eula, BadLicence);
    if (SkipKeyword(line, "icon"))
        return ParseIconValue(line);
    return UnknownKey;
}

// With `confirm`, a comma and "yes" or "no" may follow the path.
eScenarioResult cVUZUVFile::ParseDocumentValue(std::string_view line, cPkgDocument& document, eScenarioResult failure,
                                               bool* confirm)
{
    if (!SkipEqualsSign(line))
        return MalformedLine;
    _guardchar<char> indexPath;
    if (!ReadQuotedText(line, indexPath))
        return BadText;
    if (confirm) {
        *confirm = false;
        if (SkipComma(line) && !ReadYesOrNo(line, *confirm))
            return BadText;
    }
    if (!IsLineEnd(line))
        return BadText;
    std::vector<std::string> readFiles;
    const bool compiled = document.Compile(indexPath.text, readFiles);
    for (const std::string& path : readFiles)
        AddSource(path.c_str());
    return compiled ? Done : failure;
}

eScenarioResult cVUZUVFile::ParseIconValue(std::string_view line)
{
    if (!SkipEqualsSign(line))
        return MalformedLine;
    if (!ReadPathPair(m_icon, line))
        return BadPathPair;
    return IsLineEnd(line) ? Done : MalformedLine;
}

// The languages of [General], the texts of [Strings], and the references to those texts.
#include "base/text/formatted.h"
#include "package/package.h"
#include "package/scenario/tokens.h"

using enum eScenarioResult;

eScenarioResult cVUZUVFile::ParseGeneralLine(std::string_view line)
{
    if (!SkipKeyword(line, "langs"))
        return UnknownKey;
    if (!SkipEqualsSign(line))
        return MalformedLine;
    if (line.empty())
        return NoLanguage;
    do {
        const std::optional<int> language = ReadLanguageCode(line);
        if (!language)
            return BadLanguage;
        m_languageStrings.Emplace(*language);
    } while (!IsLineEnd(line));
    // The files already listed go to the new language's places too.
    m_targets.Clear();
    return CheckTargets();
}

eScenarioResult cVUZUVFile::ParseStringsLine(std::string_view line)
{
    std::string_view key = ReadWord(line, "=");
    const auto hasDot = [&] { return key.find('.') != key.npos; };
    std::optional<int> language = kAllLanguages;
    if (hasDot()) {
        language = ReadLanguageCode(key);
        if (!language || !SkipKeyword(key, ".") || hasDot())
            return BadLanguage;
    }
    if (key.empty())
        return EmptyKey;

    _guardchar<char> text;
    if (!SkipEqualsSign(line) || !ReadFinalText(line, text))
        return BadText;
    const _guardchar<char> name(key);
    if (!SetLangString(*language, name.text, text.text))
        return BadLanguage;
    if (!IsStillOnePlaceWhereFolder(name))
        return RelativePlace;
    return CheckTargetsAgainWhereFolder(name);
}

bool cVUZUVFile::ReadStringRef(_guardchar<char>& key, std::string_view& line)
{
    if (line.starts_with('$')) {
        line.remove_prefix(1);
        key = ReadWord(line, ",=");
        return !key.IsEmpty() && !key.View().starts_with('.') && IsDefined(key);
    }

    _guardchar<char> literal;
    if (!ReadQuotedText(line, literal))
        return false;
    _guardchar<char>& generated = m_literalKeys[literal.text];
    if (generated.IsNull()) {
        // No key of [Strings] holds a dot, so this one is free.
        char name[16];
        PrintFormatted(name, sizeof name, ".%04d", static_cast<int>(m_literalKeys.Count() - 1));
        generated = name;
        m_globalStrings[name] = literal;
    }
    key = generated;
    return true;
}

bool cVUZUVFile::ReadPathPair(sStrPair& pair, std::string_view& line)
{
    return ReadStringRef(pair.folder, line) && ReadQuotedText(line, pair.path);
}

// Reads a scenario line by line, and checks the package that it describes.
#include "package/codename.h"
#include "package/package.h"
#include "package/scenario/tokens.h"
#include "system/io/text_file.h"

using enum eScenarioResult;

// Loads a scenario in two stages. LoadLines hands each line to the handler of the section opened
// last, and CheckScenario then tests what no single line can settle, since later lines may add
// languages and texts. The first result other than Done ends the load and goes up to the caller
// unchanged, leaving the package half filled. The output is known only while lines are read, as
// its pointer is dropped before the result is looked at.
eScenarioResult cVUZUVFile::LoadScenario(const char* path, int& line, const cMakeOutput* output)
{
    Clear();
    m_output = output;
    const eScenarioResult result = LoadLines(path, line);
    m_output = nullptr;
    if (result != Done)
        return result;
    line = -1;
    return CheckScenario();
}

eScenarioResult cVUZUVFile::LoadLines(const char* path, int& line)
{
    cTextFile file;
    if (!file.Open(path, true, eTextEncoding::Detect))
        return CannotRead;
    AddSource(path);

    LineHandler handler = nullptr;
    // A refused line returns before the increment: if the caller starts at 0 and the third line
    // fails, the count stays at 2.
    for (_typebuf<char> text; file.ReadLine(text); ++line)
        if (const eScenarioResult result = ParseLine({text.data, text.Size()}, handler); result != Done)
            return result;
    // The loop ends in the same way at the end of the file, on a read error and on an overlong
    // line. Without these checks a scenario cut short could pass as complete.
    if (file.HasReadError())
        return CannotRead;
    return file.IsLineTooLong() ? MalformedLine : Done;
}

eScenarioResult cVUZUVFile::ParseLine(std::string_view line, LineHandler& handler)
{
    SkipSpace(line);
    if (IsLineEnd(line))
        return Done;
    // Headers are recognised before the handler is asked, so a section can end at any line, and
    // sections may come in any order or repeat.
    if (line.starts_with('['))
        return ParseSectionHeader(line, handler);
    return handler ? (this->*handler)(line) : NoSection;
}

eScenarioResult cVUZUVFile::ParseSectionHeader(std::string_view line, LineHandler& handler)
{
    static constexpr struct {
        const char* header;
        LineHandler handler;
    } kSections[] = {
        {"[General]", &cVUZUVFile::ParseGeneralLine}, {"[Software]", &cVUZUVFile::ParseSoftwareLine},
        {"[Strings]", &cVUZUVFile::ParseStringsLine}, {"[Install]", &cVUZUVFile::ParseInstallLine},
        {"[Menu]", &cVUZUVFile::ParseMenuLine},       {"[Settings]", &cVUZUVFile::ParseSettingsLine},
        {"[Run]", &cVUZUVFile::ParseRunLine},         {"[Deprecates]", &cVUZUVFile::ParseDeprecatesLine},
        {"[Scripts]", &cVUZUVFile::ParseScriptsLine},
    };
    for (const auto& section : kSections)
        if (SkipKeyword(line, section.header)) {
            handler = section.handler;
            return IsLineEnd(line) ? Done : TextAfterHeader;
        }
    return UnknownSection;
}

eScenarioResult cVUZUVFile::CheckScenario()
{
    // The first language in the tree becomes the current one; First() is asked only when there is
    // one.
    m_language = m_languageStrings.IsEmpty() ? 0 : m_languageStrings.First()->key;
    if (m_languageStrings.IsEmpty())
        return NoLanguage;
    if (!AreCodenamesValid())
        return BadCodename;
    if (m_eula.IsEmpty())
        return NoLicence;
    for (const auto& [language, strings] : m_languageStrings)
        if (const eScenarioResult result = CheckScenarioLanguage(language, strings); result != Done)
            return result;
    // A reference that was accepted may lack a text in a language declared after it.
    if (!AreReferencesDefined())
        return StringLacksLanguage;
    // And a place may name no one place in such a language, by the global text that it takes, or the same as another.
    if (!AreAllPlacesOnePlace())
        return RelativePlace;
    // Places already indexed are skipped, so this does work only where a later text or language
    // cleared the index.
    if (const eScenarioResult result = CheckTargets(); result != Done)
        return result;
    return AreMenuArgumentsWritable() ? Done : BadText;
}

// A language's own codename takes the place of the global one at install time.
bool cVUZUVFile::AreCodenamesValid() const
{
    // The global codename is required even when each language has its own.
    const _guardchar<char>* const global = m_globalStrings.Find(kCodenameKey);
    return global && IsValidCodename(global->text) && std::ranges::all_of(m_languageStrings, [](const auto& entry) {
               const _guardchar<char>* const own = entry.value.Find(kCodenameKey);
               return !own || IsValidCodename(own->text);
           });
}

eScenarioResult cVUZUVFile::CheckScenarioLanguage(int language, const StringMap& strings) const
{
    if (!m_eula.GetPage(language))
        return LicenceLacksLanguage;
    // A welcome page or readme may be left out altogether, but once given in one language it must
    // cover each declared one.
    if (!m_welcome.IsEmpty() && !m_welcome.GetPage(language))
        return WelcomeLacksLanguage;
    if (!m_readme.IsEmpty() && !m_readme.GetPage(language))
        return ReadmeLacksLanguage;
    // A key needs a global text or one in each language. With two languages and no global text, a
    // key set in just one of them fails, whichever it is, as each language's keys are checked in
    // turn.
    for (const auto& entry : strings) {
        const auto hasKey = [&](const auto& other) { return other.value.Contains(entry.key); };
        if (!m_globalStrings.Contains(entry.key) && !std::ranges::all_of(m_languageStrings, hasKey))
            return StringLacksLanguage;
    }
    return Done;
}

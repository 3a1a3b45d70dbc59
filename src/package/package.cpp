/*
 * Manages a package in memory: it resets the object, looks up and changes its strings, checks that
 * entries refer to defined strings, and judges whether install targets name one place. Entries
 * give folders and texts by key, and a lookup tries the language's own strings before the global
 * ones. GetString uses the language chosen with SetLanguage, while GetStringIn takes one as an
 * argument, so the checks over all languages leave that choice alone.
 */
#include "package/package.h"

#include "base/text/formatted.h"
#include "system/files/paths.h"

// Read relies on this for each section that a package leaves out. m_language is not reset: the
// earlier choice stays, and GetString falls back to the global strings if the next package lacks
// that language.
void cVUZUVFile::Clear()
{
    m_menuEntries.Clear();
    m_installEntries.Clear();
    m_runEntries.Clear();
    m_deprecates.Clear();
    m_settings.Clear();
    m_globalStrings.Clear();
    m_languageStrings.Clear();
    m_version = {};
    for (_guardchar<char>* const url : {&m_supportUrl, &m_publishUrl, &m_updatesUrl, &m_manualUrl})
        url->Clear();
    m_icon = {};
    for (cPkgDocument* const document : {&m_welcome, &m_readme, &m_eula})
        document->Clear();
    m_confirmReadme = false;
    // After Read the blocks point into m_body, so they go before its memory does.
    m_blocks.clear();
    m_body.Free();
    m_literalKeys.Clear();
    m_sources.clear();
    m_filesSize = 0;
    m_targets.Clear();
}

bool cVUZUVFile::SetLanguage(int language)
{
    if (!m_languageStrings.Contains(language))
        return false;
    m_language = language;
    return true;
}

void cVUZUVFile::GetLanguages(_chainlist<int>& languages) const
{
    languages.Clear();
    for (const auto& entry : m_languageStrings)
        languages.Append(entry.key);
}

// Null when neither map has the key. The result points into the stored text, so it must not be
// kept across a change to that string.
const char* cVUZUVFile::GetString(const char* key) const
{
    const cStrKey wanted(key);
    for (const StringMap* const strings : {m_languageStrings.Find(m_language), &m_globalStrings})
        if (const _guardchar<char>* const text = strings ? strings->Find(wanted) : nullptr)
            return text->Text();
    return nullptr;
}

const char* cVUZUVFile::GetStringIn(int language, const char* key) const
{
    const cStrKey wanted(key);
    const StringMap* const own = language == kAllLanguages ? nullptr : m_languageStrings.Find(language);
    for (const StringMap* const strings : {own, &m_globalStrings})
        if (const _guardchar<char>* const text = strings ? strings->Find(wanted) : nullptr)
            return text->Text();
    return nullptr;
}

bool cVUZUVFile::SetLangString(int language, const char* key, const char* value)
{
    // A negative language means the global strings. Find adds nothing, so a language that the
    // package doesn't have yet makes the call fail.
    StringMap* const strings = language < 0 ? &m_globalStrings : m_languageStrings.Find(language);
    return strings && SetMapString(*strings, key, value);
}

void cVUZUVFile::RemoveString(const char* key)
{
    const cStrKey unwanted(key);
    for (auto& entry : m_languageStrings)
        entry.value.Erase(unwanted);
    m_globalStrings.Erase(unwanted);
}

bool cVUZUVFile::IsTargetFolderRef(const char* key)
{
    return key && std::string_view(key) == kTargetFolderKey;
}

// A key that is not global must be in the strings of each language. If languages 1 and 2 exist and
// only 1 has it, the result is false and lackingLanguage is 2; on true, lackingLanguage is not
// set.
bool cVUZUVFile::CheckReference(const char* key, int& lackingLanguage) const
{
    const cStrKey wanted(key);
    if (wanted.IsEmpty() || IsTargetFolderRef(key) || m_globalStrings.Contains(wanted))
        return true;
    for (const auto& [language, strings] : m_languageStrings)
        if (!strings.Contains(wanted)) {
            lackingLanguage = language;
            return false;
        }
    return true;
}

bool cVUZUVFile::IsDefined(const _guardchar<char>& key) const
{
    int lackingLanguage;
    return CheckReference(key.text, lackingLanguage);
}

// Comments and arguments are left out: a key that names nothing gives them no text.
bool cVUZUVFile::AreReferencesDefined() const
{
    // Only the folder half of a pair is a key. ResolvePath takes the path half literally, so there
    // is nothing to look up for it.
    const auto isMenuDefined = [&](const sPkgMenuEntry& entry) {
        return IsDefined(entry.nameKey) && IsDefined(entry.program.folder) && IsDefined(entry.icon.folder);
    };
    const auto isInstallDefined = [&](const sPkgInstallEntry& entry) { return IsDefined(entry.target.folder); };
    const auto isRunDefined = [&](const sPkgRunEntry& entry) {
        return IsDefined(entry.labelKey) && IsDefined(entry.program.folder);
    };
    return IsDefined(m_icon.folder) && std::ranges::all_of(m_menuEntries, isMenuDefined) &&
           std::ranges::all_of(m_installEntries, isInstallDefined) && std::ranges::all_of(m_runEntries, isRunDefined);
}

bool cVUZUVFile::ResolvePath(const sStrPair& pair, _guardchar<char>& path) const
{
    // No folder key, or one whose text is empty, gives the path alone. A key without any string
    // fails and leaves path as it was.
    const char* const folder = pair.folder.IsEmpty() ? "" : GetString(pair.folder.text);
    if (!folder)
        return false;
    if (!*folder)
        path = pair.path;
    else if (pair.path.IsEmpty())
        path = folder;
    else
        path = JoinPath(folder, pair.path.text);
    return true;
}

bool cVUZUVFile::IsOnePlaceInEveryLanguage(const sStrPair& place) const
{
    if (m_languageStrings.IsEmpty())
        return IsOnePlaceIn(kAllLanguages, place);
    // The folder's text can differ from one language to the next, so a single good one proves
    // nothing.
    return std::ranges::all_of(m_languageStrings, [&](const auto& entry) { return IsOnePlaceIn(entry.key, place); });
}

// An empty folder leaves the path relative, however it begins.
bool cVUZUVFile::IsOnePlaceIn(int language, const sStrPair& place) const
{
    if (place.folder.IsEmpty())
        return false;
    const char* const folder = GetStringIn(language, place.folder.text);
    // Without a text there is no place to judge. When the target folder is the one lacking,
    // IsProposedFolderOnePlaceIn judges the proposal that stands in for it.
    if (!folder)
        return true;
    return NamesOnePlace(folder) && !IsInProcessViews(JoinPath(folder, place.path.text).View());
}

bool cVUZUVFile::IsStillOnePlaceWhereFolder(const _guardchar<char>& key) const
{
    // The target folder is judged by itself too, since it matters even if no install entry uses
    // it.
    if (IsTargetFolderRef(key.text) && !IsOnePlaceInEveryLanguage({key, {}}))
        return false;
    return std::ranges::all_of(m_installEntries, [&](const sPkgInstallEntry& entry) {
        return entry.target.folder != key.text || IsOnePlaceInEveryLanguage(entry.target);
    });
}

bool cVUZUVFile::AreAllPlacesOnePlace() const
{
    const auto isOnePlace = [&](const sPkgInstallEntry& entry) { return IsOnePlaceInEveryLanguage(entry.target); };
    const auto isProposalOnePlace = [&](const auto& entry) { return IsProposedFolderOnePlaceIn(entry.key); };
    return IsOnePlaceInEveryLanguage({kTargetFolderKey, {}}) && std::ranges::all_of(m_installEntries, isOnePlace) &&
           std::ranges::all_of(m_languageStrings, isProposalOnePlace);
}

bool cVUZUVFile::IsProposedFolderOnePlaceIn(int language) const
{
    // A target folder with a text is already covered by IsOnePlaceInEveryLanguage. Only without
    // one does the proposal count: /usr/lib joined with the text of kFolderKey, or with nothing.
    if (GetStringIn(language, kTargetFolderKey))
        return true;
    const char* const folder = GetStringIn(language, kFolderKey);
    return NamesOnePlace(JoinPath("/usr/lib", folder ? folder : "").View());
}

uint64_t cVUZUVFile::GetVersion() const
{
    uint64_t packed = 0;
    for (const uint32_t part : m_version)
        packed = packed << 16 | static_cast<uint16_t>(part);
    return packed;
}

bool cVUZUVFile::GetVersionText(_guardchar<char>& text, bool fourParts) const
{
    const auto [major, minor, third, fourth] = m_version;
    char buffer[100];
    if (fourParts && fourth != 0)
        PrintFormatted(buffer, sizeof buffer, "%d.%d.%d.%d", major, minor, third, fourth);
    else if (third != 0)
        PrintFormatted(buffer, sizeof buffer, "%d.%d.%d", major, minor, third);
    else
        PrintFormatted(buffer, sizeof buffer, "%d.%d", major, minor);
    text = buffer;
    return true;
}

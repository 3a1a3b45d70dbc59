#include "lang/languages.h"

#include "lang/lang_lock.h"
#include "lang/library.h"

// Generated from resources/lang/names/.
std::span<const sLangFileRecord> LanguageNameFiles();

namespace {

struct sLangCodes {
    const char* three;
    const char* two;
};

constexpr sLangCodes kInvalidCodes{"INV", "**"};

// By id.
constexpr std::array<sLangCodes, kLanguageCount> kCodes = {{
    {"ENG", "EN"},
    kInvalidCodes,
    {"DEU", "DE"},
    {"JPN", "JP"},
    {"KOR", "KR"},
    {"FRA", "FR"},
    {"UKR", "UK"},
    {"ESP", "ESP"},
    {"CHN", "CH"},
    {"TWN", "TW"},
    {"TUR", "TR"},
    {"POR", "PT"},
    {"POL", "PL"},
}};

const sLangCodes& CodesOf(int language)
{
    return IsValidLanguage(language) ? kCodes[language] : kInvalidCodes;
}

} // namespace

bool IsValidLanguage(int language)
{
    return language >= 0 && language < kLanguageCount && language != kLangRussian;
}

const char* GetLangCode3(int language)
{
    return CodesOf(language).three;
}

const char* GetLangCode2(int language)
{
    return CodesOf(language).two;
}

std::optional<int> FindLanguageByCode(std::string_view text)
{
    for (int language = 0; language < kLanguageCount; ++language)
        if (text.starts_with(GetLangCode3(language)))
            return language;
    return std::nullopt;
}

int GetLangDisplayIndex(int language)
{
    const auto found = std::ranges::find(kLangDisplayOrder, language);
    return found == kLangDisplayOrder.end() ? -1 : static_cast<int>(found - kLangDisplayOrder.begin());
}

const char* GetLanguageName(int language)
{
    static _neverdestroyed<cLangStringSet> set;
    static const cStringTable* names = nullptr;

    const cSafeCriticalSectionAccess access(LangLock());
    if (!names && LoadLangFromTable(LanguageNameFiles(), kLangEnglish, *set))
        names = set->FindSection("lnames");
    return GetTableString(names, language);
}

#include "lang/library.h"

#include "lang/lang_lock.h"

#include <atomic>

namespace {

std::atomic<int> gCurrentLanguage = kLangNone;

// In the order of their registration; under the lock.
std::vector<const cLibLang*>& Libraries()
{
    static _neverdestroyed<std::vector<const cLibLang*>> libraries;
    return *libraries;
}

const sLangFileRecord* FindRecord(int language, std::span<const sLangFileRecord> records)
{
    const auto record = std::ranges::find(records, language, &sLangFileRecord::language);
    return record == records.end() ? nullptr : &*record;
}

bool LoadLibrary(const cLibLang& library, int language)
{
    if (!library.SupportsLanguage(language))
        language = library.GetDefaultLanguage();
    const unsigned char* const file = library.SupportsLanguage(language) ? library.GetLanguageFile(language) : nullptr;
    return file && UIStringSet().LoadFile({file, static_cast<size_t>(library.GetLanguageFileSize(language))});
}

} // namespace

bool HasLangFile(int language, std::span<const sLangFileRecord> records)
{
    return FindRecord(language, records) != nullptr;
}

uint64_t GetLangFileSize(int language, std::span<const sLangFileRecord> records)
{
    const sLangFileRecord* const record = FindRecord(language, records);
    return record ? record->file.size() : 0;
}

const unsigned char* GetLangFile(int language, std::span<const sLangFileRecord> records)
{
    const sLangFileRecord* const record = FindRecord(language, records);
    return record ? record->file.data() : nullptr;
}

bool LoadLangFromTable(std::span<const sLangFileRecord> records, int language, cLangStringSet& set)
{
    const sLangFileRecord* const record = FindRecord(language, records);
    return !records.empty() && set.LoadFile((record ? *record : records.front()).file);
}

cLibLang::cLibLang()
{
    const cSafeCriticalSectionAccess access(LangLock());
    Libraries().push_back(this);
}

cLibLang::~cLibLang()
{
    const cSafeCriticalSectionAccess access(LangLock());
    std::erase(Libraries(), this);
}

cLangStringSet& UIStringSet()
{
    static _neverdestroyed<cLangStringSet> set;
    return *set;
}

bool SetCurrentLanguage(int language)
{
    const cSafeCriticalSectionAccess access(LangLock());
    bool allLoaded = true;
    for (const cLibLang* const library : Libraries())
        allLoaded = LoadLibrary(*library, language) && allLoaded;
    gCurrentLanguage = language;
    return allLoaded;
}

int GetCurrentLanguage()
{
    return gCurrentLanguage;
}

bool SelectDefaultLanguage()
{
    const cSafeCriticalSectionAccess access(LangLock());
    return !Libraries().empty() && SetCurrentLanguage(Libraries().front()->GetDefaultLanguage());
}

// The libraries of language files and the current language. Any thread may call these functions.
#pragma once

#include "lang/languages.h"
#include "lang/string_set.h"

#include <cstdint>
#include <span>

struct sLangFileRecord {
    int language = 0;
    std::span<const unsigned char> file;
};

// The first record with the id answers.
bool HasLangFile(int language, std::span<const sLangFileRecord> records);
uint64_t GetLangFileSize(int language, std::span<const sLangFileRecord> records);
const unsigned char* GetLangFile(int language, std::span<const sLangFileRecord> records);
// Falls back to the first record.
bool LoadLangFromTable(std::span<const sLangFileRecord> records, int language, cLangStringSet& set);

// A source of one language file for each language. It is registered for as long as it lives; it is made and destroyed
// while no other thread switches the language.
class cLibLang
{
public:
    cLibLang();
    cLibLang(const cLibLang&) = delete;
    cLibLang& operator=(const cLibLang&) = delete;
    virtual ~cLibLang();

    virtual bool SupportsLanguage(int language) const = 0;
    virtual uint64_t GetLanguageFileSize(int language) const = 0;
    virtual const unsigned char* GetLanguageFile(int language) const = 0;
    virtual int GetDefaultLanguage() const = 0;
};

// A library over a table of files, whose first record is its default.
class cTableLibLang : public cLibLang
{
public:
    explicit cTableLibLang(std::span<const sLangFileRecord> records) : m_records(records) {}

    bool SupportsLanguage(int language) const override { return HasLangFile(language, m_records); }
    uint64_t GetLanguageFileSize(int language) const override { return GetLangFileSize(language, m_records); }
    const unsigned char* GetLanguageFile(int language) const override { return GetLangFile(language, m_records); }
    int GetDefaultLanguage() const override { return m_records.front().language; }

private:
    std::span<const sLangFileRecord> m_records;
};

// Generated from resources/lang/toolkit/.
std::span<const sLangFileRecord> ToolkitLangFiles();

// The toolkit's own texts, the "wisp::" sections.
class cWISPLang : public cTableLibLang
{
public:
    cWISPLang() : cTableLibLang(ToolkitLangFiles()) {}
};

// The sections of all libraries in the current language. It is never destroyed.
cLangStringSet& UIStringSet();

// Loads every library's file for the language, or else for its default, in the order of their registration. The id
// becomes the current one whatever the result.
bool SetCurrentLanguage(int language);
int GetCurrentLanguage();
// That of the first library.
bool SelectDefaultLanguage();

#pragma once

#include "base/str_key.h"
#include "lang/string_table.h"

#include <array>
#include <string_view>
#include <vector>

inline constexpr size_t kLangCodeLength = 3;

// The letters and a terminator.
using sLangCode = std::array<char, kLangCodeLength + 1>;

sLangCode MakeLangCode(std::string_view letters);

// The texts of one language, by section key. Any thread may use it. A section's table keeps its address, and a text
// stays readable after a load has replaced it, until Reset or the set's end.
class cLangStringSet
{
public:
    const cStringTable* FindSection(const char* key) const;
    void SetSection(std::string_view key, cStringTable table);
    // Drops every section.
    bool Reset(std::string_view code, const char* name);

    // From the header of the last file that was loaded.
    sLangCode GetCode() const;
    _guardchar<char> GetName() const;

    // Loading replaces the sections that it finds and keeps the others. Those before a bad record stay replaced.
    bool LoadFile(std::span<const unsigned char> file);
    bool Load(std::string_view code, const char* name, std::span<const unsigned char> block);
    bool ParseBlock(std::span<const unsigned char> block);

    // False for sections that the format can't hold.
    bool WriteBlock(_typebuf<unsigned char>& out) const;

private:
    void SetIdentity(std::string_view code, const char* name);

    _ordtree<cStrKey, cStringTable> m_sections;
    std::vector<cStringTable> m_superseded;
    sLangCode m_code{};
    _guardchar<char> m_name;
};

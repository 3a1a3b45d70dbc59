#pragma once

#include "base/ordtree.h"
#include "lang/languages.h"

#include <span>
#include <vector>

// A table of language files that is filled at run time. It does not own their bytes, and has no lock.
class cLangFileMap
{
public:
    static constexpr int kNoDefault = 14;

    // Replaces a file of the same id. The first file is the default until another is made so.
    bool Add(int language, std::span<const unsigned char> file, bool makeDefault);
    bool Has(int language) const { return m_files.Contains(language); }
    bool Get(int language, std::span<const unsigned char>& outFile) const;

    int GetDefault() const { return m_default; }
    int GetCount() const { return static_cast<int>(m_files.Count()); }
    // One id for each Add, repeats included.
    std::span<const int> GetAddedIds() const { return m_addedIds; }

private:
    _ordtree<int, std::span<const unsigned char>> m_files;
    int m_default = kNoDefault;
    std::vector<int> m_addedIds;
};

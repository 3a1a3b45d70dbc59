#include "lang/lang_file_map.h"

bool cLangFileMap::Add(int language, std::span<const unsigned char> file, bool makeDefault)
{
    if (file.empty() || language < 0 || language > kLangNone)
        return false;
    m_files[language] = file;
    if (makeDefault || m_default == kNoDefault)
        m_default = language;
    m_addedIds.push_back(language);
    return true;
}

bool cLangFileMap::Get(int language, std::span<const unsigned char>& outFile) const
{
    const auto* const file = m_files.Find(language);
    if (file)
        outFile = *file;
    return file != nullptr;
}

// Where a package's files go, for each build and language in which they are installed: each place once, and no file
// where another file needs a folder. One thread uses it at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

// Whether a file can go to the place of that folder and path: its last name, that of the path, or of the folder where
// the path is empty, is no empty name, "." or "..", which would name a folder or nothing, and no name of either is
// longer than a file system takes.
bool NamesAFile(std::string_view folder, std::string_view path);

// The places are absolute paths, or paths below kChosenFolder for those in the folder that the user chooses, in which
// the kernel's reading is kept: no empty or "." name, and ".." takes the name before it away.
class cTargetIndex
{
public:
    static constexpr std::string_view kChosenFolder = "$pgm";

    // Each bit of a scope stands for one build in one language.
    static uint32_t ScopeOf(int languageIndex, bool x32, bool x64);
    // The folder, absolute or kChosenFolder, and the path below it, without the empty and "." names or a ".." that
    // follows a name.
    static std::string NormalPlace(std::string_view folder, std::string_view path);

    void Clear();
    // The number of a list's entries that were added. Each Add ends with a call of CountEntry.
    size_t EntryCount() const { return m_entryCount; }
    void CountEntry() { ++m_entryCount; }

    // False, adding nothing, when the place is taken in the scope already, or holds a file below it, or lies below a
    // file.
    bool Add(const std::string& place, uint32_t scope);

private:
    struct sHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    using Scopes = std::unordered_map<std::string, uint32_t, sHash, std::equal_to<>>;

    static uint32_t ScopeIn(const Scopes& places, std::string_view place);

    Scopes m_files;
    Scopes m_folders; // each folder that a file lies below
    size_t m_entryCount = 0;
};

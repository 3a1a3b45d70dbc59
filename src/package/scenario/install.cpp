// [Install]: the files and folders that a package carries, and where they go.
#include "package/format/layout.h"
#include "package/package.h"
#include "package/scenario/tokens.h"
#include "system/files/dir_listing.h"
#include "system/files/paths.h"
#include "system/io/file_io.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <sys/stat.h>

using enum eScenarioResult;

// A folder on the way down to the file being added. Links are followed, so the way could lead back into it.
struct cVUZUVFile::sOpenFolder {
    dev_t device;
    ino_t inode;
    const sOpenFolder* parent;

    bool IsInsideItself() const
    {
        for (const sOpenFolder* outer = parent; outer; outer = outer->parent)
            if (outer->device == device && outer->inode == inode)
                return true;
        return false;
    }
};

// A file of an [Install] line, before it is read.
struct cVUZUVFile::sListedFile {
    sPkgInstallEntry entry;
    std::string source;
    uint64_t packedSize;
};

namespace {

eScenarioResult ParseBuildPrefix(std::string_view& line, sPkgInstallEntry& entry)
{
    if (SkipKeyword(line, "x32."))
        entry.x64 = false;
    else if (SkipKeyword(line, "x64."))
        entry.x32 = false;
    else if (!line.starts_with('"'))
        return line.starts_with('x') ? BadBuildPrefix : BadInstallLine;
    return Done;
}

bool StartsWithOctalDigit(std::string_view line)
{
    return !line.empty() && line.front() >= '0' && line.front() <= '7';
}

// The field may be empty. Leaves what follows its comma; after a '+' that is nothing.
bool ReadModeField(std::string_view& line, sPkgInstallEntry& entry)
{
    if (StartsWithOctalDigit(line)) {
        for (uint8_t* const digit : {&entry.mode.owner, &entry.mode.group, &entry.mode.others}) {
            if (!StartsWithOctalDigit(line))
                return false;
            *digit = line.front() - '0';
            line.remove_prefix(1);
        }
        entry.setUserId = line.starts_with('+');
        if (entry.setUserId)
            line = {};
    }
    return IsLineEnd(line) || SkipComma(line);
}

// What a file adds to the package: its block, where an empty file is stored as one byte, and its entry in the list of
// what to install: the list's mark, the block's index, the mode, the flags, two sized texts and the end of its
// languages.
uint64_t PackedSizeOf(const struct stat& status, const sPkgInstallEntry& entry)
{
    constexpr uint64_t kEntryHeadSize = 1 + 4 + 3 + 1 + 2 + 2 + 1;
    uint64_t entrySize = kEntryHeadSize + entry.target.folder.Length() + entry.target.path.Length();
    for ([[maybe_unused]] const int language : entry.languages)
        ++entrySize;
    return std::max<uint64_t>(status.st_size, 1) + kBlockHeadSize + entrySize;
}

bool IsFileOrFolder(const char* path)
{
    const ePathType type = GetPathType(path);
    return type == ePathType::File || type == ePathType::Directory;
}

} // namespace

eScenarioResult cVUZUVFile::ParseInstallLine(std::string_view line)
{
    sPkgInstallEntry pattern;
    if (const eScenarioResult result = ParseBuildPrefix(line, pattern); result != Done)
        return result;
    _guardchar<char> source;
    if (!ReadQuotedText(line, source))
        return BadText;
    // A quote left open ends the source at the next one, and what follows is no equals sign but more quotes.
    const bool equalsSignFollows = SkipEqualsSign(line);
    if (!equalsSignFollows && line.find('"') != line.npos)
        return BadText;
    if (!IsFileOrFolder(source.text))
        return BadSource;
    if (!equalsSignFollows)
        return MalformedLine;
    if (!ReadPathPair(pattern.target, line))
        return BadPathPair;
    if (!IsLineEnd(line) && !SkipComma(line))
        return MalformedLine;
    if (!ReadModeField(line, pattern))
        return BadMode;
    if (!ReadLanguageField(line, pattern.languages))
        return BadLanguage;
    // Else the files would go wherever the installer runs, or stop being where the record names them once a folder on
    // the way goes, and the uninstall would delete what lies there or leave them.
    if (!IsOnePlaceInEveryLanguage(pattern.target))
        return RelativePlace;
    std::vector<sListedFile> files;
    if (const eScenarioResult result = ListInstallPath(pattern, source.text, nullptr, files); result != Done)
        return result;
    // Before anything is read: the files are held in memory.
    const auto packedSize = [](uint64_t sum, const sListedFile& file) { return sum + file.packedSize; };
    if (std::accumulate(files.begin(), files.end(), m_filesSize, packedSize) > kLargestFilesInAll)
        return TooLarge;
    for (const sListedFile& file : files)
        if (const eScenarioResult result = AddInstallFile(file.entry, file.source.c_str()); result != Done)
            return result;
    // Else one file would lose to the other, or the install could make neither.
    return CheckTargets();
}

bool cVUZUVFile::ReadLanguageField(std::string_view line, _chainlist<int>& languages) const
{
    if (SkipKeyword(line, "*"))
        return IsLineEnd(line);
    while (!IsLineEnd(line)) {
        const std::optional<int> language = ReadLanguageCode(line);
        if (!language || !m_languageStrings.Contains(*language))
            return false;
        languages.Append(*language);
    }
    return true;
}

eScenarioResult cVUZUVFile::ListInstallPath(const sPkgInstallEntry& pattern, const char* source,
                                            const sOpenFolder* parent, std::vector<sListedFile>& files)
{
    struct stat status;
    if (stat(source, &status) != 0)
        return BadSource;
    if (S_ISREG(status.st_mode)) {
        files.push_back({pattern, source, PackedSizeOf(status, pattern)});
        return Done;
    }

    const sOpenFolder folder{status.st_dev, status.st_ino, parent};
    cDirListing listing;
    // A folder that may be read but not entered would be listed as empty.
    if (folder.IsInsideItself() || !IsExecutablePath(source) || !listing.Read(source, true))
        return BadSource;
    const std::string prefix = pattern.target.path.IsEmpty() ? "" : std::string(pattern.target.path.View()) + '/';
    sPkgInstallEntry child = pattern;
    for (const sDirListingEntry& entry : listing) {
        const _guardchar<char> path = JoinPath(source, entry.name.text);
        if (m_output && m_output->IsOwnFile(folder.device, folder.inode, entry.name.View(), path.text))
            continue;
        child.target.path = prefix + entry.name.Text();
        if (const eScenarioResult result = ListInstallPath(child, path.text, &folder, files); result != Done)
            return result;
    }
    return Done;
}

namespace {

bool IsSameState(const struct stat& before, const struct stat& after)
{
    const auto isSameTime = [](const timespec& one, const timespec& other) {
        return one.tv_sec == other.tv_sec && one.tv_nsec == other.tv_nsec;
    };
    return before.st_size == after.st_size && isSameTime(before.st_mtim, after.st_mtim) &&
           isSameTime(before.st_ctim, after.st_ctim);
}

} // namespace

// A source that changes while it is read would be packed torn: its size, or else its times, tell.
eScenarioResult cVUZUVFile::AddInstallFile(const sPkgInstallEntry& pattern, const char* source)
{
    cFileIO file;
    struct stat before, after;
    // It may have become something else since it was listed, such as a FIFO, which would wait for a writer.
    if (!file.OpenRegularFollowingLinks(source, kFileRead) || fstat(file.Descriptor(), &before) != 0)
        return BadSource;
    // It may have grown since it was listed.
    m_filesSize += PackedSizeOf(before, pattern);
    if (m_filesSize > kLargestFilesInAll)
        return TooLarge;
    const int block = AddDataBlock(&file, false);
    if (block < 0 || fstat(file.Descriptor(), &after) != 0 || !IsSameState(before, after))
        return BadSource;
    m_installEntries.Append(pattern).block = block;
    AddSource(source, before);
    return Done;
}

void cVUZUVFile::AddSource(const char* path)
{
    if (struct stat status; stat(path, &status) == 0)
        AddSource(path, status);
}

void cVUZUVFile::AddSource(const char* path, const struct stat& status)
{
    m_sources.push_back({status.st_dev, status.st_ino, path});
}

eScenarioResult cVUZUVFile::CheckTargets()
{
    size_t index = 0;
    for (const sPkgInstallEntry& entry : m_installEntries) {
        if (index++ < m_targets.EntryCount())
            continue;
        if (const eScenarioResult result = IndexTarget(entry); result != Done)
            return result;
        m_targets.CountEntry();
    }
    return Done;
}

eScenarioResult cVUZUVFile::CheckTargetsAgainWhereFolder(const _guardchar<char>& key)
{
    const auto hasFolder = [&](const sPkgInstallEntry& entry) { return entry.target.folder == key.text; };
    if (std::ranges::none_of(m_installEntries, hasFolder))
        return Done;
    m_targets.Clear();
    return CheckTargets();
}

// Where a language gives the place's folder no text, the folder is the one that the user chooses.
eScenarioResult cVUZUVFile::IndexTarget(const sPkgInstallEntry& entry)
{
    const auto isInstalledIn = [&](int language) {
        return entry.languages.IsEmpty() || std::ranges::count(entry.languages, language) != 0;
    };
    _chainlist<int> languages;
    GetLanguages(languages);
    if (languages.IsEmpty())
        languages.Append(kAllLanguages);
    for (const int language : languages) {
        if (!isInstalledIn(language))
            continue;
        const char* const folder = GetStringIn(language, entry.target.folder.text);
        if (!folder && !IsTargetFolderRef(entry.target.folder.text))
            continue;
        const std::string_view folderText = folder ? folder : cTargetIndex::kChosenFolder;
        // The index reads "a/" as "a", and "a/.." as the folder of a.
        if (!NamesAFile(folderText, entry.target.path.View()))
            return BadPathPair;
        const std::string place = cTargetIndex::NormalPlace(folderText, entry.target.path.View());
        if (!m_targets.Add(place, cTargetIndex::ScopeOf(language + 1, entry.x32, entry.x64)))
            return ClashingTarget;
    }
    return Done;
}

// [Install]: the files and folders that a package carries, and where they go.
#include "package/package.h"
#include "package/scenario/tokens.h"
#include "system/files/dir_listing.h"
#include "system/files/paths.h"
#include "system/io/file_io.h"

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
    return AddInstallPath(pattern, source.text, nullptr) ? Done : BadSource;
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

bool cVUZUVFile::AddInstallPath(const sPkgInstallEntry& pattern, const char* source, const sOpenFolder* parent)
{
    struct stat status;
    if (stat(source, &status) != 0)
        return false;
    if (S_ISREG(status.st_mode))
        return AddInstallFile(pattern, source);

    const sOpenFolder folder{status.st_dev, status.st_ino, parent};
    cDirListing listing;
    // A folder that may be read but not entered would be listed as empty.
    if (folder.IsInsideItself() || !IsExecutablePath(source) || !listing.Read(source, true))
        return false;
    const std::string prefix = pattern.target.path.IsEmpty() ? "" : std::string(pattern.target.path.View()) + '/';
    sPkgInstallEntry child = pattern;
    return std::ranges::all_of(listing, [&](const sDirListingEntry& entry) {
        child.target.path = prefix + entry.name.Text();
        return AddInstallPath(child, JoinPath(source, entry.name.text).text, &folder);
    });
}

bool cVUZUVFile::AddInstallFile(const sPkgInstallEntry& pattern, const char* source)
{
    cFileIO file;
    const int block = file.Open(source, kFileRead) ? AddDataBlock(&file, false) : -1;
    if (block < 0)
        return false;
    m_installEntries.Append(pattern).block = block;
    return true;
}

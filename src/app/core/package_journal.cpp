#include "app/core/package_journal.h"

#include "base/text/numbers.h"
#include "net/crypto/sha256.h"
#include "system/files/file_system.h"
#include "system/files/paths.h"
#include "system/files/process_views.h"
#include "system/io/file_io.h"
#include "system/io/safe_fd.h"

#include <algorithm>
#include <charconv>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Fields end with a zero byte, which no path holds. Every list is preceded by its length.
constexpr std::string_view kSignature = "pkgdeck journal 6";
// Without the folders that the install made.
constexpr std::string_view kFifthSignature = "pkgdeck journal 5";
// Dropped files without identities.
constexpr std::string_view kFourthSignature = "pkgdeck journal 4";
// Files without drafts and identities: they were written beside their path at fixed names.
constexpr std::string_view kThirdSignature = "pkgdeck journal 3";
// Entries without drafts and digests: they were written beside their path at fixed names.
constexpr std::string_view kSecondSignature = "pkgdeck journal 2";
// Without the entries and the leftovers.
constexpr std::string_view kFirstSignature = "pkgdeck journal 1";
constexpr std::string_view kEarlierFormDraftSuffix = ".tmp";
// Far above the journal of any package: a record lists at most this many files.
constexpr uint64_t kMaxFileSize = 256ull << 20;

class cFieldWriter
{
public:
    void Text(std::string_view text)
    {
        m_bytes += text;
        m_bytes += '\0';
    }
    void Number(uint64_t number) { Text(std::to_string(number)); }
    // A list's length, then each of its items.
    template <class tItem>
    void List(const std::vector<tItem>& items)
    {
        Number(items.size());
        for (const tItem& item : items)
            Item(item);
    }
    std::string Bytes() && { return std::move(m_bytes); }

private:
    void Item(const std::string& text) { Text(text); }
    void Item(const sPackageJournal::sFile& file)
    {
        Text(file.path);
        Text(file.aside);
        Number(file.existed);
        Text(file.draft);
        Text(file.placed.value_or(""));
    }
    void Item(const sMadeFolder& folder)
    {
        Text(folder.path);
        Text(folder.identity);
    }
    void Item(const sPackageJournal::sDropped& dropped)
    {
        Text(dropped.path);
        Text(dropped.identity.value_or(""));
    }
    void Item(const sPackageJournal::sEntry& entry)
    {
        Text(entry.path);
        Text(entry.draft);
        Text(entry.aside);
        Number(entry.existed);
        Text(entry.digest.value_or(""));
    }

    std::string m_bytes;
};

class cFieldReader
{
public:
    explicit cFieldReader(std::string_view bytes) : m_rest(bytes) {}

    // The files of the earlier forms have neither drafts nor identities.
    void ReadEarlierFormFiles() { m_earlierFiles = true; }
    // Nor had the dropped files of those and the fourth form.
    void ReadDroppedWithoutIdentities() { m_droppedWithoutIdentities = true; }

    std::optional<std::string> Text()
    {
        const size_t end = m_rest.find('\0');
        if (end == m_rest.npos)
            return std::nullopt;
        std::string text(m_rest.substr(0, end));
        m_rest.remove_prefix(end + 1);
        return text;
    }
    std::optional<uint64_t> Number(uint64_t limit)
    {
        const auto text = Text();
        uint64_t number = 0;
        if (!text || text->empty())
            return std::nullopt;
        const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), number);
        if (error != std::errc() || end != text->data() + text->size() || number > limit)
            return std::nullopt;
        return number;
    }
    // Each entry takes at least one byte, which bounds a length before anything is reserved for it.
    std::optional<uint64_t> Count() { return Number(m_rest.size()); }
    // A list's length, then each of its items.
    template <class tItem>
    bool List(std::vector<tItem>& items)
    {
        const auto count = Count();
        for (uint64_t index = 0; count && index < *count; ++index) {
            tItem item;
            if (!Item(item))
                return false;
            items.push_back(std::move(item));
        }
        return count.has_value();
    }
    // The second form's entries were written at "<path>.tmp", and said nothing of what they held.
    bool SecondFormEntries(std::vector<sPackageJournal::sEntry>& entries)
    {
        std::vector<sPackageJournal::sFile> files;
        if (!List(files))
            return false;
        for (sPackageJournal::sFile& file : files) {
            std::string draft = file.path + std::string(kEarlierFormDraftSuffix);
            entries.push_back({std::move(file.path), std::move(draft), std::move(file.aside), file.existed, {}});
        }
        return true;
    }
    // Whether the install said, and then what.
    bool MadeFolders(std::optional<tMadeFolders>& folders)
    {
        const auto said = Number(1);
        tMadeFolders made;
        if (!said || !List(made) || (*said == 0 && !made.empty()))
            return false;
        if (*said == 1)
            folders = std::move(made);
        return true;
    }
    bool IsAtEnd() const { return m_rest.empty(); }

private:
    bool Item(std::string& text)
    {
        auto read = Text();
        if (read)
            text = std::move(*read);
        return read.has_value();
    }
    bool Item(sPackageJournal::sFile& file)
    {
        auto path = Text();
        auto aside = Text();
        const auto existed = Number(1);
        if (!path || path->empty() || !aside || aside->empty() || !existed)
            return false;
        if (m_earlierFiles) {
            std::string draft = *path + std::string(kEarlierFormDraftSuffix);
            file = {std::move(*path), std::move(*aside), *existed == 1, std::move(draft), std::nullopt};
            return true;
        }
        auto draft = Text();
        auto placed = Text();
        if (!draft || !placed)
            return false;
        file = {std::move(*path), std::move(*aside), *existed == 1, std::move(*draft), std::move(*placed)};
        return true;
    }
    bool Item(sMadeFolder& folder)
    {
        auto path = Text();
        auto identity = Text();
        if (!path || path->empty() || !identity || identity->empty())
            return false;
        folder = {std::move(*path), std::move(*identity)};
        return true;
    }
    bool Item(sPackageJournal::sDropped& dropped)
    {
        auto path = Text();
        if (!path)
            return false;
        if (m_droppedWithoutIdentities) {
            dropped = {std::move(*path), std::nullopt};
            return true;
        }
        auto identity = Text();
        if (!identity)
            return false;
        dropped = {std::move(*path), identity->empty() ? std::nullopt : std::move(identity)};
        return true;
    }
    bool Item(sPackageJournal::sEntry& entry)
    {
        auto path = Text();
        auto draft = Text();
        auto aside = Text();
        const auto existed = Number(1);
        auto digest = Text();
        if (!path || path->empty() || !draft || draft->empty() || !aside || aside->empty() || !existed || !digest)
            return false;
        entry = {std::move(*path), std::move(*draft), std::move(*aside), *existed == 1, std::move(*digest)};
        return true;
    }

    std::string_view m_rest;
    bool m_earlierFiles = false;
    bool m_droppedWithoutIdentities = false;
};

bool SyncFolderOf(const std::string& path)
{
    _guardchar<char> parent;
    if (!GetParentPath(path.c_str(), parent))
        return false;
    const std::string folder = parent.IsEmpty() ? "/" : parent.Text();
    const cSafeFD descriptor(AboveStandardStreams(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)));
    // Some file systems have nothing to do for a folder, and say so with EINVAL.
    return descriptor.IsValid() && (fsync(descriptor.Get()) == 0 || errno == EINVAL);
}

// A path relative to no folder, or one that leads into the process views by its text, a link or a mount, which an
// earlier version could write down or a folder that became such a link since can make, names whatever lies there for
// the process that we are; a folder with a "." or ".." name may have stopped naming its files. An empty one stands for
// none.
bool NamesOnlyPlacesOfEveryProcess(const sPackageJournal& journal)
{
    if (!journal.folder.empty() && !IsFolderOfOnePlace(journal.folder.c_str()))
        return false;
    std::vector<std::string_view> paths;
    for (const sPackageJournal::sFile& file : journal.files)
        paths.insert(paths.end(), {file.path, file.aside, file.draft});
    for (const sPackageJournal::sDropped& dropped : journal.dropped)
        paths.push_back(dropped.path);
    for (const sPackageJournal::sEntry& entry : journal.entries)
        paths.insert(paths.end(), {entry.path, entry.draft, entry.aside});
    paths.insert(paths.end(), journal.shortcuts.begin(), journal.shortcuts.end());
    paths.insert(paths.end(), journal.leftovers.begin(), journal.leftovers.end());
    cProcessViewFolders views;
    return std::ranges::all_of(
        paths, [&](std::string_view path) { return path.empty() || NamesOneFileFromEveryProcess(path, views); });
}

} // namespace

std::string EntryDigest(std::string_view text)
{
    unsigned char digest[kSha256Size];
    Sha256Digest(text.data(), digest, static_cast<uint32_t>(text.size()));
    return LowerHexText(digest);
}

std::string EncodeJournal(const sPackageJournal& journal)
{
    cFieldWriter fields;
    fields.Text(kSignature);
    fields.Number(static_cast<int>(journal.work));
    fields.Number(journal.version);
    fields.Number(journal.installTime);
    fields.Number(journal.committed);
    fields.Text(journal.folder);
    fields.List(journal.files);
    fields.List(journal.dropped);
    fields.List(journal.shortcuts);
    fields.List(journal.entries);
    fields.List(journal.leftovers);
    fields.Number(journal.madeFolders.has_value());
    fields.List(journal.madeFolders.value_or(tMadeFolders()));
    return std::move(fields).Bytes();
}

std::optional<sPackageJournal> DecodeJournal(std::string_view bytes)
{
    cFieldReader fields(bytes);
    sPackageJournal journal;
    const auto signature = fields.Text();
    const bool newest = signature == kSignature;
    const bool withDroppedIdentities = newest || signature == kFifthSignature;
    if (!withDroppedIdentities && signature != kFourthSignature && signature != kThirdSignature &&
        signature != kSecondSignature && signature != kFirstSignature)
        return std::nullopt;
    if (!withDroppedIdentities && signature != kFourthSignature)
        fields.ReadEarlierFormFiles();
    if (!withDroppedIdentities)
        fields.ReadDroppedWithoutIdentities();
    const auto work = fields.Number(2);
    const auto version = fields.Number(UINT64_MAX);
    const auto installTime = fields.Number(UINT32_MAX);
    const auto committed = fields.Number(1);
    auto folder = fields.Text();
    if (!work || *work == 0 || !version || !installTime || !committed || !folder)
        return std::nullopt;
    journal.work = static_cast<sPackageJournal::eWork>(*work);
    journal.version = *version;
    journal.installTime = static_cast<uint32_t>(*installTime);
    journal.committed = *committed == 1;
    journal.folder = std::move(*folder);
    if (!fields.List(journal.files) || !fields.List(journal.dropped) || !fields.List(journal.shortcuts))
        return std::nullopt;
    if (signature == kSecondSignature && !(fields.SecondFormEntries(journal.entries) && fields.List(journal.leftovers)))
        return std::nullopt;
    const bool withDrafts = withDroppedIdentities || signature == kFourthSignature || signature == kThirdSignature;
    if (withDrafts && !(fields.List(journal.entries) && fields.List(journal.leftovers)))
        return std::nullopt;
    if (newest && !fields.MadeFolders(journal.madeFolders))
        return std::nullopt;
    if (!fields.IsAtEnd())
        return std::nullopt;
    return journal;
}

bool cJournalFile::Write(const sPackageJournal& journal) const
{
    if (m_path.empty())
        return true;
    const std::string bytes = EncodeJournal(journal);
    const std::string replacement = m_path + ".new";
    // Only the holder of the package's turn uses this name, so what has it now was left by an interruption.
    RemoveFile(replacement.c_str());
    cFileIO file;
    const bool written = file.CreateExclusive(replacement.c_str(), kFileWrite, S_IRUSR | S_IWUSR) &&
                         file.WriteExact(bytes.data(), bytes.size()) && file.Sync() && file.CloseChecked();
    if (written && RenameFile(replacement.c_str(), m_path.c_str()))
        return SyncFolderOf(m_path);
    RemoveFile(replacement.c_str());
    return false;
}

cJournalFile::eRead cJournalFile::Read(sPackageJournal& journal) const
{
    if (m_path.empty() || GetOwnPathType(m_path.c_str()) == ePathType::None)
        return eRead::Missing;
    cFileIO file;
    struct stat status;
    if (!file.OpenRegular(m_path.c_str(), kFileRead) || fstat(file.Descriptor(), &status) != 0)
        return eRead::Unusable;
    // What we act on must be our own: another user could make us delete or move any file.
    if (status.st_uid != geteuid() || (status.st_mode & (S_IWGRP | S_IWOTH)) ||
        static_cast<uint64_t>(status.st_size) > kMaxFileSize)
        return eRead::Unusable;
    std::string bytes(static_cast<size_t>(status.st_size), '\0');
    if (!file.ReadExact(bytes.data(), bytes.size()))
        return eRead::Unusable;
    auto decoded = DecodeJournal(bytes);
    if (!decoded || !NamesOnlyPlacesOfEveryProcess(*decoded))
        return eRead::Unusable;
    journal = std::move(*decoded);
    return eRead::Read;
}

void cJournalFile::RemoveSideFiles() const
{
    if (m_path.empty())
        return;
    for (const std::string& path : {m_path + ".new", RoomProbePath()})
        if (GetOwnPathType(path.c_str()) != ePathType::None)
            RemoveFile(path.c_str());
}

bool cJournalFile::Remove() const
{
    return m_path.empty() ||
           ((RemoveFile(m_path.c_str()) || GetOwnPathType(m_path.c_str()) == ePathType::None) && SyncFolderOf(m_path));
}

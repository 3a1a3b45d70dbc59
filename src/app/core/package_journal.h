// What an install or an uninstall is about to do to a package's files, written down beside the package's turn before
// the first of them changes. Whichever operation of the package runs next reads it first, and finishes or undoes the
// work that an interruption cut short (interrupted_work.h). One thread uses an object at a time.
#pragma once

#include "app/core/made_folders.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sPackageJournal {
    enum class eWork : int { Install = 1, Uninstall = 2 };

    // A file that the work replaces, adds or removes, and the name that its old contents are moved aside to. Another
    // package may put a file at the same path at any time: an install's draft and set-aside file have names of its
    // own, and a file is removed or put back over only while it is still the one that this install put there.
    struct sFile {
        std::string path;
        std::string aside;
        bool existed = false; // before the work began
        // Install: where the new contents are written before they are renamed to the path. A journal of the earlier
        // forms wrote them at "<path>.tmp".
        std::string draft;
        // Install: of the draft, which becomes the file at the path, as FileIdentityText gives it; empty until every
        // draft is made. A journal of the earlier forms did not say: its files count as the install's own.
        std::optional<std::string> placed = std::string();

        bool operator==(const sFile&) const = default;
    };

    // A menu entry that an install writes or removes. Other packages may have an entry of the same name, which they
    // may write at any time: each install's draft and set-aside entry have names of its own, and an entry is removed
    // or put back over only while it still holds the text that this install wrote there.
    struct sEntry {
        std::string path;
        std::string draft; // where the new text is written before it is renamed over the path
        std::string aside; // where the previous version's entry is moved to
        bool existed = false;
        // Of the text that the install puts at the path, in hexadecimal, or empty for an entry that goes. A journal of
        // the earlier forms did not say: its entries count as the install's own.
        std::optional<std::string> digest;

        bool operator==(const sEntry&) const = default;
    };

    // Install: a file of the previous version that the new one no longer has, which goes once the record is saved.
    struct sDropped {
        std::string path;
        // Of the file there when the install began, as FileIdentityText gives it. Where it had none, as a link has
        // not, or in a journal of the earlier forms, any file at the path counts as the previous version's.
        std::optional<std::string> identity;

        bool operator==(const sDropped&) const = default;
    };

    eWork work = eWork::Install;
    // An install is done once the record says this version and time. An uninstall is past undoing once every file has
    // been moved aside.
    uint64_t version = 0;
    uint32_t installTime = 0;
    bool committed = false;
    std::string folder; // the install folder, below which emptied folders go too
    std::vector<sFile> files;
    std::vector<sDropped> dropped;
    // Uninstall: the menu entries, which go once it is past undoing. Install, in a journal of the first form only: the
    // entries that the previous version did not have.
    std::vector<std::string> shortcuts;
    // Install: the menu entries that it writes or removes, each replaced as a file is.
    std::vector<sEntry> entries;
    // Install: what it may make beside other files on its way, and what goes whether it is undone or finished.
    std::vector<std::string> leftovers;
    // Install: the folders that it made for the install folder and the files, which an undo takes where they are
    // empty, once all are made. Until then, and in a journal of the earlier forms, it did not say: the folders in the
    // install folder that an undo leaves empty go.
    std::optional<tMadeFolders> madeFolders;
};

// The digest of an entry's text as a journal keeps it.
std::string EntryDigest(std::string_view text);

std::string EncodeJournal(const sPackageJournal& journal);
// Nothing for bytes that are not a whole journal. Also reads the earlier forms: the first had no entries and leftovers,
// the second no drafts and digests of the entries, the third no drafts and identities of the files, the fourth no
// identities of the dropped files, and none the folders that the install made.
std::optional<sPackageJournal> DecodeJournal(std::string_view bytes);

// The journal's file. Without a path, where no record can be kept either, there is nothing to write down.
class cJournalFile
{
public:
    enum class eRead { Missing, Read, Unusable };

    explicit cJournalFile(std::string path) : m_path(std::move(path)) {}

    // Replaces the whole file at once, and makes it last through a power cut.
    bool Write(const sPackageJournal& journal) const;
    // Unusable for a file that is not a journal, that another user could have written, or that names a path that may
    // name another file for each process.
    eRead Read(sPackageJournal& journal) const;
    bool Remove() const;
    // What a write or a check cut short leaves beside the journal; only the holder of the package's turn may call it.
    void RemoveSideFiles() const;
    const std::string& Path() const { return m_path; }
    // Where a check of the room for the records writes its zeros.
    std::string RoomProbePath() const { return m_path + ".room"; }

private:
    std::string m_path;
};

// What the settings remember of each installed package, under "install/<codename>". Any thread may call all this.
#pragma once

#include "base/chainlist.h"
#include "base/guardchar.h"
#include "base/ordtree.h"
#include "base/str_key.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class cApplicationConfig;
class cWIAppConfig;
struct sConfigNode;

inline constexpr char kRecordsKey[] = "install";

inline constexpr char kVersionField[] = "ver";
inline constexpr char kLanguageField[] = "lang";
inline constexpr char kFolderField[] = "path";
inline constexpr char kNameField[] = "name";
inline constexpr char kUpdatesUrlField[] = "updates";
inline constexpr char kSupportUrlField[] = "support";
inline constexpr char kPublisherUrlField[] = "publisher";
inline constexpr char kIconField[] = "icon";
inline constexpr char kInstallTimeField[] = "utime";
// Numbered from 0, in pairs, and without a count.
inline constexpr char kLauncherNameField[] = "cplns";
inline constexpr char kLauncherCommandField[] = "cplcs";

// A list of paths: its length, and one field for each, numbered from 0.
struct sRecordList {
    const char* countField;
    const char* itemField;
};
inline constexpr sRecordList kRecordedFiles = {"files", "file"};
inline constexpr sRecordList kRecordedShortcuts = {"shortc", "shortc"};
// The folders that the package's installs made (made_folders.h), each with its identity, numbered as they are.
inline constexpr sRecordList kMadeFolders = {"dirs", "dir"};
inline constexpr char kMadeFolderIdentityField[] = "dirid";

// One package's record in the application's settings. A codename that is not valid has none.
class cInstalledRecord
{
public:
    explicit cInstalledRecord(const char* codename);

    const char* BaseKey() const { return m_base.c_str(); }
    bool Exists() const;

    // Nothing, or a null text, for a field that is missing.
    std::optional<uint64_t> GetInteger(const char* field) const;
    _guardchar<char> GetString(const char* field) const;
    _guardchar<char> GetString(const char* field, uint64_t index) const;
    // The paths of the list that name regular files, of those that IsActionablePath takes. Gaps and a damaged count
    // are tolerated.
    _chainlist<_guardchar<char>> GetExistingFiles(const sRecordList& list) const;
    // The first path of the files or the menu entries that IsActionablePath does not take, as packages made by earlier
    // versions could list them, or an empty text.
    _guardchar<char> FirstPathBeyondReach() const;
    // Bounded by the fields that the record has.
    uint64_t CountOf(const sRecordList& list) const;

    // Whether the record that the getters read is the machine's, rather than one of the user's own, which hides it.
    bool IsShared() const;
    // Deletes the record in both stores. False unless it is gone from the disk too. A shared record that this user may
    // not change is another's, and stays.
    bool Delete() const;
    bool DeleteFrom(cApplicationConfig& store) const;
    // The record's file list no longer names these paths, in whichever store holds it: another package's files stand
    // there. False unless that is saved.
    bool StopListing(const _chainlist<std::string>& paths) const;

private:
    bool StopListingIn(cApplicationConfig& store, const _ordtree<cStrKey, bool>& paths) const;

    std::string m_base; // empty for a codename that is not valid
};

// The paths of a record's list, in its order, from the record's node as a store holds it, and valid as long as the node
// is. A damaged count is bounded by the fields that the record has; a missing or empty field is passed over.
std::vector<std::string_view> ListedPaths(const sConfigNode& record, const sRecordList& list);

// The stores that hold records, each to be read on its own: the machine's and then the user's, or the one store that
// the program has. None outside the application's run.
std::vector<cWIAppConfig*> RecordStores();

// How many items the list of a record's node has, bounded by the fields that the record has.
uint64_t ListedCount(const sConfigNode& record, const sRecordList& list);
// A field of a record's node as GetString reads it, up to its first zero; empty where it is missing.
std::string_view FieldText(const sConfigNode& record, const char* field);

// Where a listed path holds ".", ".." or doubled slashes, the direct path (DirectPathOf) of the file that it names now,
// and otherwise the path as it is. Earlier versions recorded each target as its package spelt it, which stops naming
// the file once a folder that a ".." leaves goes.
_guardchar<char> DirectListedPath(const _guardchar<char>& path);

// The names below "install" in both stores, each once, in ascending order. Not each need have a version.
_chainlist<_guardchar<char>> ListRecordedPackages();
bool HasVersionRecord(const char* codename);
bool AnyPackageInstalled();

// The command runs the installed manager's uninstall mode. A package without a record gives true and an empty text.
bool QueryInstalledUninstallCommand(const char* codename, uint32_t& majorVersion, _guardchar<char>& command);
bool QueryInstalledDisplayName(const char* codename, _guardchar<char>& displayName);

#pragma once

#include "package/document.h"
#include "package/entries.h"
#include "package/scenario/result.h"
#include "package/scenario/target_index.h"
#include "package/string_keys.h"
#include "package/string_map.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

class cByteReader;
class cByteWriter;
struct stat;

// Most significant first.
using VersionParts = std::array<uint32_t, 4>;

// A file that a scenario's package was made from, the scenario among them.
struct sScenarioSource {
    uint64_t device = 0;
    uint64_t inode = 0;
    std::string path;
};

// The file that make writes and its drafts beside it, which a folder that the scenario packs may hold, and which the
// package leaves out. Make knows them, and the form of a draft's name.
class cMakeOutput
{
public:
    // Of an entry of a packed folder, which is known by its device and inode, as any path to it may lead elsewhere by
    // the time the output is written, and of what the entry's path leads to.
    virtual bool IsOwnFile(uint64_t folderDevice, uint64_t folderInode, std::string_view entryName,
                           const char* entryPath) const = 0;

protected:
    ~cMakeOutput() = default;
};

// Together, with their blocks' heads and their entries, the files must leave room for the rest of the package below
// 4 GiB, where its sizes end, and for what compressing adds.
inline constexpr uint64_t kLargestFilesInAll = 4080ull << 20;

// A package in memory, filled from a package file or from a scenario. Its texts and paths are resolved late, against
// the current language and the folder entered under kTargetFolderKey. One thread uses it at a time.
class cVUZUVFile
{
public:
    // Stands for the global strings where a language is asked for.
    static constexpr int kAllLanguages = -1;

    // Empties the package; the current language stays.
    void Clear();

    // Both start at the stream's position. A package whose read failed is half filled and must not be used.
    bool Read(cFileIOTarget* source);
    bool Write(cFileIOTarget* target) const;
    // Adds 1 to `line` for each line accepted, and sets it to -1 before the final checks. A folder that is packed
    // leaves out the output and its drafts.
    eScenarioResult LoadScenario(const char* path, int& line, const cMakeOutput* output = nullptr);
    // Of a package loaded from a scenario: every file that it was read from, pages and scripts too.
    const std::vector<sScenarioSource>& GetSources() const { return m_sources; }

    int GetLanguage() const { return m_language; }
    // False for a language that the package lacks.
    bool SetLanguage(int language);
    // In ascending order.
    void GetLanguages(_chainlist<int>& languages) const;

    // In the current language, else the global one, else null. Valid until the package changes.
    const char* GetString(const char* key) const;
    bool SetLangString(int language, const char* key, const char* value);
    void RemoveString(const char* key);
    // Whether the key has a text in every language. When not, `lackingLanguage` is the first that has none.
    bool CheckReference(const char* key, int& lackingLanguage) const;
    static bool IsTargetFolderRef(const char* key);

    // False, with the path unchanged, when the folder's key has no text.
    bool ResolvePath(const sStrPair& pair, _guardchar<char>& path) const;
    // Finds what the installer must refuse: the target folder, when it is known and names no one place from every
    // process, or else the first of this build's files for the current language whose folder names none, or whose
    // path leads into the process views, by its text or through what this machine's links lead to, or whose last name
    // lies in them, as a link there to /dev/stdin. A file below the target folder passes while that is not known, as
    // the folder chosen for it is checked in turn.
    bool FindTargetOfNoOnePlace(_guardchar<char>& path) const;
    // Finds the first of this build's files for the current language whose place names no file, as a package made by
    // earlier versions may hold: its last name is empty, "." or "..".
    bool FindTargetOfNoFile(_guardchar<char>& path) const;
    bool GetIconPath(_guardchar<char>& path) const { return ResolvePath(m_icon, path); }

    // The low 16 bits of each part, the first on top.
    uint64_t GetVersion() const;
    void GetVersionParts(VersionParts& parts) const { parts = m_version; }
    bool GetVersionText(_guardchar<char>& text, bool fourParts) const;

    // Null when not given.
    const char* GetSupportUrl() const { return m_supportUrl.text; }
    const char* GetPublishUrl() const { return m_publishUrl.text; }
    const char* GetUpdatesUrl() const { return m_updatesUrl.text; }
    const char* GetManualUrl() const { return m_manualUrl.text; }

    // The page in the current language, or null.
    cSiDocContainer* GetWelcomeDoc() const { return m_welcome.GetPage(m_language); }
    cSiDocContainer* GetReadmeDoc() const { return m_readme.GetPage(m_language); }
    cSiDocContainer* GetEulaDoc() const { return m_eula.GetPage(m_language); }
    // Whether the user has to confirm the readme.
    bool GetReadmeFlag() const { return m_confirmReadme; }

    // These replace the list. When a text or folder is missing they give false, and only the items before that one.
    bool GetMenuItems(_chainlist<sVUZUVMenuItem>& items) const;
    // The files for this build of the program and the current language.
    bool GetInstallItems(_chainlist<sVUZUVInstallItem>& items) const;
    bool GetRunItems(_chainlist<sVUZUVRunItem>& items) const;
    bool GetDeprecates(_chainlist<sVUZUVDeprecateItem>& items) const;
    bool GetSettings(_chainlist<sPkgSettingsEntry>& items) const;

    // Of this build's files in all languages, each rounded up to the cluster size unless that is 0.
    uint64_t GetInstallSize(uint64_t clusterSize) const;
    // The block's index, or -1.
    int AddDataBlock(cFileIOTarget* source, bool compress) { return AppendBlock(m_blocks, source, compress); }
    // The stream must go before the package is cleared.
    std::unique_ptr<cFileIOTarget> OpenFileData(uint32_t block) const { return OpenBlock(m_blocks, block); }
    bool GetFileDigest(uint32_t block, FileDigest& digest) const { return GetBlockDigest(m_blocks, block, digest); }

private:
    struct sOpenFolder;

    bool IsDefined(const _guardchar<char>& key) const;
    // In the language's own strings, else the global ones; kAllLanguages asks the global ones alone.
    const char* GetStringIn(int language, const char* key) const;
    // Whether the place's folder names one place from every process (NamesOnePlace), and the place itself leads into
    // no process views, in each language that the scenario declares: by the language's own text, else the global one,
    // which alone counts while no language is declared. The target folder passes where it is not known yet, as the
    // installer judges the one chosen.
    bool IsOnePlaceInEveryLanguage(const sStrPair& place) const;
    bool IsOnePlaceIn(int language, const sStrPair& place) const;
    // After a text of [Strings]: whether the key, if it names the target folder or the folder of a file, still names
    // one place.
    bool IsStillOnePlaceWhereFolder(const _guardchar<char>& key) const;
    // What a language declared after an accepted line gives its places, and the folder below /usr/lib that the
    // installer proposes where a language has no target folder.
    bool AreAllPlacesOnePlace() const;
    bool IsProposedFolderOnePlaceIn(int language) const;
    bool AreReferencesDefined() const;

    // format/
    bool ReadSections(cByteReader& in);
    bool ReadSection(cByteReader& in, uint8_t tag);
    bool ReadIdentity(cByteReader& in);
    bool AreBlocksPresent() const;
    bool WriteIdentity(cByteWriter& out) const;
    bool WriteStrings(cByteWriter& out) const;
    bool WriteEntries(cByteWriter& out) const;
    void WriteDocuments(cByteWriter& out) const;

    // scenario/: each handler takes an entry line without its leading white space.
    using LineHandler = eScenarioResult (cVUZUVFile::*)(std::string_view line);
    eScenarioResult LoadLines(const char* path, int& line);
    static eScenarioResult ParseSectionHeader(std::string_view line, LineHandler& handler);
    eScenarioResult ParseLine(std::string_view line, LineHandler& handler);
    eScenarioResult ParseGeneralLine(std::string_view line);
    eScenarioResult ParseSoftwareLine(std::string_view line);
    eScenarioResult ParseStringsLine(std::string_view line);
    eScenarioResult ParseInstallLine(std::string_view line);
    eScenarioResult ParseMenuLine(std::string_view line);
    eScenarioResult ParseSettingsLine(std::string_view line);
    eScenarioResult ParseRunLine(std::string_view line);
    eScenarioResult ParseDeprecatesLine(std::string_view line);
    eScenarioResult ParseScriptsLine(std::string_view line);
    eScenarioResult ParseIconValue(std::string_view line);
    eScenarioResult ParseDocumentValue(std::string_view line, cPkgDocument& document, eScenarioResult failure,
                                       bool* confirm = nullptr);
    eScenarioResult ParseNamedProgram(std::string_view& line, _guardchar<char>& nameKey, sStrPair& program);
    bool ReadLanguageField(std::string_view line, _chainlist<int>& languages) const;
    bool ReadStringRef(_guardchar<char>& key, std::string_view& line);
    bool ReadPathPair(sStrPair& pair, std::string_view& line);
    struct sListedFile;
    eScenarioResult ListInstallPath(const sPkgInstallEntry& pattern, const char* source, const sOpenFolder* parent,
                                    std::vector<sListedFile>& files);
    eScenarioResult AddInstallFile(const sPkgInstallEntry& pattern, const char* source);
    void AddSource(const char* path);
    void AddSource(const char* path, const struct stat& status);
    // Whether the entries from the index's count on go to a file's place (else BadPathPair), and where no other does,
    // in a build and language that both have (else ClashingTarget). Where the strings or languages have changed since
    // they were indexed, all are indexed again.
    eScenarioResult CheckTargets();
    eScenarioResult IndexTarget(const sPkgInstallEntry& entry);
    // After a text of [Strings] or a language: where it may change a place, its line is the one that makes a clash.
    eScenarioResult CheckTargetsAgainWhereFolder(const _guardchar<char>& key);
    eScenarioResult CheckScenario();
    eScenarioResult CheckScenarioLanguage(int language, const StringMap& strings) const;
    bool AreCodenamesValid() const;
    bool AreMenuArgumentsWritable() const;
    bool IsWritableAsArguments(const _guardchar<char>& key) const;

    _chainlist<sPkgMenuEntry> m_menuEntries;
    _chainlist<sPkgInstallEntry> m_installEntries;
    _chainlist<sPkgRunEntry> m_runEntries;
    _chainlist<sPkgDeprecatesEntry> m_deprecates;
    _chainlist<sPkgSettingsEntry> m_settings;

    StringMap m_globalStrings;
    _ordtree<int, StringMap> m_languageStrings;
    int m_language = 0;

    VersionParts m_version{};
    _guardchar<char> m_supportUrl;
    _guardchar<char> m_publishUrl;
    _guardchar<char> m_updatesUrl;
    _guardchar<char> m_manualUrl;
    sStrPair m_icon;

    cPkgDocument m_welcome;
    cPkgDocument m_readme;
    cPkgDocument m_eula;
    bool m_confirmReadme = false;

    _typebuf<unsigned char> m_body; // of a package that was read: its blocks point into it
    sVUZUVBlockList m_blocks;

    StringMap m_literalKeys; // the keys generated for a scenario's quoted texts, by text

    // Of a scenario that is being loaded.
    std::vector<sScenarioSource> m_sources;
    const cMakeOutput* m_output = nullptr;
    uint64_t m_filesSize = 0; // with their blocks' heads and entries
    cTargetIndex m_targets;   // cleared when a text or a language may have changed what a place means
};

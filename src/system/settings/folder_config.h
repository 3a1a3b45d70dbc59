#pragma once

#include "system/settings/application_config.h"
#include "system/settings/config_node.h"
#include "system/settings/settings_file.h"

#include <functional>
#include <string>

class cFileIOTarget;

// One settings file as it is held in memory.
struct sConfigFile {
    bool changed = false;
    bool hasTree = false;    // some content was read
    bool unreadable = false; // the last read failed, so the tree must not replace the file
    sFileStamp stamp;        // of the content that was read last
    sConfigNode root;
    sConfigNode loaded; // the tree as it was read or saved last: what differs from it in `root` is this store's change
};

// The settings of one folder: the first component of a key path names a file in it. A file without unsaved changes
// is read again when another process has changed it. A save makes this store's changes to what the file holds then, so
// processes that save one file keep each other's changes; for a key that both changed, the later save wins. Any thread
// may call the operations that take a key path, but handles are for one thread only.
class cWIAppConfig : public cApplicationConfig
{
public:
    // An existing folder, or else the name of a per-user one. A relative folder must be the user's alone.
    bool SetFolder(const char* name);
    bool SetFileName(const char* name) override;
    // Empty until a folder is set.
    const char* Folder() const { return m_folder.Text(); }
    bool Open(const char* name) override;
    // Also false when a setter has failed since the last save or reload.
    bool SaveAll() override;
    bool ReloadAll() override;

    bool GetBinary(const char* key, _typebuf<unsigned char>& value) override;
    bool GetInteger(const char* key, uint64_t& value) override;
    bool GetString(const char* key, _guardchar<char>& value) override;
    // All setters come here. What a file cannot hold (config_node.h) is refused.
    bool SetBinary(const char* key, const void* data, int64_t size) override;
    // Creates the parent path; never deletes a whole file.
    bool DeleteKey(const char* key) override;
    bool Exists(const char* key) override;
    bool EnumChildren(const char* key, EnumCallback callback, void* context) override;
    // Shows `look` the node at the key path, and holds the store for it. The file is looked at once, and read again
    // where another process has replaced it, as any lookup does; the node and all below it are then read as they are
    // held. False where there is no such node.
    bool LookAt(const char* key, const std::function<void(const sConfigNode&)>& look);

    Handle FindPath(const char* key, bool create) override;
    Handle GetRoot() override { return &m_root; }
    Handle FindChild(const char* name, Handle parent, bool create) override;
    bool GetValueSize(Handle node, int64_t& size) override;
    bool ReadValue(void* buffer, int64_t size, Handle node) override;
    bool WriteValue(const void* data, int64_t size, Handle node) override;
    bool IsTextMode() override { return false; }

    // A node and its subtree in the form of a settings file. What was read before a failure stays in the node.
    static bool WriteNode(const sConfigNode& node, cFileIOTarget& target);
    static bool ReadNode(sConfigNode& node, cFileIOTarget& target);
    static bool CreateEmptyFile(const char* path) { return CreateSettingsFile(path); }
    static bool SaveFile(const char* path, const sConfigNode& root) { return SaveSettingsFile(path, root); }
    bool LoadFile(const char* path, sConfigNode& root);

private:
    bool HoldsValue(Handle node) const { return node && node != &m_root; }
    std::string PathOf(const char* name) const { return std::string(m_folder.View()) + '/' + name; }
    Handle FindFile(const char* name, bool create);
    sConfigFile* AddFile(const char* name);

    _guardchar<char> m_folder;
    sConfigNode m_root; // stands for the level above the files, and stays empty
    _ordtree<cStrKey, sConfigFile> m_files{kConfigMapDepthLimit};
    bool m_setterFailed = false;
};

#include "system/settings/folder_config.h"

#include "base/never_destroyed.h"
#include "system/files/dir_listing.h"
#include "system/files/file_system.h"
#include "system/files/places.h"
#include "system/settings/config_merge.h"
#include "system/settings/settings_format.h"
#include "system/threads/cancellation.h"
#include "system/threads/critical_section.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One for all stores: an enumeration's callback may use another store, and with a lock each two threads could wait for
// one another.
constinit _neverdestroyed<cCriticalSection> gLock;

// The settings name programs to run and files to delete, so a folder that just lies in the working directory counts
// only when nobody else can have put it there or filled it.
bool IsPrivateFolder(const char* path)
{
    struct stat status;
    return lstat(path, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid() &&
           (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool FindFolder(const char* name, _guardchar<char>& folder)
{
    char absolute[PATH_MAX];
    if (name[0] == '/' && GetPathType(name) == ePathType::Directory)
        folder = name;
    else if (IsPrivateFolder(name) && realpath(name, absolute))
        folder = absolute;
    else
        return GetUserConfigDirectory(name, folder);
    return true;
}

bool IsStorable(const void* data, int64_t size)
{
    return size == 0 || (data && static_cast<uint64_t>(size) <= kMaxConfigValueSize);
}

bool FitsInFile(const char* key)
{
    for (size_t depth = 0; depth <= kMaxConfigDepth; ++depth) {
        const size_t length = std::strcspn(key, "/");
        if (length > kMaxConfigNameLength)
            return false;
        if (!key[length])
            return true;
        key += length + 1;
    }
    return false;
}

// A failure keeps the previous tree; where there is none, the sound beginning of a damaged file is better than nothing.
bool ReadInto(sConfigFile& file, const std::string& path)
{
    sLoadedSettings loaded = LoadSettingsFile(path.c_str());
    file.unreadable = loaded.result == eLoadResult::Unreadable;
    file.stamp = loaded.stamp;
    if (loaded.result == eLoadResult::Loaded || (loaded.result == eLoadResult::Damaged && !file.hasTree)) {
        file.root = std::move(loaded.root);
        file.loaded = CopyOfTree(file.root);
        file.hasTree = true;
    }
    return loaded.result == eLoadResult::Loaded;
}

void ReadAgainIfReplaced(sConfigFile& file, const std::string& path)
{
    const auto stamp = StampOfFile(path.c_str());
    if (stamp && *stamp != file.stamp)
        ReadInto(file, path);
}

} // namespace

bool cWIAppConfig::SetFolder(const char* name)
{
    const cSafeCriticalSectionAccess access(&*gLock);
    _guardchar<char> folder;
    if (!name || !FindFolder(name, folder))
        return false;
    m_folder = std::move(folder);
    return true;
}

bool cWIAppConfig::SetFileName(const char* name)
{
    const cSafeCriticalSectionAccess access(&*gLock);
    return SetFolder(name) && MakeDirectory(m_folder.Text());
}

bool cWIAppConfig::Open(const char* name)
{
    const cSafeCriticalSectionAccess access(&*gLock);
    m_files.Clear();
    m_setterFailed = false;
    cDirListing listing;
    if (!SetFolder(name) || !listing.Read(m_folder.Text(), true))
        return false;
    for (const sDirListingEntry& entry : listing)
        FindFile(entry.name.Text(), false);
    return true;
}

bool cWIAppConfig::SaveAll()
{
    const cSafeCriticalSectionAccess access(&*gLock);
    const cNoCancellation noCancellation;
    bool allSaved = !std::exchange(m_setterFailed, false);
    for (auto& [name, file] : m_files) {
        if (!file.changed)
            continue;
        sConfigNode written;
        if (!file.unreadable &&
            SaveSettingsChanges(PathOf(name.ToText().Text()).c_str(), file.loaded, file.root, written)) {
            file.changed = false;
            file.hasTree = true;
            // Handles into the tree stay valid until it is next looked up, which reads the file again.
            file.loaded = std::move(written);
            file.stamp = {};
        } else {
            allSaved = false;
        }
    }
    return allSaved;
}

bool cWIAppConfig::ReloadAll()
{
    const cSafeCriticalSectionAccess access(&*gLock);
    m_setterFailed = false;
    bool allRead = true;
    for (auto& [name, file] : m_files) {
        if (!file.changed)
            continue;
        if (ReadInto(file, PathOf(name.ToText().Text())))
            file.changed = false;
        else
            allRead = false;
    }
    return allRead;
}

bool cWIAppConfig::GetBinary(const char* key, _typebuf<unsigned char>& value)
{
    const cSafeCriticalSectionAccess access(&*gLock);
    return cApplicationConfig::GetBinary(key, value);
}

bool cWIAppConfig::GetInteger(const char* key, uint64_t& value)
{
    const cSafeCriticalSectionAccess access(&*gLock);
    return cApplicationConfig::GetInteger(key, value);
}

bool cWIAppConfig::GetString(const char* key, _guardchar<char>& value)
{
    const cSafeCriticalSectionAccess access(&*gLock);
    return cApplicationConfig::GetString(key, value);
}

bool cWIAppConfig::SetBinary(const char* key, const void* data, int64_t size)
{
    const cSafeCriticalSectionAccess access(&*gLock);
    const bool stored = IsStorable(data, size) && cApplicationConfig::SetBinary(key, data, size);
    m_setterFailed |= !stored;
    return stored;
}

bool cWIAppConfig::DeleteKey(const char* key)
{
    const char* const lastSlash = key ? std::strrchr(key, '/') : nullptr;
    if (!lastSlash)
        return false;
    const cSafeCriticalSectionAccess access(&*gLock);
    const Handle parent = FindPath(_guardchar<char>(key, lastSlash - key).Text(), true);
    return parent && parent->children.Erase(lastSlash + 1);
}

bool cWIAppConfig::Exists(const char* key)
{
    return FindPath(key, false) != nullptr;
}

bool cWIAppConfig::EnumChildren(const char* key, EnumCallback callback, void* context)
{
    const cSafeCriticalSectionAccess access(&*gLock);
    const Handle node = key && *key && callback ? FindPath(key, false) : nullptr;
    if (!node)
        return false;

    const _guardchar<char> path(key);
    for (auto* child = node->children.First(); child;) {
        const cStrKey name = child->key;
        if (!callback(name.ToText().Text(), context))
            return false;
        // The callback may have deleted nodes, or had the whole file read again.
        const Handle parent = FindPath(path.Text(), false);
        child = parent && parent->children.Contains(name) ? parent->children.FirstAfter(name) : nullptr;
    }
    return true;
}

bool cWIAppConfig::LookAt(const char* key, const std::function<void(const sConfigNode&)>& look)
{
    const cSafeCriticalSectionAccess access(&*gLock);
    const Handle node = key && *key ? FindPath(key, false) : nullptr;
    if (!node)
        return false;
    look(*node);
    return true;
}

cApplicationConfig::Handle cWIAppConfig::FindPath(const char* key, bool create)
{
    const cSafeCriticalSectionAccess access(&*gLock);
    return create && key && !FitsInFile(key) ? nullptr : cApplicationConfig::FindPath(key, create);
}

cApplicationConfig::Handle cWIAppConfig::FindChild(const char* name, Handle parent, bool create)
{
    const cSafeCriticalSectionAccess access(&*gLock);
    if (!name || !*name || !parent || m_folder.IsEmpty() || std::strlen(name) > kMaxConfigNameLength)
        return nullptr;
    if (parent == &m_root)
        return FindFile(name, create);
    return create ? parent->children.Get(name) : parent->children.Find(name);
}

bool cWIAppConfig::GetValueSize(Handle node, int64_t& size)
{
    if (!HoldsValue(node))
        return false;
    size = node->value.count;
    return true;
}

bool cWIAppConfig::ReadValue(void* buffer, int64_t size, Handle node)
{
    if (!buffer || size <= 0 || !HoldsValue(node) || node->value.IsEmpty())
        return false;
    std::copy_n(node->value.data, std::min(size, node->value.count), static_cast<unsigned char*>(buffer));
    return true;
}

bool cWIAppConfig::WriteValue(const void* data, int64_t size, Handle node)
{
    if (!HoldsValue(node) || !IsStorable(data, size))
        return false;
    node->value.Assign({static_cast<const unsigned char*>(data), static_cast<size_t>(size)});
    return true;
}

bool cWIAppConfig::WriteNode(const sConfigNode& node, cFileIOTarget& target)
{
    return EncodeConfigNode(node, target);
}

bool cWIAppConfig::ReadNode(sConfigNode& node, cFileIOTarget& target)
{
    return DecodeConfigNode(node, target);
}

bool cWIAppConfig::LoadFile(const char* path, sConfigNode& root)
{
    const cSafeCriticalSectionAccess access(&*gLock);
    sLoadedSettings loaded = LoadSettingsFile(path);
    root = std::move(loaded.root);
    return loaded.result == eLoadResult::Loaded;
}

cApplicationConfig::Handle cWIAppConfig::FindFile(const char* name, bool create)
{
    if (!IsSettingsFileName(name))
        return nullptr;
    sConfigFile* file = m_files.Find(name);
    if (!file) {
        // Another process may be first to create it; then its file is read like any other.
        if (create)
            CreateEmptyFile(PathOf(name).c_str());
        file = AddFile(name);
    } else if (!file->changed) {
        ReadAgainIfReplaced(*file, PathOf(name));
    }
    if (!file)
        return nullptr;
    file->changed |= create;
    return &file->root;
}

// A file that does not load gives null this once; later lookups find what was read of it.
sConfigFile* cWIAppConfig::AddFile(const char* name)
{
    const std::string path = PathOf(name);
    sConfigFile* const file = StampOfFile(path.c_str()) ? m_files.Get(name) : nullptr;
    return file && ReadInto(*file, path) ? file : nullptr;
}

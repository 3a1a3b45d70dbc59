#pragma once

#include "base/guardchar.h"
#include "system/io/file_io_target.h"
#include "system/io/safe_fd.h"

// The access bits of cFileIO.
constexpr uint32_t kFileRead = 1;
constexpr uint32_t kFileWrite = 2;
constexpr uint32_t kFileReadWrite = kFileRead | kFileWrite;

// An unbuffered file. Transfers are short only at the end of the file or on an error. After a failed Open or Create,
// errno tells why. Child processes don't inherit the descriptor.
class cFileIO : public cFileIOTarget
{
public:
    static constexpr unsigned kNewFilePermissions = 0664;

    // Never creates the file.
    bool Open(const char* path, uint32_t mode);
    // Opens only a regular file, never through a link at the path (errno ELOOP) and without waiting for a FIFO's other
    // end; anything else gives EINVAL.
    bool OpenRegular(const char* path, uint32_t mode);
    // The same at the end of the links at the path: for a file that the user names as one to read.
    bool OpenRegularFollowingLinks(const char* path, uint32_t mode);
    // Creates or empties the file, following links. A regular file gets kNewFilePermissions, whatever the umask.
    bool Create(const char* path, uint32_t mode);
    // For names that the program makes up itself: fails when anything, a link included, has that name already.
    bool CreateExclusive(const char* path, uint32_t mode, unsigned permissions = kNewFilePermissions);

    int64_t GetSize() override;
    uint32_t Read(void* buffer, uint32_t count) override;
    uint32_t Write(const void* buffer, uint32_t count) override;
    bool HasReadError() override { return m_readError; }
    // Why the first write that fell short since the file was opened did, as an errno value; 0 while none has.
    int WriteError() const { return m_writeError; }
    bool Seek(uint64_t offset) override;
    bool SeekFromEnd(uint64_t distance) override { return SeekBackFromSize(distance); }
    bool SetSize(uint64_t length) override;
    void Close() override { m_descriptor.Reset(); }
    bool IsOpen() override { return m_descriptor.IsValid(); }
    bool SetFileTime(int year, int month, int day, int hour, int minute, int second) override;
    // Opens the path again, at position 0.
    std::unique_ptr<cFileIOTarget> Clone(bool deep) override;
    eTargetKind GetKind() override { return eTargetKind::File; }

    // Takes seconds since 1970 in local time; 0xFFFFFFFF ("no time") and above give false.
    bool SetFileTimeT(uint64_t localSeconds);
    // Waits until what was written is on the disk, and reports the write errors that show only then.
    bool Sync();
    // Close for a file that was written: some file systems report a failed write only then.
    bool CloseChecked();
    // Whether the path still names the open file.
    bool IsStillAt(const char* path) const;
    // -1 while closed.
    int Descriptor() const { return m_descriptor.Get(); }

    // Advisory locks against other processes. Closing any descriptor of the file releases them.
    bool TryLockRegion(int64_t start, int64_t length);
    bool LockRegion(int64_t start, int64_t length);
    bool LockRegionShared(int64_t start, int64_t length);
    bool UnlockRegion(int64_t start, int64_t length);

private:
    bool OpenWithFlags(const char* path, uint32_t mode, int flags, unsigned permissions);
    bool OpenOnlyRegular(const char* path, uint32_t mode, int flags);
    bool ChangeLock(int command, short type, int64_t start, int64_t length);

    cSafeFD m_descriptor;
    _guardchar<char> m_path;
    uint32_t m_mode = kFileRead;
    bool m_readError = false;
    int m_writeError = 0;
};

bool RemoveFile(const char* path);
// Replaces a file that has the new name.
bool RenameFile(const char* oldPath, const char* newPath);

enum class eFreeRename { Done, Taken, Failed };
// Gives the file the new name only if nothing has it, in one step that another process can't come between. Where the
// file system can't refuse in one step, a link can; without links there is a moment in which another may take it.
eFreeRename RenameIfFree(const char* oldPath, const char* newPath);

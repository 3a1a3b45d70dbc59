#include "app/core/update/update_archive.h"

#include "system/files/dir_listing.h"
#include "system/files/paths.h"
#include "system/io/file_io.h"
#include "system/process/child_process.h"
#include "system/process/folder_keeper.h"

#include <string>

namespace {

// Each update unpacks into a folder of its own: another user's installer may still run from theirs.
constexpr char kFoldersParent[] = "/tmp";
constexpr char kFolderPrefix[] = "pyxsopkg-";

bool Unpack(cFileIO& archive, const char* folder)
{
    // Given "-" in place of /dev/stdin, tar would refuse a compressed archive.
    const char* const command[] = {"tar", "-C",        folder, "--no-same-owner", "--no-same-permissions",
                                   "-xf", "/dev/stdin"};
    cChildProcess tar;
    return archive.Seek(0) && tar.Start(command, archive.Descriptor()) == cChildProcess::eStart::Running &&
           tar.Wait() == 0;
}

bool StartFirstProgram(const char* folder, const char* keptFolder, const cSafeFD& lock)
{
    cDirListing listing;
    listing.Read(folder, true);
    for (const sDirListingEntry& entry : listing) {
        const auto path = JoinPath(folder, entry.name.Text());
        if (GetOwnPathType(path.Text()) == ePathType::File && IsExecutablePath(path.Text()))
            return StartThenRemoveFolder(path.Text(), keptFolder, lock);
    }
    return false;
}

} // namespace

bool StartInstallerFromArchive(cFileIO& archive)
{
    // What an earlier update left, should its keeper have gone before the folder.
    RemoveUnkeptFolders(kFoldersParent, kFolderPrefix);
    std::string folder;
    cSafeFD lock;
    if (!MakeKeptFolder(kFoldersParent, kFolderPrefix, folder, lock))
        return false;
    // An archive's entry for "." changes the mode of the folder that it is unpacked into, so that is an inner one.
    const auto contents = JoinPath(folder.c_str(), "contents");
    if (MakeDirectory(contents.Text()) && Unpack(archive, contents.Text()) &&
        StartFirstProgram(contents.Text(), folder.c_str(), lock))
        return true;
    DeleteTree(folder.c_str(), true);
    return false;
}

#include "app/core/install/file_modes.h"

#include "system/io/file_io.h"

#include <unistd.h>

namespace {

constexpr unsigned kAllModeBits = 07777;

} // namespace

unsigned PermissionsOf(const sVUZUVInstallItem& item)
{
    return item.mode.IsGiven() ? item.mode.Permissions() : cFileIO::kNewFilePermissions;
}

bool HasShippedMode(const sVUZUVInstallItem& item, const struct stat& status)
{
    const unsigned mode = status.st_mode & kAllModeBits;
    if (item.setUserId && geteuid() == 0)
        return mode == kSetUserIdExecutable && status.st_uid == 0;
    return mode == PermissionsOf(item);
}

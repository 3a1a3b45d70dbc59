/*
 * Collects the starting places in order: the home folder if it is found, the root, then the
 * volumes below /media. A folder counts as a volume when its file system id is new to the
 * collector, which remembers the ids it has met.
 */
#include "system/files/browse_roots.h"

#include "base/ordtree.h"
#include "system/files/paths.h"
#include "system/files/places.h"

#include <sys/statvfs.h>

namespace {

constexpr char kMediaFolder[] = "/media";

std::vector<_guardchar<char>> SubfolderNames(const char* folder)
{
    cDirListing listing;
    listing.Read(folder, true);
    std::vector<_guardchar<char>> names;
    for (const sDirListingEntry& entry : listing)
        if (entry.type == ePathType::Directory)
            names.push_back(entry.name);
    return names;
}

class cRootCollector
{
public:
    std::vector<sDirListingEntry> roots;

    void Add(const char* path, const char* label)
    {
        roots.push_back({.name = path, .label = label, .type = ePathType::Root});
    }

    // Volumes are mounted at /media/<volume> or /media/<user>/<volume>.
    void AddVolumes()
    {
        // This check also records the file system of /media itself, so plain folders on it are not
        // taken for volumes.
        if (!IsOnNewFileSystem(kMediaFolder))
            return;
        for (const auto& outer : SubfolderNames(kMediaFolder)) {
            const _guardchar<char> folder = JoinPath(JoinPath(kMediaFolder, outer.Text()).Text(), "");
            // For /media/ann/usb, /media/ann shares the id of /media and is searched further; usb
            // brings a new id and is added under the label usb.
            if (!AddIfVolume(folder, outer))
                for (const auto& inner : SubfolderNames(folder.Text()))
                    AddIfVolume(JoinPath(folder.Text(), inner.Text()), inner);
        }
    }

private:
    bool AddIfVolume(const _guardchar<char>& path, const _guardchar<char>& label)
    {
        const bool volume = IsOnNewFileSystem(path.Text());
        if (volume)
            Add(path.Text(), label.Text());
        return volume;
    }

    bool IsOnNewFileSystem(const char* path)
    {
        struct statvfs status;
        // The exchange marks the id and gives its former mark, so only the first path on a file
        // system passes.
        return statvfs(path, &status) == 0 && !std::exchange(m_seen[status.f_fsid], true);
    }

    _ordtree<uint64_t, bool> m_seen;
};

} // namespace

bool ListBrowseRoots(cDirListing& listing, const sBrowseRootLabels& labels)
{
    cRootCollector collector;
    if (_guardchar<char> home; GetHomeDirectory(home))
        collector.Add(home.Text(), labels.home ? labels.home : "");
    collector.Add("/", labels.fileSystem ? labels.fileSystem : "");
    collector.AddVolumes();
    listing.Assign(std::move(collector.roots));
    return true;
}

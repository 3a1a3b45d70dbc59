/*
 * Fills the registry with the faces of the font files in a folder, without loading them.
 * ScanDirectory holds the registry's lock for the whole walk. Each file is probed, and a face goes
 * into its family's style slot if that is still empty, along with the path and index that
 * sFontFace::EnsureLoaded needs to open it later. When two files offer the same style, the one met
 * first keeps it.
 */
#include "fonts/font_probe.h"
#include "fonts/font_registry.h"
#include "system/files/dir_listing.h"
#include "system/io/file_io.h"
#include "system/threads/cancellation.h"

#include <sys/stat.h>

// One walk through a font folder, under the registry's lock.
class cFontRegistry::cFolderScan
{
public:
    cFolderScan(cFontRegistry& registry, bool recurse) : m_registry(registry), m_recurse(recurse) {}

    bool ScanFolder(const char* folder)
    {
        cDirListing listing;
        // The visit is noted before the folder is read, so a link back to it ends the recursion
        // here.
        if (!IsFirstVisit(folder) || !listing.Read(folder, true))
            return false;
        _guardchar<char> path;
        for (int index = 0; listing.GetEntryPath(index, path); ++index) {
            if (listing.GetEntry(index)->type == ePathType::File)
                ScanFile(path.Text());
            else if (m_recurse)
                ScanFolder(path.Text());
        }
        return true;
    }

private:
    // Links may lead back to a folder under another name.
    bool IsFirstVisit(const char* folder)
    {
        struct stat status;
        // Device and inode identify the folder whatever path led to it. The exchange sets the mark
        // and gives the old one.
        return stat(folder, &status) == 0 && !std::exchange(m_visited[{status.st_dev, status.st_ino}], true);
    }

    void ScanFile(const char* path)
    {
        try {
            cFileIO file;
            FoundFaces faces;
            if (file.Open(path, kFileRead) && ProbeFontFile(&file, faces))
                for (int index = 0; index < std::ssize(faces); ++index)
                    FileFace(faces[index], path, index);
        } catch (...) {
            // No file may keep the program from starting.
            RethrowIfCancelled();
        }
    }

    void FileFace(sFoundFace& found, const char* path, int faceIndex)
    {
        if (sFontFace* face = m_registry.VacantStyle(found.familyName.Text(), found.bold, found.italic)) {
            face->provider = std::move(found.provider);
            face->path = path;
            face->faceIndex = faceIndex;
            face->ranges = found.ranges;
        }
    }

    cFontRegistry& m_registry;
    const bool m_recurse;
    _ordtree<_keypair<uint64_t, uint64_t>, bool> m_visited;
};

bool cFontRegistry::ScanDirectory(const char* folder, bool recurse)
{
    const cSafeCriticalSectionAccess lock(&m_lock);
    return folder && cFolderScan(*this, recurse).ScanFolder(folder);
}

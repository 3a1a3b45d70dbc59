#pragma once

#include "controls/dialogs/folder_choose.h"
#include "controls/tree_view/tree_view.h"
#include "raster/picture_map.h"
#include "system/files/browse_roots.h"

// The folder dialog's tree: the computer, its places, and the subfolders of what has been listed. It reads the file
// system on the GUI thread.
class cFolderTreeChild : public cTreeViewChild
{
public:
    // Every item of the tree is one.
    struct cTreeFoldersContentItem : cTreeViewItem {
        _guardchar<char> path; // empty for the computer
        bool listed = false;
    };
    using cFolder = cTreeFoldersContentItem;

    explicit cFolderTreeChild(const sFolderChooseOptions& options) : m_options(options) {}

    void FillRoots(const char* computerName, const sBrowseRootLabels& labels);
    // Reads the folder's subfolders afresh, and selects it.
    void ListFolder(cFolder& folder);
    // Lists every folder on the way to an existing one, and selects that. Gives its path without surplus slashes.
    _guardchar<char> OpenPath(const char* path);

    void OnCreate() override;

private:
    cFolder& Append(cFolder* parent, std::unique_ptr<cFolder> folder);
    void ReadChildren(cFolder& folder);
    std::unique_ptr<cFolder> DescribeSubfolder(const char* path, const char* name) const;
    static cFolder* FindChild(const cFolder& parent, const _guardchar<char>& path);

    const sFolderChooseOptions m_options;
    cPictureMap m_pictures;
};

#include "controls/dialogs/choosers/folder_tree.h"

#include "controls/navigation/path_segments.h"
#include "system/files/browse_roots.h"
#include "system/files/paths.h"
#include "toolkit/theme.h"

#include <cstring>

using cFolder = cFolderTreeChild::cFolder;

namespace {

enum ePicture { kFileSystemPicture, kFolderPicture, kComputerPicture };

std::unique_ptr<cFolder> MakeFolder(const char* path, const char* label, int pictureId = kFolderPicture)
{
    auto folder = std::make_unique<cFolder>();
    folder->path = path;
    folder->caption = label;
    folder->pictureId = pictureId;
    return folder;
}

} // namespace

void cFolderTreeChild::OnCreate()
{
    m_pictures.SetPicture(kFileSystemPicture, ThemeImage(kImageFileSystem));
    m_pictures.SetPicture(kFolderPicture, ThemeImage(kImageFolder));
    m_pictures.SetPicture(kComputerPicture, ThemeImage(kImageComputer));
    if (m_options.hook)
        m_options.hook->AdjustPictures(m_pictures);
    SetPictureMaps(&m_pictures, nullptr, nullptr);
}

cFolder& cFolderTreeChild::Append(cFolder* parent, std::unique_ptr<cFolder> folder)
{
    return static_cast<cFolder&>(*InsertItem(parent, std::move(folder)));
}

void cFolderTreeChild::FillRoots(const char* computerName, const sBrowseRootLabels& labels)
{
    BeginUpdate();
    cFolder& computer = Append(nullptr, MakeFolder("", computerName, kComputerPicture));
    computer.listed = true;
    cDirListing places;
    ListBrowseRoots(places, labels);
    for (const sDirListingEntry& place : places)
        Append(&computer, MakeFolder(place.name.text, place.label.IsEmpty() ? place.name.text : place.label.text));
    EndUpdate();
}

void cFolderTreeChild::ListFolder(cFolder& folder)
{
    BeginUpdate();
    ReadChildren(folder);
    EndUpdate();
    SelectItem(&folder, true);
}

// A folder that cannot be read has no children, and stays unlisted.
void cFolderTreeChild::ReadChildren(cFolder& folder)
{
    DeleteChildren(&folder);
    cDirListing listing;
    folder.listed = listing.Read(folder.path.text, true);

    std::vector<std::unique_ptr<cFolder>> children;
    for (const sDirListingEntry& entry : listing)
        if (entry.type == ePathType::Directory && (!entry.hidden || m_options.showHidden))
            children.push_back(DescribeSubfolder(JoinPath(folder.path.text, entry.name.text).text, entry.name.text));
    std::ranges::stable_sort(
        children, [](const auto& a, const auto& b) { return std::strcmp(a->caption.Text(), b->caption.Text()) < 0; });
    for (auto& child : children)
        Append(&folder, std::move(child));
}

std::unique_ptr<cFolder> cFolderTreeChild::DescribeSubfolder(const char* path, const char* name) const
{
    _guardchar<char> label;
    int pictureId = kNoPicture;
    if (!m_options.hook || !m_options.hook->DescribeFolder(path, label, pictureId))
        return MakeFolder(path, name);
    return MakeFolder(path, label.IsNull() ? name : label.text, pictureId < 0 ? kFolderPicture : pictureId);
}

cFolder* cFolderTreeChild::FindChild(const cFolder& parent, const _guardchar<char>& path)
{
    for (cTreeViewItem* child = GetFirstChildItem(&parent); child; child = GetNextItem(child))
        if (static_cast<cFolder*>(child)->path == path)
            return static_cast<cFolder*>(child);
    return nullptr;
}

_guardchar<char> cFolderTreeChild::OpenPath(const char* path)
{
    auto* folder = static_cast<cFolder*>(GetFirstItem());
    // One item, named by its whole path, stands for the way through folders that the tree does not show.
    cFolder* detour = nullptr;
    _guardchar<char> reached;

    BeginUpdate();
    for (const auto& [id, segment] : SplitIntoSegments(path, true)) {
        reached = JoinPath(reached.text, segment.name.text);
        // The way must be open for the folder to be seen.
        folder->collapsed = false;
        cFolder* next = FindChild(*folder, reached);
        if (!next) {
            next = detour = detour ? detour : &Append(folder, MakeFolder(nullptr, nullptr));
            detour->path = detour->caption = reached;
        }
        folder = next;
        ReadChildren(*folder);
    }
    EndUpdate();
    SelectItem(folder, true);
    return reached;
}

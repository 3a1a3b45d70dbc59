/*
 * Shows list views, tree views and navigation bars in several states on one gallery page. OnCreate
 * fills the page from top to bottom, and the lists and trees draw their captions and icons from
 * the same three texts and pictures. The helpers create each widget, fill it with rows, items or a
 * path, and then set the state to be shown.
 */
#include "controls/list_view/list_view.h"
#include "controls/navigation/navigation_bar.h"
#include "controls/theme_pictures.h"
#include "controls/tree_view/tree_view.h"
#include "gallery/gallery.h"

namespace {

// For the texts 16 to 18, which name them.
constexpr int kIcons[] = {kImageFolder, kImageFile, kImageFileSystem};

class cViewsPage : public cGalleryPage
{
public:
    void OnCreate() override
    {
        AddLists();
        AddTrees();
        AddNavigationBars();
    }

private:
    const char* FileText(int id) const { return Text("wisp::filechoose", id); }

    cListViewChild& AddList(const sRect& place, int rows)
    {
        auto& list = Add<cListViewChild>(place);
        list.AddColumn(1, FileText(7), 120, eTextAlign::Left);
        list.AddColumn(2, FileText(10), 90, eTextAlign::Right);
        list.SetPictureMaps(&ThemePictures(), nullptr, nullptr);
        // Two rows are selected together below, so multiple selection is switched on first.
        list.SetMultiSelect(true);
        for (int row = 0; row < rows; ++row) {
            // Text and icon share the remainder so that they stay in step: row 4 gets text 17 and
            // kImageFile. The size column and its bar both use row * 25, which is 100 for row 4
            // and 275 for row 11.
            list.SetCellText(row, 1, FileText(16 + row % 3), kIcons[row % 3]);
            list.SetCellText(row, 2, (std::to_string(row * 25) + " KB").c_str());
            list.SetCellBar(row, 2, row * 25);
        }
        list.SetRowSelected(1, true);
        list.SetRowSelected(2, true);
        return list;
    }

    void AddLists()
    {
        Note(8, 0, "Lists");
        auto& checked = AddList({8, 20, 236, 150}, 5);
        checked.SetCheckBoxes(true);
        checked.SetCheckBoxMargin(6, false);
        checked.SetRowChecked(2, true, false);
        ShowFocused(checked);
        AddList({254, 20, 190, 150}, 12).SetFullRowSelect(true, false);
        // With no rows, this list shows its caption in an empty view.
        AddList({454, 20, 280, 150}, 0).SetCaption(Text("wisp::progress", 1), -1, false);
    }

    void AddTrees()
    {
        Note(8, 180, "Trees");
        for (const sRect& place : {sRect{8, 200, 236, 170}, sRect{254, 200, 110, 100}}) {
            auto& tree = Add<cTreeViewChild>(place);
            tree.SetPictureMaps(&ThemePictures(), nullptr, nullptr);
            // Ownership of the item moves into the tree, so later calls must use the pointer that
            // InsertItem returns. `text` must lie between 16 and 18, because text - 16 indexes
            // kIcons.
            const auto add = [&](cTreeViewChild::cTreeViewItem* parent, int text) {
                auto item = std::make_unique<cTreeViewChild::cTreeViewItem>();
                item->caption = FileText(text);
                item->pictureId = kIcons[text - 16];
                return tree.InsertItem(parent, std::move(item));
            };
            auto* const root = add(nullptr, 18);
            auto* const open = add(root, 16);
            add(open, 17);
            add(open, 17);
            auto* const closed = add(root, 16);
            add(closed, 17);
            add(root, 17);
            // The folder gets its child before it is collapsed, so there is something to hide.
            tree.CollapseItem(closed, false);
            tree.SelectItem(open, false);
        }
    }

    void AddNavigationBars()
    {
        Note(8, 380, "Navigation bar: idle, too narrow, busy");
        const char* const path = "/usr/share/applications/screensavers";
        Add<cNavigationChild>({8, 400, 436, 22}).SetCurrentPath(path);
        Add<cNavigationChild>({454, 400, 240, 22}).SetCurrentPath(path);
        // The busy bar differs from the idle one in using SetPath instead of SetCurrentPath.
        Add<cNavigationChild>({8, 430, 436, 22}).SetPath(path);
    }
};

const cGalleryEntry<cViewsPage> gEntry("views");

} // namespace

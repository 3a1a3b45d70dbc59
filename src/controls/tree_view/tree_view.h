#pragma once

#include "base/tree_item.h"
#include "controls/tree_view/tree_elements.h"
#include "toolkit/widgets/scrollable.h"
#include "toolkit/widgets/setting.h"

#include <array>

class cPictureMap;

// A hierarchy of items as indented rows. The row with the focus is the selected one; while the focus is elsewhere, the
// current item is highlighted. Every change lays out the whole tree, unless it lies between BeginUpdate and EndUpdate.
// Attaching the view empties it. For the GUI thread.
class cTreeViewChild : public cScrollableElement
{
public:
    static constexpr int kNoPicture = -1;

    // Changes to the fields show from the next layout on.
    class cTreeViewItem : public cTreeItem
    {
    public:
        // Both exist from the item's first layout on.
        std::unique_ptr<cTreeItemElement> rowElement;
        std::unique_ptr<cTreeViewControlElement> boxElement;
        void* data = nullptr; // the owner's
        _guardchar<char> caption;
        int pictureId = kNoPicture;
        bool collapsed = false;
        sColour textColour = kNoColour;
    };

    static constexpr int kActionItemActivated = kActionFirstOwn;
    static constexpr int kActionCurrentChanged = kActionFirstOwn + 1; // by the user
    static constexpr int kActionItemContext = kActionFirstOwn + 2;    // cTreeItemCtxAction
    static constexpr int kActionItemToggled = kActionFirstOwn + 3;

    // Deleting the item voids its queued actions.
    class cTreeItemAction : public cChildAction
    {
    public:
        cTreeItemAction(int actionCode, cTreeViewItem& about)
            : cChildAction(actionCode), item(&about), m_row(about.rowElement.get())
        {}

        bool IsWanted() const override { return static_cast<bool>(m_row); }

        cTreeViewItem* item;

    private:
        cElementRef m_row;
    };

    // The position is in the view's coordinates.
    struct cTreeItemCtxAction : cTreeItemAction {
        cTreeItemCtxAction(cTreeViewItem& about, int atX, int atY)
            : cTreeItemAction(kActionItemContext, about), x(atX), y(atY)
        {}

        int x, y;
    };

    ~cTreeViewChild() override;

    // ---- Items (tree_view.cpp). A null parent is the top level.

    // Both give the item, which now belongs to the view. Without `after` among the siblings it goes to the end.
    cTreeViewItem* InsertItemFirst(cTreeViewItem* parent, std::unique_ptr<cTreeViewItem> item);
    cTreeViewItem* InsertItem(cTreeViewItem* parent, std::unique_ptr<cTreeViewItem> item,
                              cTreeViewItem* after = nullptr);
    // After each of these no item is current.
    bool DeleteItem(cTreeViewItem* item);
    bool DeleteChildren(cTreeViewItem* item);
    bool DeleteAllItems();
    // False for an item that is in that state, has no children or was never laid out.
    bool ExpandItem(cTreeViewItem* item, bool notify) { return SetCollapsed(item, false, notify); }
    bool CollapseItem(cTreeViewItem* item, bool notify) { return SetCollapsed(item, true, notify); }

    cTreeViewItem* GetCurrentItem() const { return m_current; }
    cTreeViewItem* GetFirstItem() const { return AsItem(m_items); }
    static cTreeViewItem* GetParentItem(const cTreeViewItem* item) { return item ? AsItem(item->parent) : nullptr; }
    static cTreeViewItem* GetFirstChildItem(const cTreeViewItem* item)
    {
        return item ? AsItem(item->firstChild) : nullptr;
    }
    static cTreeViewItem* GetNextItem(const cTreeViewItem* item) { return item ? AsItem(item->next) : nullptr; }
    cTreeViewItem* FindItemByElement(const cChildElement* row) const;
    cTreeViewItem* FindItemByBox(const cChildElement* box) const;
    // In display order, among the start, its later siblings and all their descendants.
    static cTreeViewItem* FindItemByData(cTreeViewItem* start, const void* data);
    cTreeViewItem* FindItemByData(const void* data) const { return FindItemByData(GetFirstItem(), data); }

    // ---- Layout and look (tree_view_layout.cpp)

    void BeginUpdate();
    void EndUpdate();
    // At once, also during an update.
    void Relayout();

    void SetIndent(int pixels) { SetForLayout(m_look.indent, pixels); }
    int GetIndent() const { return m_look.indent; }
    void SetBoxWidth(int pixels) { SetForLayout(m_look.boxWidth, pixels); }
    int GetBoxWidth() const { return m_look.boxWidth; }
    void SetRowGap(int pixels) { SetForLayout(m_look.rowGap, pixels); }
    int GetRowGap() const { return m_look.rowGap; }
    void SetRowInset(int pixels) { SetForLayout(m_look.rowInset, pixels); }
    int GetRowInset() const { return m_look.rowInset; }
    void SetBackgroundColour(sColour colour) { SetForLayout(m_look.background, colour); }
    sColour GetBackgroundColour() const { return m_look.background; }
    void SetFrameColour(sColour colour);
    sColour GetFrameColour() const { return m_look.frame; }
    // They are borrowed. The view reads only the first; the others are for a derived one.
    void SetPictureMaps(const cPictureMap* pictures, const cPictureMap* second, const cPictureMap* third);
    // kNoColour keeps the row's own.
    void SetHighlightColours(sColour text, sColour background) { m_look.highlight = {text, background}; }
    // What ClearCurrentItem gives the row.
    void SetPlainColours(sColour text, sColour background) { m_look.cleared = {text, background}; }
    void SetHorizontalScroll(bool scrolls);

    // ---- Selection and input (tree_view_input.cpp)

    // Posts nothing. Without `focus` the item is highlighted. False for one that was never laid out.
    bool SelectItem(cTreeViewItem* item, bool focus);
    // As the user would.
    void SelectFirstItem() { SelectAsUser(GetFirstItem()); }
    bool HighlightItem(cTreeViewItem* item);
    void ClearCurrentItem(sColour textColour = kNoColour);

    virtual std::unique_ptr<cTreeItemElement> CreateItemElement(cTreeViewItem& item);
    virtual std::unique_ptr<cTreeViewControlElement> CreateBoxElement(cTreeViewItem& item);
    virtual void OnItemElementCreated(cTreeViewItem& /*item*/, cTreeItemElement& /*row*/) {}
    // A derived view may promise children here, and load them in OnBeforeExpand.
    virtual bool HasChildren(const cTreeViewItem& item) const { return item.firstChild != nullptr; }
    virtual void OnBeforeExpand(cTreeViewItem& /*item*/) {}

    void InitStyle() override;
    bool IsNavigationStop() const override { return true; }
    bool WantsArrowKeys() const override { return true; }
    int GetBorderWidth() const override { return 1; }
    void OnResized() override;
    void InvalidateRect(const sRectEdges* edges) override;
    void PaintContent(cCanvas& canvas) override;
    void ForgetElement(cChildElement* element) override;
    void FocusAt(int x, int y, int button, bool ctrl, bool shift) override;
    void SetFocusTo(cChildElement* target) override;
    void KillFocus(bool ctrl, bool shift) override;
    void OnFocusGained(bool ctrl, bool shift) override;
    bool KeyDown(int key, bool shift, bool ctrl, bool alt) override;
    bool OnAction(cChildElement* sender, cChildAction* action) override;

protected:
    std::array<const cPictureMap*, 3> m_pictureMaps{};

private:
    struct sRowColours {
        sColour text = kBlack;
        sColour background = kBlack;
    };

    struct sLook {
        int indent = 16;
        int boxWidth = 16;
        int rowGap = 0;
        int rowInset = 0;
        bool scrollsHorizontally = true;
        sColour background = kWhite;
        sColour frame = kBlack;
        sColour focusFrame = kBlack; // while the view or one of its rows has the focus
        sRowColours highlight;
        sRowColours cleared;
    };

    // What a layout has reached so far.
    struct sLayoutRun {
        int y;
        int width;
        int smallestRow;
    };

    static cTreeViewItem* AsItem(cTreeItem* item) { return static_cast<cTreeViewItem*>(item); }

    template <typename T>
    void SetForLayout(T& setting, const T& value)
    {
        if (ChangeSetting(setting, value))
            RequestRelayout();
    }
    void ForgetCurrentItem();
    void DropItems();
    bool SetCollapsed(cTreeViewItem* item, bool collapsed, bool notify);
    void PostAbout(cTreeViewItem& item, int code);

    void RequestRelayout();
    void LayOutChain(cTreeViewItem* first, int level, bool visible, sLayoutRun& run);
    void CreateElements(cTreeViewItem& item);
    void DescribeRow(const cTreeViewItem& item) const;
    void PlaceRow(const cTreeViewItem& item, int level, sLayoutRun& run) const;
    void ColourRow(const cTreeViewItem& item) const;

    void SelectAsUser(cTreeViewItem* item);
    void Highlight(cTreeViewItem& item);
    void HighlightCurrentItem();
    void Unhighlight();
    sRowColours HighlightColours() const;
    bool IsOnSign(sPoint content) const;
    cTreeViewItem* FollowArrow(cTreeViewItem& from, int key, bool ctrl);
    bool OnRowAction(cTreeViewItem& item, cChildAction& action);
    void OnBoxAction(cTreeViewItem& item);

    cTreeItem* m_items = nullptr;
    _ordtree<const cChildElement*, cTreeViewItem*> m_itemOfRow;
    _ordtree<const cChildElement*, cTreeViewItem*> m_itemOfBox;
    sLook m_look;
    cTreeViewItem* m_current = nullptr;
    cTreeViewItem* m_highlighted = nullptr;
    sRowColours m_savedColours; // the highlighted row's own
    bool m_updating = false;
    bool m_relayoutPending = false;
    bool m_layingOut = false;
    bool m_pressIsOnSign = false;
};

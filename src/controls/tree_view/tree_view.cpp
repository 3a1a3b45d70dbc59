// The tree view's items.
#include "controls/tree_view/tree_view.h"

#include "toolkit/theme.h"

using cTreeViewItem = cTreeViewChild::cTreeViewItem;

cTreeViewChild::~cTreeViewChild()
{
    DropItems();
}

void cTreeViewChild::InitStyle()
{
    cScrollableElement::InitStyle();
    DropItems();
    m_updating = m_relayoutPending = false;
    SetPageSteps(GetWidth(), GetHeight());
    m_pictureMaps = {};
    m_look = {};
    m_look.background = ThemeColour(kColourBackground);
    m_look.frame = ThemeColour(kColourControlFrame);
    m_look.focusFrame = ThemeColour(kColourEditFocusedFrame);
    m_look.highlight = {ThemeColour(kColourText), ThemeColour(kColourInactiveSelection)};
    m_look.cleared = {ThemeColour(kColourText), m_look.background};
}

void cTreeViewChild::ForgetCurrentItem()
{
    m_current = nullptr;
    Unhighlight();
}

void cTreeViewChild::DropItems()
{
    ForgetCurrentItem();
    m_itemOfRow.Clear();
    m_itemOfBox.Clear();
    cTreeItem::DeleteAll(&m_items);
}

// An item's elements detach themselves as they are destroyed, and so come by here.
void cTreeViewChild::ForgetElement(cChildElement* element)
{
    if (!m_itemOfRow.Erase(element))
        m_itemOfBox.Erase(element);
    cScrollableElement::ForgetElement(element);
}

cTreeViewItem* cTreeViewChild::InsertItemFirst(cTreeViewItem* parent, std::unique_ptr<cTreeViewItem> item)
{
    cTreeViewItem* const inserted = item.release();
    if (inserted) {
        cTreeItem::InsertFirst(&m_items, parent, inserted);
        RequestRelayout();
    }
    return inserted;
}

cTreeViewItem* cTreeViewChild::InsertItem(cTreeViewItem* parent, std::unique_ptr<cTreeViewItem> item,
                                          cTreeViewItem* after)
{
    cTreeViewItem* const inserted = item.release();
    if (inserted) {
        cTreeItem::InsertAfter(&m_items, parent, inserted, after);
        RequestRelayout();
    }
    return inserted;
}

bool cTreeViewChild::DeleteItem(cTreeViewItem* item)
{
    if (!item)
        return false;
    ForgetCurrentItem();
    cTreeItem::Delete(&m_items, item);
    RequestRelayout();
    return true;
}

bool cTreeViewChild::DeleteChildren(cTreeViewItem* item)
{
    if (!item)
        return DeleteAllItems();
    ForgetCurrentItem();
    cTreeItem::DeleteChildren(item);
    RequestRelayout();
    return true;
}

bool cTreeViewChild::DeleteAllItems()
{
    if (!m_items)
        return false;
    DropItems();
    RequestRelayout();
    return true;
}

bool cTreeViewChild::SetCollapsed(cTreeViewItem* item, bool collapsed, bool notify)
{
    if (!item || !item->rowElement || !HasChildren(*item) || !ChangeSetting(item->collapsed, collapsed))
        return false;
    if (!collapsed && !m_updating)
        OnBeforeExpand(*item);
    RequestRelayout();
    if (notify)
        PostAbout(*item, kActionItemToggled);
    return true;
}

void cTreeViewChild::PostAbout(cTreeViewItem& item, int code)
{
    PostAction(std::make_unique<cTreeItemAction>(code, item));
}

cTreeViewItem* cTreeViewChild::FindItemByElement(const cChildElement* row) const
{
    cTreeViewItem* const* const item = m_itemOfRow.Find(row);
    return item ? *item : nullptr;
}

cTreeViewItem* cTreeViewChild::FindItemByBox(const cChildElement* box) const
{
    cTreeViewItem* const* const item = m_itemOfBox.Find(box);
    return item ? *item : nullptr;
}

cTreeViewItem* cTreeViewChild::FindItemByData(cTreeViewItem* start, const void* data)
{
    for (cTreeViewItem* item = start; item; item = GetNextItem(item))
        if (cTreeViewItem* const found = item->data == data ? item : FindItemByData(GetFirstChildItem(item), data))
            return found;
    return nullptr;
}

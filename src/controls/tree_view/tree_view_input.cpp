// The tree view's current item, and how the keyboard, the pointer and the focus move it.
#include "controls/tree_view/tree_view.h"

using cTreeViewItem = cTreeViewChild::cTreeViewItem;

namespace {

bool ShowsChildren(const cTreeItem& item)
{
    return item.firstChild && !static_cast<const cTreeViewItem&>(item).collapsed;
}

cTreeItem* RowAbove(const cTreeItem& item)
{
    cTreeItem* above = item.previous;
    while (above && ShowsChildren(*above))
        above = above->lastChild;
    return above ? above : item.parent;
}

cTreeItem* RowBelow(const cTreeItem& item)
{
    if (ShowsChildren(item))
        return item.firstChild;
    const cTreeItem* ancestor = &item;
    while (!ancestor->next && ancestor->parent)
        ancestor = ancestor->parent;
    return ancestor->next;
}

} // namespace

bool cTreeViewChild::SelectItem(cTreeViewItem* item, bool focus)
{
    if (!item || !item->rowElement)
        return false;
    m_current = item;
    if (focus)
        item->rowElement->Focus();
    else
        HighlightItem(item);
    return true;
}

// The row's own action then makes the item current.
void cTreeViewChild::SelectAsUser(cTreeViewItem* item)
{
    if (item && item->rowElement)
        item->rowElement->Select(true);
}

bool cTreeViewChild::HighlightItem(cTreeViewItem* item)
{
    if (!item || !item->rowElement)
        return false;
    if (item != m_highlighted) {
        Highlight(*item);
        EnsureChildVisible(item->rowElement.get());
    }
    return true;
}

cTreeViewChild::sRowColours cTreeViewChild::HighlightColours() const
{
    const sRowColours& wanted = m_look.highlight;
    return {wanted.text != kNoColour ? wanted.text : m_savedColours.text,
            wanted.background != kNoColour ? wanted.background : m_savedColours.background};
}

void cTreeViewChild::Highlight(cTreeViewItem& item)
{
    Unhighlight();
    item.rowElement->GetNormalColours(m_savedColours.text, m_savedColours.background);
    const sRowColours colours = HighlightColours();
    item.rowElement->SetNormalColours(colours.text, colours.background);
    m_highlighted = &item;
}

void cTreeViewChild::HighlightCurrentItem()
{
    if (m_current && !m_highlighted)
        Highlight(*m_current);
}

void cTreeViewChild::Unhighlight()
{
    if (const cTreeViewItem* const item = std::exchange(m_highlighted, nullptr); item && item->rowElement)
        item->rowElement->SetNormalColours(m_savedColours.text, m_savedColours.background);
}

void cTreeViewChild::ClearCurrentItem(sColour textColour)
{
    cTreeViewItem* const item = m_current;
    if (!item)
        return;
    ForgetCurrentItem();
    item->rowElement->SetNormalColours(textColour != kNoColour ? textColour : m_look.cleared.text,
                                       m_look.cleared.background);
    item->rowElement->Deselect();
}

void cTreeViewChild::FocusAt(int x, int y, int button, bool ctrl, bool shift)
{
    m_pressIsOnSign = IsOnSign({x + GetScrollX(), y + GetScrollY()});
    cScrollableElement::FocusAt(x, y, button, ctrl, shift);
    m_pressIsOnSign = false;
    if (GetFocusChild() == &m_hScroll || GetFocusChild() == &m_vScroll)
        HighlightCurrentItem();
    else
        Unhighlight();
}

bool cTreeViewChild::IsOnSign(sPoint content) const
{
    return std::ranges::any_of(m_itemOfBox, [&](const auto& entry) {
        const cTreeViewControlElement& box = *entry.value->boxElement;
        return box.IsVisible() && box.IsSign() && box.ContainsPoint(content.x - box.GetX(), content.y - box.GetY());
    });
}

void cTreeViewChild::SetFocusTo(cChildElement* target)
{
    cScrollableElement::SetFocusTo(target);
    Unhighlight();
    if (m_current)
        EnsureChildVisible(m_current->rowElement.get());
}

void cTreeViewChild::KillFocus(bool ctrl, bool shift)
{
    cScrollableElement::KillFocus(ctrl, shift);
    HighlightCurrentItem();
    Invalidate();
}

void cTreeViewChild::OnFocusGained(bool /*ctrl*/, bool /*shift*/)
{
    Invalidate();
    // The sign is about to select its own row; going by the current one would scroll the view to and fro.
    if (!m_pressIsOnSign)
        SelectAsUser(m_current ? m_current : GetFirstItem());
}

bool cTreeViewChild::KeyDown(int key, bool shift, bool ctrl, bool alt)
{
    const bool vertical = key == kKeyUp || key == kKeyDown;
    const bool horizontal = key == kKeyLeft || key == kKeyRight;
    if (shift || alt || !(vertical || (horizontal && !ctrl)))
        return cScrollableElement::KeyDown(key, shift, ctrl, alt);
    SelectAsUser(m_current ? FollowArrow(*m_current, key, ctrl) : GetFirstItem());
    return true;
}

// Ctrl keeps to the siblings. Right also expands, but Left never collapses.
cTreeViewItem* cTreeViewChild::FollowArrow(cTreeViewItem& from, int key, bool ctrl)
{
    switch (key) {
    case kKeyUp:
        return AsItem(ctrl ? from.previous : RowAbove(from));
    case kKeyDown:
        return AsItem(ctrl ? from.next : RowBelow(from));
    case kKeyLeft:
        return GetParentItem(&from);
    default:
        ExpandItem(&from, false);
        return GetFirstChildItem(&from);
    }
}

bool cTreeViewChild::OnAction(cChildElement* sender, cChildAction* action)
{
    if (cTreeViewItem* const item = FindItemByBox(sender)) {
        OnBoxAction(*item);
        return true;
    }
    cTreeViewItem* const item = FindItemByElement(sender);
    return (item && OnRowAction(*item, *action)) || cScrollableElement::OnAction(sender, action);
}

bool cTreeViewChild::OnRowAction(cTreeViewItem& item, cChildAction& action)
{
    switch (action.code) {
    case kActionContextRequest: {
        const auto& request = static_cast<const cCtxRequestAction&>(action);
        PostAction(std::make_unique<cTreeItemCtxAction>(item, request.x + item.rowElement->GetX() - GetScrollX(),
                                                        request.y + item.rowElement->GetY() - GetScrollY()));
        return true;
    }
    case cTreeItemElement::kActionSelected:
        if (ChangeSetting(m_current, &item))
            PostAbout(item, kActionCurrentChanged);
        return true;
    case cTreeItemElement::kActionActivated:
        PostAbout(item, kActionItemActivated);
        return true;
    case cTreeItemElement::kActionExpandKey:
    case cTreeItemElement::kActionCollapseKey:
        if (ChangeSetting(item.collapsed, action.code == cTreeItemElement::kActionCollapseKey)) {
            if (!item.collapsed)
                OnBeforeExpand(item);
            Relayout();
            PostAbout(item, kActionItemToggled);
        }
        return true;
    default:
        return false;
    }
}

void cTreeViewChild::OnBoxAction(cTreeViewItem& item)
{
    OnBeforeExpand(item);
    if (!item.firstChild)
        return;
    item.collapsed = !item.collapsed;
    SelectAsUser(&item);
    Relayout();
    PostAbout(item, kActionItemToggled);
}

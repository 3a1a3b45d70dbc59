// Where the tree view's rows lie, and how they look.
#include "controls/tree_view/tree_view.h"

#include "raster/picture_map.h"
#include "xwin/canvas.h"

namespace {

constexpr int kHorizontalLineStep = 5;

} // namespace

void cTreeViewChild::BeginUpdate()
{
    m_updating = true;
}

void cTreeViewChild::EndUpdate()
{
    m_updating = false;
    if (m_relayoutPending)
        Relayout();
}

void cTreeViewChild::RequestRelayout()
{
    m_relayoutPending = true;
    if (!m_updating && !m_layingOut)
        Relayout();
}

void cTreeViewChild::Relayout()
{
    sLayoutRun run{1, 0, GetHeight()};
    m_layingOut = true;
    LayOutChain(GetFirstItem(), 0, true, run);
    m_layingOut = m_relayoutPending = false;

    SetContentHeight(run.y);
    if (m_look.scrollsHorizontally)
        SetContentWidth(run.width);
    SetLineSteps(kHorizontalLineStep, run.smallestRow + m_look.rowGap);
    Invalidate();
}

// A layout ends by redrawing all, so its thousands of rows need not ask for it one by one.
void cTreeViewChild::InvalidateRect(const sRectEdges* edges)
{
    if (!m_layingOut)
        cScrollableElement::InvalidateRect(edges);
}

void cTreeViewChild::LayOutChain(cTreeViewItem* first, int level, bool visible, sLayoutRun& run)
{
    for (cTreeViewItem* item = first; item; item = GetNextItem(item)) {
        if (!item->rowElement)
            CreateElements(*item);
        DescribeRow(*item);
        if (visible) {
            PlaceRow(*item, level, run);
            ColourRow(*item);
        } else {
            item->rowElement->Hide(false);
            item->boxElement->Hide(false);
        }

        if (HasChildren(*item)) {
            LayOutChain(GetFirstChildItem(item), level + 1, visible && !item->collapsed, run);
            item->boxElement->SetState(item->collapsed ? eTreeBoxState::Collapsed : eTreeBoxState::Expanded, false);
        } else {
            item->boxElement->SetState(item->next ? eTreeBoxState::Leaf : eTreeBoxState::LastLeaf, false);
        }
    }
}

std::unique_ptr<cTreeItemElement> cTreeViewChild::CreateItemElement(cTreeViewItem& /*item*/)
{
    return std::make_unique<cTreeItemElement>();
}

std::unique_ptr<cTreeViewControlElement> cTreeViewChild::CreateBoxElement(cTreeViewItem& /*item*/)
{
    return std::make_unique<cTreeViewControlElement>();
}

void cTreeViewChild::CreateElements(cTreeViewItem& item)
{
    const auto attach = [&](cChildElement& element, auto& itemOf) {
        AttachChild(&element, 0, 0, 1, 1);
        element.SetDoubleBuffered(true);
        itemOf[&element] = &item;
    };
    item.rowElement = CreateItemElement(item);
    attach(*item.rowElement, m_itemOfRow);
    item.rowElement->SetArrowStop(true);
    item.boxElement = CreateBoxElement(item);
    attach(*item.boxElement, m_itemOfBox);
    OnItemElementCreated(item, *item.rowElement);
}

void cTreeViewChild::DescribeRow(const cTreeViewItem& item) const
{
    cTreeItemElement& row = *item.rowElement;
    if (item.caption != row.GetCaption())
        row.SetText(item.caption.text, eTextAlign::Left, false);
    if (const cPictureMap* const pictures = m_pictureMaps.front(); item.pictureId >= 0)
        row.SetIcon(pictures ? pictures->GetPicture(item.pictureId) : nullptr, false);
}

void cTreeViewChild::PlaceRow(const cTreeViewItem& item, int level, sLayoutRun& run) const
{
    const sSize measured = item.rowElement->MeasuredSize();
    const int width = measured.width + m_look.rowInset;
    const int height = measured.height + m_look.rowInset;
    const int boxX = level * m_look.indent + 1;
    const int rowX = boxX + m_look.boxWidth;

    item.rowElement->SetRect(rowX, run.y, width, height);
    item.rowElement->Show(false);
    item.boxElement->SetRect(boxX, run.y, m_look.boxWidth, height);
    item.boxElement->SetPadding(m_look.rowInset / 2);
    item.boxElement->Show(false);

    run.y += height + m_look.rowGap;
    run.width = std::max(run.width, rowX + width);
    run.smallestRow = std::min(run.smallestRow, height);
}

void cTreeViewChild::ColourRow(const cTreeViewItem& item) const
{
    item.rowElement->SetNormalBackground(&item == m_highlighted ? HighlightColours().background : m_look.background);
    if (item.textColour != kNoColour)
        item.rowElement->SetTextColour(item.textColour);
    item.boxElement->SetBackgroundColour(m_look.background);
    item.boxElement->SetFrameColour(m_look.background);
}

void cTreeViewChild::SetFrameColour(sColour colour)
{
    if (ChangeSetting(m_look.frame, colour))
        Invalidate();
}

void cTreeViewChild::SetPictureMaps(const cPictureMap* pictures, const cPictureMap* second, const cPictureMap* third)
{
    SetForLayout(m_pictureMaps, {pictures, second, third});
}

void cTreeViewChild::SetHorizontalScroll(bool scrolls)
{
    if (!ChangeSetting(m_look.scrollsHorizontally, scrolls))
        return;
    if (scrolls)
        RequestRelayout();
    else
        SetContentWidth(0);
}

void cTreeViewChild::OnResized()
{
    cScrollableElement::OnResized();
    SetPageSteps(GetWidth(), GetHeight());
}

// The focus thickens the frame to two lines, whether or not a row is chosen.
void cTreeViewChild::PaintContent(cCanvas& canvas)
{
    const sRect whole{0, 0, GetWidth(), GetHeight()};
    if (!ContainsFocus()) {
        canvas.FillRect(whole, m_look.background, m_look.frame);
        return;
    }
    canvas.FillRect(whole, m_look.focusFrame, m_look.focusFrame);
    canvas.FillRect({1, 1, whole.width - 2, whole.height - 2}, m_look.background, m_look.focusFrame);
}

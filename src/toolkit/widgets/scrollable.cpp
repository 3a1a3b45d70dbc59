#include "toolkit/widgets/scrollable.h"

#include "toolkit/theme.h"
#include "toolkit/widgets/setting.h"
#include "xwin/canvas.h"

namespace {

// A bar that comes or goes starts over. True when it did.
bool SetBarShown(cScrollBar& bar, bool shown)
{
    if (bar.IsVisible() == shown)
        return false;
    bar.SetPosition(0);
    if (shown)
        bar.Show(false);
    else
        bar.Hide(false);
    return true;
}

// True when the range changed.
bool SetBarRange(cScrollBar& bar, int content, int visible)
{
    if (!bar.IsVisible())
        return false;
    const uint64_t before = bar.GetMaximum();
    visible = std::max(visible, 0);
    bar.SetMaximum(std::max(content - visible, 0));
    bar.SetPageStep(visible);
    return bar.GetMaximum() != before;
}

// Scrolls as little as shows the span from `near` to `far`, and never its start out of the view. It counts from the
// bar's position, which the element's offset may not have followed yet. True when the bar moved.
bool RevealSpan(cScrollBar& bar, int64_t near, int64_t far, int viewStart, int viewEnd)
{
    if (!bar.IsVisible())
        return false;
    const auto before = static_cast<int64_t>(bar.GetPosition());
    near -= before;
    far -= before;
    if (near < viewStart)
        bar.ScrollBy(near - viewStart);
    else if (far > viewEnd && near > 0)
        bar.ScrollBy(std::min(near, far - viewEnd));
    return static_cast<int64_t>(bar.GetPosition()) != before;
}

void ScrollShownBar(cScrollBar& bar, uint64_t position)
{
    if (bar.IsVisible())
        bar.SetPosition(position);
}

} // namespace

void cScrollableElement::InitStyle()
{
    cChildElement::InitStyle();
    m_content = {};
    m_scroll = {};
    for (cScrollBar* const bar : std::initializer_list<cScrollBar*>{&m_hScroll, &m_vScroll}) {
        DetachChild(bar);
        AttachChild(bar, 0, 0, 1, 1, kFixedBoth);
        bar->Hide(false);
    }
}

void cScrollableElement::SetContentWidth(int width)
{
    SetContentLength(m_content.width, width);
}

void cScrollableElement::SetContentHeight(int height)
{
    SetContentLength(m_content.height, height);
}

void cScrollableElement::SetContentLength(int& length, int value)
{
    if (value < 0 || !ChangeSetting(length, value))
        return;
    UpdateScrollBars();
    SetSize(GetWidth(), GetHeight(), true);
}

void cScrollableElement::UpdateScrollBars()
{
    if (!IsChild(&m_vScroll))
        return;
    // Each bar takes room that may make the other necessary.
    const int thickness = ThemeMetric(kMetricScrollThickness);
    const bool tooWide = GetWidth() < m_content.width;
    const bool tooHigh = GetHeight() < m_content.height;
    const bool horizontal = tooWide || (tooHigh && GetWidth() - thickness < m_content.width);
    const bool vertical = tooHigh || (tooWide && GetHeight() - thickness < m_content.height);

    const bool rewound = !horizontal && !vertical && ChangeSetting(m_scroll, {});
    const bool rearranged = ArrangeBars(horizontal, vertical);
    const bool newWidth = SetBarRange(m_hScroll, m_content.width, GetWidth() - GetVScrollWidth());
    const bool newHeight = SetBarRange(m_vScroll, m_content.height, GetHeight() - GetHScrollHeight());
    if (rearranged)
        SetSize(GetWidth(), GetHeight(), true);
    if (rewound || rearranged || newWidth || newHeight)
        Invalidate();
}

// True when a bar came or went.
bool cScrollableElement::ArrangeBars(bool horizontal, bool vertical)
{
    const int thickness = ThemeMetric(kMetricScrollThickness);
    // Both count from the far edge.
    const int across = -(thickness + m_borderWidth) - 1;
    const int length = -(2 * m_borderWidth + (horizontal && vertical ? thickness : 0)) - 1;
    if (horizontal)
        AddChild(&m_hScroll, m_borderWidth, across, length, thickness);
    if (vertical)
        AddChild(&m_vScroll, across, m_borderWidth, thickness, length);
    const bool horizontalChanged = SetBarShown(m_hScroll, horizontal);
    return SetBarShown(m_vScroll, vertical) || horizontalChanged;
}

void cScrollableElement::OnResized()
{
    UpdateScrollBars();
}

int cScrollableElement::GetHScrollHeight() const
{
    return m_hScroll.IsVisible() ? m_hScroll.GetHeight() : 0;
}

int cScrollableElement::GetVScrollWidth() const
{
    return m_vScroll.IsVisible() ? m_vScroll.GetWidth() : 0;
}

sRect cScrollableElement::GetClientRect() const
{
    return {0, 0, GetWidth() - GetVScrollWidth(), GetHeight() - GetHScrollHeight()};
}

sSize cScrollableElement::GetClientSize() const
{
    const sRect free = cScrollableElement::GetClientRect();
    return {std::max(free.width, m_content.width), std::max(free.height, m_content.height)};
}

void cScrollableElement::SetLineSteps(uint32_t horizontal, uint32_t vertical)
{
    m_hScroll.SetLineStep(horizontal);
    m_vScroll.SetLineStep(vertical);
}

void cScrollableElement::SetPageSteps(uint32_t horizontal, uint32_t vertical)
{
    m_hScroll.SetPageStep(horizontal);
    m_vScroll.SetPageStep(vertical);
}

void cScrollableElement::ScrollToLeft()
{
    ScrollShownBar(m_hScroll, 0);
}

void cScrollableElement::ScrollToRight()
{
    ScrollShownBar(m_hScroll, m_hScroll.GetMaximum());
}

void cScrollableElement::ScrollToTop()
{
    ScrollShownBar(m_vScroll, 0);
}

void cScrollableElement::ScrollToBottom()
{
    ScrollShownBar(m_vScroll, m_vScroll.GetMaximum());
}

bool cScrollableElement::EnsureVisible(const sRect& rect, bool noHorizontal, bool noVertical)
{
    // The client rectangle lacks the bars already, so this keeps a bar's thickness of distance from them.
    const sRect client = GetClientRect();
    const int right = std::max(client.width - GetVScrollWidth(), 0);
    const int bottom = std::max(client.height - GetHScrollHeight(), 0);
    const int64_t border = m_borderWidth;

    const bool movedDown =
        !noVertical && RevealSpan(m_vScroll, rect.y + border, rect.y - border + rect.height, client.y, bottom);
    const bool movedAcross =
        !noHorizontal && RevealSpan(m_hScroll, rect.x + border, rect.x - border + rect.width, client.x, right);
    return movedDown || movedAcross;
}

bool cScrollableElement::EnsureChildVisible(cChildElement* descendant)
{
    sRect rect;
    if (!GetDescendantRect(descendant, rect))
        return false;
    const sScrollFlags* const flags = m_childFlags.Find(descendant);
    return EnsureVisible(rect, flags && flags->noHorizontal, flags && flags->noVertical);
}

void cScrollableElement::SetChildScrollFlags(cChildElement* descendant, bool noHorizontal, bool noVertical)
{
    m_childFlags[descendant] = {noHorizontal, noVertical};
}

void cScrollableElement::ForgetElement(cChildElement* element)
{
    // Its descendants leave with it.
    for (auto* node = m_childFlags.First(); element && node;) {
        auto* const entry = std::exchange(node, m_childFlags.Next(node));
        if (entry->key == element || element->HasDescendant(entry->key))
            m_childFlags.EraseNode(entry);
    }
    cChildElement::ForgetElement(element);
}

bool cScrollableElement::OnPointerWheel(int /*x*/, int /*y*/, bool up, bool horizontal, int count)
{
    cScrollBar& bar = horizontal ? static_cast<cScrollBar&>(m_hScroll) : m_vScroll;
    const int64_t distance = int64_t{count} * bar.GetLineStep();
    if (bar.IsVisible())
        bar.ScrollBy(up ? -distance : distance);
    return true;
}

bool cScrollableElement::OnAction(cChildElement* sender, cChildAction* action)
{
    if (sender == &m_hScroll) {
        FollowBar(m_hScroll, *action, m_scroll.x);
        return true;
    }
    if (sender == &m_vScroll) {
        FollowBar(m_vScroll, *action, m_scroll.y);
        return true;
    }
    if (action->code == kActionFocusChanged)
        EnsureChildVisible(sender);
    return cChildElement::OnAction(sender, action);
}

void cScrollableElement::FollowBar(const cScrollBar& bar, const cChildAction& action, int& offset)
{
    if (action.code != cScrollBar::kActionScrolled)
        return;
    const uint64_t position = static_cast<const cScrollBar::cScrollAction&>(action).position;
    if (position <= bar.GetMaximum() && ChangeSetting(offset, static_cast<int>(position)))
        Invalidate();
}

void cScrollableElement::OnPaint(cCanvas& canvas)
{
    if (!m_hScroll.IsVisible() || !m_vScroll.IsVisible()) {
        PaintContent(canvas);
        return;
    }
    const int side = ThemeMetric(kMetricScrollThickness);
    const sRect corner{GetWidth() - side - m_borderWidth, GetHeight() - side - m_borderWidth, side, side};
    canvas.ExcludeClipRect(corner);
    canvas.ResetClip();
    PaintContent(canvas);
    canvas.AddClipRect(corner);
    canvas.ResetClip();
    PaintCorner(canvas, corner);
}

void cScrollableElement::PaintCorner(cCanvas& canvas, const sRect& corner) const
{
    if (const cPicture* const picture = ThemeImage(kImageScrollCorner)) {
        canvas.DrawPicture(corner.x, corner.y, picture, corner.width, corner.height);
        return;
    }
    sSize size;
    const unsigned int* const solid = GetTheme()->GetImageInfo(kImageScrollCorner, size);
    const sColour colour = solid ? *solid : ThemeColour(kColourBackground);
    canvas.FillRect(corner, colour, colour);
}

// Invalid areas on their way up to the window, the painting walk down from it, and tooltips.
#include "toolkit/action_queue.h"
#include "toolkit/element.h"
#include "toolkit/hint.h"
#include "xwin/canvas.h"
#include "xwin/window_request_target.h"

#include <climits>

namespace {

// Is cut to the element's size like any other area.
constexpr sRectEdges kEverything{0, 0, INT_MAX, INT_MAX};

int SaturatedSum(int a, int b)
{
    return static_cast<int>(std::clamp<int64_t>(int64_t{a} + b, INT_MIN, INT_MAX));
}

sRectEdges EdgesOf(const sRect* area)
{
    if (!area)
        return kEverything;
    return {area->x, area->y, SaturatedSum(area->x, area->width), SaturatedSum(area->y, area->height)};
}

sRectEdges Union(const sRectEdges& a, const sRectEdges& b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

sRectEdges CutAtFarEdges(const sRectEdges& edges, const sRect& element)
{
    return {std::min(edges.left, element.width), std::min(edges.top, element.height),
            std::min(edges.right, element.width), std::min(edges.bottom, element.height)};
}

// Moves one axis of an area into the parent. False when scrolling has taken all of it out of sight.
bool ShiftIntoParent(int& near, int& far, int offset, bool fixed)
{
    near = SaturatedSum(near, offset);
    far = SaturatedSum(far, offset);
    if (fixed)
        return true;
    near = std::max(near, 0);
    return far > 0;
}

} // namespace

void cChildElement::InvalidateArea(const sRect* area)
{
    if (!IsOnWindowThread()) {
        DeferInvalidation(area);
        return;
    }
    const sRectEdges edges = CutAtFarEdges(EdgesOf(area), m_rect);
    InvalidateRect(&edges);
}

// A worker may not read the geometry, so the GUI thread takes its area up the tree.
void cChildElement::DeferInvalidation(const sRect* area)
{
    const cSafeCriticalSectionAccess access(ActionQueueLock());
    if (m_deferredArea)
        m_deferredArea = Union(*m_deferredArea, EdgesOf(area));
    else if (NotifyPending(this))
        m_deferredArea = EdgesOf(area);
}

void cChildElement::FlushDeferredInvalidation()
{
    std::optional<sRectEdges> area;
    {
        const cSafeCriticalSectionAccess access(ActionQueueLock());
        area.swap(m_deferredArea);
    }
    if (area) {
        const sRectEdges edges = CutAtFarEdges(*area, m_rect);
        InvalidateRect(&edges);
    }
}

void cChildElement::InvalidateRect(const sRectEdges* edges)
{
    if (!m_created || !m_visible)
        return;
    if (!m_parent) {
        if (m_window)
            m_window->Invalidate(edges);
        return;
    }
    sRectEdges area = edges ? *edges : CutAtFarEdges(kEverything, m_rect);
    const sRect place = m_parent->ScrolledRectOf(*this);
    if (ShiftIntoParent(area.left, area.right, place.x, IsFixedHorizontally()) &&
        ShiftIntoParent(area.top, area.bottom, place.y, IsFixedVertically()))
        m_parent->InvalidateRect(&area);
}

bool cChildElement::MapToParent(sPoint& point)
{
    sRect place;
    if (m_parent)
        place = m_parent->ScrolledRectOf(*this);
    else if (!m_window || !m_window->GetWindowRect(place))
        return false;
    point.x += place.x;
    point.y += place.y;
    return !m_parent || m_parent->MapToParent(point);
}

sRect cChildElement::VisibleRectOf(const cChildElement& child, const sRect& client) const
{
    if (!child.IsShown())
        return {};
    sRect bounds = client;
    if (child.IsFixedHorizontally()) {
        bounds.x = 0;
        bounds.width = m_rect.width;
    }
    if (child.IsFixedVertically()) {
        bounds.y = 0;
        bounds.height = m_rect.height;
    }
    return Intersect(ScrolledRectOf(child), bounds);
}

void cChildElement::PaintChildren(cCanvas& canvas)
{
    const sRect outer = GetClientRect();
    const sRect client{outer.x + m_borderWidth, outer.y + m_borderWidth, outer.width - 2 * m_borderWidth,
                       outer.height - 2 * m_borderWidth};

    for (const auto& entry : m_children)
        if (const sRect visible = VisibleRectOf(*entry.key, client); !visible.IsEmpty())
            canvas.ExcludeClipRect(visible);
    canvas.ResetClip();
    PaintSelf(canvas);

    // From here the clip holds one child at a time, less what earlier children cover.
    const sRect whole{0, 0, m_rect.width, m_rect.height};
    std::vector<sRect> covered;
    ForEachChild([&](cChildElement& child) {
        const sRect visible = VisibleRectOf(child, client);
        if (visible.IsEmpty())
            return;
        canvas.ExcludeClipRect(whole);
        canvas.AddClipRect(visible);
        for (const sRect& earlier : covered)
            if (!Intersect(earlier, visible).IsEmpty())
                canvas.ExcludeClipRect(earlier);
        covered.push_back(visible);
        canvas.ResetClip();

        const sRect place = ScrolledRectOf(child);
        if (!canvas.IsRectInClip(place))
            return;
        if (const auto childCanvas = canvas.CreateSubCanvas(place))
            child.PaintChildren(*childCanvas);
    });
}

void cChildElement::PaintSelf(cCanvas& canvas)
{
    const auto buffer = m_doubleBuffered ? canvas.CreateOffscreen(m_rect.width, m_rect.height) : nullptr;
    PaintFace(buffer ? *buffer : canvas);
    if (buffer)
        canvas.CopyFrom(0, 0, buffer.get(), 0, 0, m_rect.width, m_rect.height);
}

void cChildElement::PaintFace(cCanvas& canvas)
{
    if (m_transparent && m_parent)
        m_parent->PaintBackground(canvas, m_rect);
    OnPaint(canvas);
}

bool cChildElement::PaintBackground(cCanvas& canvas, const sRect& area)
{
    if (!PaintParentBackground(canvas, area))
        canvas.FillRect({0, 0, canvas.GetWidth(), canvas.GetHeight()}, m_background, m_background);
    return true;
}

bool cChildElement::PaintParentBackground(cCanvas& canvas, const sRect& area)
{
    if (!m_transparent)
        return OnPaintBackground(canvas, area);
    return m_parent &&
           m_parent->PaintBackground(canvas, {area.x + m_rect.x, area.y + m_rect.y, area.width, area.height});
}

void cChildElement::SetTransparent(bool transparent)
{
    if (std::exchange(m_transparent, transparent) != transparent)
        Invalidate();
}

void cChildElement::SetHint(const char* text, int flags)
{
    m_hintText = text;
    m_hintFlags = flags;
    if (m_hintWindow)
        PostCode(kActionCloseHint);
}

void cChildElement::ShowHint()
{
    auto hint = std::make_unique<cHintMaster>();
    if (hint->Show(this, m_hintText.text, nullptr, kHintThemeColour, kHintThemeColour, m_hintFlags))
        m_hintWindow = std::move(hint);
}

void cChildElement::OnPointerEnter()
{
    if (!m_hintText.IsNull())
        ShowHint();
}

void cChildElement::OnPointerMove(int /*x*/, int /*y*/)
{
    if (!m_hintText.IsNull() && !m_hintWindow)
        ShowHint();
}

void cChildElement::OnPointerLeave()
{
    m_hintWindow.reset();
}

// An element's children and their layout.
#include "toolkit/action_queue.h"
#include "toolkit/element.h"
#include "xwin/window_request_target.h"

namespace {

int FromFarEdge(int value, int size)
{
    return value < 0 ? value + size + 1 : value;
}

int AtLeast(int value, int minimum)
{
    return minimum == kNoSizeLimit ? value : std::max(value, minimum);
}

int AtMost(int value, int maximum)
{
    return maximum == kNoSizeLimit ? value : std::min(value, maximum);
}

// Where the limits contradict each other the maximum wins.
sSize Limited(sSize size, sSize minimum, sSize maximum)
{
    return {AtMost(AtLeast(size.width, minimum.width), maximum.width),
            AtMost(AtLeast(size.height, minimum.height), maximum.height)};
}

sRect Resolved(const sChildPlace& place, sSize area)
{
    return {FromFarEdge(place.x, area.width), FromFarEdge(place.y, area.height),
            std::max(FromFarEdge(place.width, area.width), 0), std::max(FromFarEdge(place.height, area.height), 0)};
}

} // namespace

bool cChildElement::AttachChild(cChildElement* child, int x, int y, int width, int height, eFixedAxes fixed)
{
    if (!child)
        return false;
    if (IsChild(child))
        return child->SetRect(x, y, width, height);

    child->LeaveParent();
    const int sequence = m_attachOrder.IsEmpty() ? 0 : m_attachOrder.Last()->key + 1;
    m_children[child].sequence = sequence;
    m_attachOrder[sequence] = child;
    child->SetParent(this);
    child->m_rect = {x, y, std::max(width, 0), std::max(height, 0)};

    if (const char* const section = child->GetStringSection())
        child->m_strings = FetchSectionStrings(section);
    child->InitStyle();
    child->OnCreate();

    child->m_fixed = fixed;
    sRect& rect = child->m_rect;
    rect.width = AtLeast(AtMost(rect.width, child->m_maxSize.width), child->m_minSize.width);
    rect.height = AtLeast(AtMost(rect.height, child->m_maxSize.height), child->m_minSize.height);
    child->m_created = true;
    child->Invalidate();
    return true;
}

bool cChildElement::AddChild(cChildElement* child, int x, int y, int width, int height)
{
    const sChildPlace place{x, y, width, height};
    const sSize area = GetClientSize();
    if (!IsChild(child)) {
        const sRect first = Resolved(place, area);
        if (!AttachChild(child, first.x, first.y, first.width, first.height))
            return false;
    }
    sChildSlot* const slot = m_children.Find(child);
    if (!slot)
        return false;
    slot->place = place;
    PlaceChild(*child, ResolvePlace(*child, place, area));
    return true;
}

bool cChildElement::DetachChild(cChildElement* child)
{
    if (RemoveChild(child))
        m_detachedChildren.push_back(child);
    return true;
}

bool cChildElement::RemoveChild(cChildElement* child)
{
    const sChildSlot* const slot = m_children.Find(child);
    const bool attached = slot != nullptr;
    if (attached) {
        m_attachOrder.Erase(slot->sequence);
        m_children.Erase(child);
    }
    ForgetElement(child);
    return attached;
}

void cChildElement::SetParent(cChildElement* parent)
{
    const cSafeCriticalSectionAccess access(ActionQueueLock());
    m_parent = parent;
}

void cChildElement::LeaveParent()
{
    if (!m_parent)
        return;
    if (!m_parent->RemoveChild(this))
        std::erase(m_parent->m_detachedChildren, this);
    SetParent(nullptr);
}

void cChildElement::OrphanChildren()
{
    for (const auto& entry : m_children)
        entry.key->SetParent(nullptr);
    for (cChildElement* const child : m_detachedChildren)
        child->SetParent(nullptr);
}

void cChildElement::ForgetElement(cChildElement* element)
{
    if (!element)
        return;
    if (element->Contains(m_focusChild))
        ClearFocusChain();
    if (element->Contains(m_savedFocus))
        m_savedFocus = nullptr;
    if (element->Contains(m_captureHolder))
        CancelCapture();
    if (element->Contains(m_hoverElement))
        std::exchange(m_hoverElement, nullptr)->cChildElement::OnPointerLeave();
    if (m_parent)
        m_parent->ForgetElement(element);
    // A path that was built with SetCaptureChild alone has no holder.
    if (element == m_captureChild)
        SetCaptureChild(nullptr, false);
}

cChildElement* cChildElement::GetTopLevel()
{
    return m_parent ? m_parent->GetTopLevel() : this;
}

const cChildElement& cChildElement::Root() const
{
    return m_parent ? m_parent->Root() : *this;
}

bool cChildElement::IsChild(const cChildElement* element) const
{
    return m_children.Contains(const_cast<cChildElement*>(element));
}

bool cChildElement::HasDescendant(const cChildElement* element) const
{
    if (!IsLive(element))
        return false;
    // A detached child still names its parent, so each link is checked from both sides.
    for (; element->m_parent && element->m_parent->IsChild(element); element = element->m_parent)
        if (element->m_parent == this)
            return true;
    return false;
}

cChildElement* cChildElement::GetFirstChild() const
{
    return m_children.IsEmpty() ? nullptr : m_children.First()->key;
}

cChildElement* cChildElement::GetNextChild(const cChildElement* child) const
{
    const auto* const node = m_children.FindNode(const_cast<cChildElement*>(child));
    const auto* const next = node ? m_children.Next(node) : nullptr;
    return next ? next->key : nullptr;
}

bool cChildElement::GetDescendantRect(const cChildElement* descendant, sRect& out) const
{
    if (!HasDescendant(descendant))
        return false;
    out = descendant->m_rect;
    for (const cChildElement* between = descendant->m_parent; between != this; between = between->m_parent) {
        out.x += between->m_rect.x;
        out.y += between->m_rect.y;
    }
    return true;
}

bool cChildElement::ContainsPoint(int x, int y) const
{
    return x >= 0 && x < m_rect.width && y >= 0 && y < m_rect.height;
}

sSize cChildElement::GetClientSize() const
{
    return {std::max(m_rect.width - 2 * m_borderWidth, 0), std::max(m_rect.height - 2 * m_borderWidth, 0)};
}

sPoint cChildElement::ScrollShiftOf(const cChildElement& child) const
{
    if (child.m_fixed == kFixedBoth)
        return {};
    const sPoint origin = GetClientOrigin();
    return {child.IsFixedHorizontally() ? 0 : origin.x, child.IsFixedVertically() ? 0 : origin.y};
}

sRect cChildElement::ScrolledRectOf(const cChildElement& child) const
{
    const sPoint shift = ScrollShiftOf(child);
    return {child.m_rect.x + shift.x, child.m_rect.y + shift.y, child.m_rect.width, child.m_rect.height};
}

bool cChildElement::SetRect(int x, int y, int width, int height)
{
    if (!m_parent)
        return m_window && m_window->MoveResize(x, y, width, height);
    if (m_rect == sRect{x, y, width, height})
        return true;
    m_rect.x = x;
    m_rect.y = y;
    SetSize(width, height, false);
    return true;
}

void cChildElement::SetSize(int width, int height, bool force)
{
    if (!force && width == m_rect.width && height == m_rect.height)
        return;
    m_rect.width = width;
    m_rect.height = height;
    if (!m_parent) {
        const sPoint corner = GetScreenOrigin();
        m_rect.x = corner.x;
        m_rect.y = corner.y;
    }

    const sSize area = Limited(m_parent ? GetClientSize() : sSize{width, height}, m_minSize, m_maxSize);
    ForEachChild([&](cChildElement& child) {
        if (const auto& place = m_children[&child].place)
            PlaceChild(child, ResolvePlace(child, *place, area));
    });
    OnResized();
}

sRect cChildElement::ResolvePlace(const cChildElement& child, const sChildPlace& place, sSize area) const
{
    const sRect rect = Resolved(place, {child.IsFixedHorizontally() ? m_rect.width : area.width,
                                        child.IsFixedVertically() ? m_rect.height : area.height});
    const sSize size = Limited({rect.width, rect.height}, child.m_minSize, child.m_maxSize);
    return {rect.x, rect.y, size.width, size.height};
}

void cChildElement::PlaceChild(cChildElement& child, const sRect& rect)
{
    if (rect == child.m_rect)
        return;
    const sRect before = ScrolledRectOf(child);
    child.SetSize(rect.width, rect.height, false);
    child.m_rect = rect;
    InvalidateChange(child, before, ScrolledRectOf(child));
    child.OnResized();
}

void cChildElement::InvalidateChange(const cChildElement& child, const sRect& before, const sRect& after)
{
    if (child.m_repaintsWhole && !child.m_visible)
        return;
    if (child.m_repaintsWhole || before.x != after.x || before.y != after.y) {
        Invalidate(before);
        Invalidate(after);
        return;
    }
    // Only the strips between the old and the new far edges.
    if (const auto [narrow, wide] = std::minmax(before.width, after.width); narrow != wide)
        Invalidate({after.x + narrow, after.y, wide - narrow, before.height});
    if (const auto [low, high] = std::minmax(before.height, after.height); low != high)
        Invalidate({after.x, after.y + low, after.width, high - low});
}

bool cChildElement::SetMinSize(int width, int height)
{
    if (!m_parent)
        return m_window && m_window->SetMinSize(width, height);
    m_minSize = {width, height};
    return false;
}

bool cChildElement::SetMaxSize(int width, int height)
{
    if (!m_parent)
        return m_window && m_window->SetMaxSize(width, height);
    m_maxSize = {width, height};
    return false;
}

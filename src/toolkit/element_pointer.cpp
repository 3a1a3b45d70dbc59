// Pointer events on their way down the tree, the element under the pointer and the capture.
#include "base/text/date_time.h"
#include "toolkit/element.h"
#include "xwin/window_request_target.h"

#include <cstdlib>

namespace {

constexpr uint32_t kDoubleClickMs = 499;
constexpr int kDoubleClickDistance = 2;
constexpr int kAnyPosition = -1;

// Both ends count.
bool IsBetween(int value, int start, int length)
{
    return value >= start && value <= start + length;
}

} // namespace

bool cChildElement::IsWithinBounds(sPoint point) const
{
    return IsBetween(point.x, 0, m_rect.width) && IsBetween(point.y, 0, m_rect.height);
}

// Whether the child shows in the part of this element where the point lies.
bool cChildElement::IsReachable(const cChildElement& child, sPoint point) const
{
    const sRect client = GetClientRect();
    return child.IsShown() && (child.IsFixedHorizontally() || IsBetween(point.x, client.x, client.width)) &&
           (child.IsFixedVertically() || IsBetween(point.y, client.y, client.height));
}

sPoint cChildElement::ToChild(const cChildElement& child, sPoint point) const
{
    const sRect place = ScrolledRectOf(child);
    return {point.x - place.x, point.y - place.y};
}

bool cChildElement::IsHit(const cChildElement& child, sPoint point) const
{
    const sPoint local = ToChild(child, point);
    return child.ContainsPoint(local.x, local.y) && IsReachable(child, point);
}

// Null when the event is this element's own.
cChildElement* cChildElement::FindPointerTarget(sPoint point, bool mustBeEnabled) const
{
    if (m_captureChild)
        return m_captureChild;
    if (m_ownCapture || !IsWithinBounds(point))
        return nullptr;
    for (const auto& entry : m_children)
        if (IsHit(*entry.key, point) && (!mustBeEnabled || entry.key->IsEnabled()))
            return entry.key;
    return nullptr;
}

void cChildElement::PointerButton(int x, int y, int button, bool pressed, bool ctrl, bool shift)
{
    if (!IsEnabled())
        return;
    if (cChildElement* const target = FindPointerTarget({x, y}, true)) {
        const sPoint local = ToChild(*target, {x, y});
        target->PointerButton(local.x, local.y, button, pressed, ctrl, shift);
        return;
    }
    if (!IsShown())
        return;

    if (button == kRightButton && !pressed)
        PostAction(std::make_unique<cCtxRequestAction>(x, y, ctrl, shift, false));
    const cElementRef self(this);
    OnPointerButton(x, y, button, pressed, ctrl, shift);
    if (self && button == kLeftButton && pressed)
        HandlePress({x, y});
}

void cChildElement::HandlePress(sPoint point)
{
    const uint32_t now = ElapsedMs();
    if (m_lastPress && now > m_lastPress->time && now - m_lastPress->time <= kDoubleClickMs &&
        std::abs(m_lastPress->position.x - point.x) <= kDoubleClickDistance &&
        std::abs(m_lastPress->position.y - point.y) <= kDoubleClickDistance)
        OnDoubleClick(point.x, point.y);
    else
        m_lastPress = sPress{now, point};
}

void cChildElement::OnDoubleClick(int x, int y)
{
    if (m_postsDoubleClicks)
        PostAction(std::make_unique<cDoubleClickAction>(x, y));
}

void cChildElement::FocusAt(int x, int y, int button, bool ctrl, bool shift)
{
    const cElementRef self(this);
    const cElementRef previous(m_focusChild);
    const bool searches = button == kAnyPosition || IsWithinBounds({x, y});
    const bool childTookIt = searches && FocusChildAt({x, y}, button, ctrl, shift);
    if (!self)
        return;

    const bool takesIt = !childTookIt && !m_hasFocus && IsShown();
    if (takesIt) {
        m_hasFocus = true;
        m_focusChild = nullptr;
    }
    // The search misses a focused child that is hidden, or out of reach from a scroll bar.
    if (previous && previous.Get() != m_focusChild && previous.Get()->ContainsFocus())
        previous.Get()->KillFocus(ctrl, shift);

    if (takesIt) {
        const eFocusReason reason = button > 0 ? kFocusByPress : kFocusByPosition;
        TakeFocus(reason, ctrl, shift);
        PostAction(std::make_unique<cFocusAction>(reason));
    } else if (childTookIt && std::exchange(m_hasFocus, false)) {
        OnFocusLost(ctrl, shift);
    }
}

bool cChildElement::FocusChildAt(sPoint point, int button, bool ctrl, bool shift)
{
    bool taken = false;
    ForEachChild([&](cChildElement& child) {
        if (!IsReachable(child, point))
            return;
        const sPoint local = ToChild(child, point);
        if (taken || !child.m_focusable || !child.ContainsPoint(local.x, local.y)) {
            child.KillFocus(ctrl, shift);
        } else if (child.IsEnabled()) {
            taken = true;
            m_focusChild = &child;
            child.FocusAt(local.x, local.y, button, ctrl, shift);
        }
    });
    return taken;
}

void cChildElement::PointerMove(int x, int y)
{
    if (cChildElement* const target = FindPointerTarget({x, y}, false)) {
        const sPoint local = ToChild(*target, {x, y});
        target->PointerMove(local.x, local.y);
        return;
    }
    if (!m_enabled || !IsShown())
        return;
    const cElementRef self(this);
    const int shape = m_cursorShape;
    SetCursor(shape);
    SetHoverElement(this);
    if (self)
        OnPointerMove(x, y);
    // The hook may have chosen a shape for this very position.
    if (self && m_cursorShape != shape)
        SetCursor(m_cursorShape);
}

bool cChildElement::PointerWheel(int x, int y, bool up, bool horizontal, int count)
{
    const auto offer = [&](cChildElement& child) {
        const sPoint local = ToChild(child, {x, y});
        return child.PointerWheel(local.x, local.y, up, horizontal, count);
    };
    if (m_captureChild)
        return offer(*m_captureChild);
    if (!m_ownCapture && IsWithinBounds({x, y}) && AnyChild([&](cChildElement& child) {
            return IsHit(child, {x, y}) && child.IsEnabled() && offer(child);
        }))
        return true;
    return IsShown() && OnPointerWheel(x, y, up, horizontal, count);
}

void cChildElement::DropFiles(int x, int y, cFileNameList& files)
{
    if (!m_acceptsDrops || !IsEnabled())
        return;
    const auto offer = [&](cChildElement& child) {
        if (!IsHit(child, {x, y}) || !child.IsEnabled() || !child.m_acceptsDrops)
            return false;
        const sPoint local = ToChild(child, {x, y});
        child.DropFiles(local.x, local.y, files);
        return true;
    };
    if (!IsWithinBounds({x, y}) || !AnyChild(offer))
        PostAction(std::make_unique<cDropFilesAction>(x, y, std::exchange(files, {})));
}

void cChildElement::SetHoverElement(cChildElement* element)
{
    if (m_parent) {
        m_parent->SetHoverElement(element);
        return;
    }
    if (element == m_hoverElement)
        return;
    const cElementRef entered(element);
    if (m_hoverElement)
        m_hoverElement->OnPointerLeave();
    m_hoverElement = entered.Get();
    if (m_hoverElement)
        m_hoverElement->OnPointerEnter();
}

bool cChildElement::SetCaptureChild(cChildElement* child, bool on)
{
    m_captureChild = nullptr;
    const bool done = m_parent ? m_parent->SetCaptureChild(this, on) : m_window && m_window->CapturePointer(on);
    if (done && on)
        m_captureChild = child;
    return done;
}

void cChildElement::CapturePointer(bool passToChildren)
{
    cChildElement*& holder = GetTopLevel()->m_captureHolder;
    // The new path need not cover the old one.
    if (holder && holder != this)
        holder->ClearCapturePath();
    const bool captured = SetCaptureChild(nullptr, true);
    m_ownCapture = captured && !passToChildren;
    holder = captured ? this : nullptr;
}

void cChildElement::ReleasePointer()
{
    if (cChildElement* const holder = std::exchange(GetTopLevel()->m_captureHolder, nullptr))
        holder->ClearCapturePath();
    SetCaptureChild(nullptr, false);
}

void cChildElement::ClearCapturePath()
{
    m_ownCapture = false;
    for (cChildElement* ancestor = m_parent; ancestor; ancestor = ancestor->m_parent)
        ancestor->m_captureChild = nullptr;
}

void cChildElement::CancelCapture()
{
    cChildElement* const holder = GetTopLevel()->m_captureHolder;
    // By the parent links, which a holder still has while it is being detached.
    for (const cChildElement* element = holder; element; element = element->m_parent)
        if (element == this) {
            holder->ReleasePointer();
            holder->OnCaptureLost();
            return;
        }
}

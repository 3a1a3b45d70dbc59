// The keyboard focus and the keys' way to it. From the top-level element each focus child leads on, down to the element
// that has the focus itself.
#include "toolkit/element.h"

cChildElement* cChildElement::FindFocused()
{
    if (m_focusChild)
        return m_focusChild->FindFocused();
    return m_hasFocus ? this : nullptr;
}

bool cChildElement::FocusedTakesReturnKey()
{
    const cChildElement* const focused = FindFocused();
    return focused && focused->TakesInput() && focused->TakesReturnKey();
}

void cChildElement::Focus()
{
    if (m_focusable)
        PostFocusRequest(this);
    else if (m_parent)
        m_parent->Focus();
}

bool cChildElement::PostFocusRequest(cChildElement* element)
{
    if (!element)
        return false;
    element->PostCode(kActionFocusRequest);
    return ActivateWindow();
}

void cChildElement::SetFocusTo(cChildElement* target)
{
    m_focusChild = nullptr;
    m_hasFocus = target == this;
    if (!Contains(target))
        return;
    ForEachChild([&](cChildElement& child) {
        if (child.Contains(target)) {
            m_focusChild = &child;
            child.SetFocusTo(target);
        } else {
            child.KillFocus(false, false);
        }
    });
    if (target == this) {
        TakeFocus(kFocusByProgram, false, false);
        PostAction(std::make_unique<cFocusAction>(kFocusByProgram));
    }
}

void cChildElement::KillFocus(bool ctrl, bool shift)
{
    if (m_focusChild) {
        OnFocusLeftChild(m_focusChild, ctrl, shift);
        // The hook may have removed the child.
        if (m_focusChild)
            m_focusChild->KillFocus(ctrl, shift);
        m_focusChild = nullptr;
    } else if (m_hasFocus) {
        OnFocusLost(ctrl, shift);
    }
    m_hasFocus = false;
}

// The focus child is gone, so the ancestors' way to it leads nowhere.
void cChildElement::ClearFocusChain()
{
    m_focusChild = nullptr;
    if (!m_hasFocus && m_parent && m_parent->m_focusChild == this)
        m_parent->ClearFocusChain();
}

// A hidden or disabled element takes no keys, so it must not seem to have the focus either.
void cChildElement::GiveUpFocus()
{
    if (!ContainsFocus())
        return;
    KillFocus(false, false);
    if (m_parent && m_parent->m_focusChild == this)
        m_parent->ClearFocusChain();
}

// A window may lose the focus twice with no activation between, as when it passes the focus on to its dialog. What
// has the focus now is saved over what was saved before, which the program may since have moved the focus away from.
void cChildElement::SaveFocus()
{
    if (cChildElement* const focused = FindFocused()) {
        m_savedFocus = focused;
        m_focusWasSaved = true;
    }
    KillFocus(false, false);
}

// What had the focus gets it back. What was removed, hidden or disabled meanwhile cannot: the first stop takes it
// instead, so that the focus shows. A window that had no focus to save keeps its own.
void cChildElement::RestoreFocus()
{
    cChildElement* const saved = std::exchange(m_savedFocus, nullptr);
    const bool wasSaved = std::exchange(m_focusWasSaved, false);
    // A widget may have been given the focus before the window's activation arrived.
    if (m_focusChild && FindFocused())
        return;
    if (saved && saved->TakesInput())
        SetFocusTo(saved);
    else if (!wasSaved || !FocusFirstTabStop())
        SetFocusTo(this);
}

// After null comes the first child, and null after the last.
cChildElement* cChildElement::NextInAttachOrder(const cChildElement* child, bool forward) const
{
    const auto* node = forward ? m_attachOrder.First() : m_attachOrder.Last();
    if (child) {
        const sChildSlot* const slot = m_children.Find(const_cast<cChildElement*>(child));
        if (!slot)
            return nullptr;
        node = forward ? m_attachOrder.FirstAfter(slot->sequence) : m_attachOrder.Floor(slot->sequence - 1);
    }
    return node ? node->value : nullptr;
}

bool cChildElement::MoveFocusByTab(bool forward)
{
    if (cChildElement* const current = m_focusChild) {
        if (current->MoveFocusByTab(forward))
            return true;
        current->KillFocus(false, false);
        return TabIntoChildAfter(current, forward);
    }
    if (!m_hasFocus && TakesInput() && IsTabStop()) {
        SetFocusTo(this);
        return true;
    }
    KillFocus(false, false);
    return TabIntoChildAfter(nullptr, forward);
}

cChildElement* cChildElement::FindFirstTabStop()
{
    if (TakesInput() && IsTabStop())
        return this;
    if (!IsShown())
        return nullptr;
    for (cChildElement* child = NextInAttachOrder(nullptr, true); child; child = NextInAttachOrder(child, true))
        if (cChildElement* const stop = child->FindFirstTabStop())
            return stop;
    return nullptr;
}

bool cChildElement::FocusFirstTabStop()
{
    cChildElement* const stop = FindFirstTabStop();
    KillFocus(false, false);
    if (stop)
        SetFocusTo(stop);
    return stop != nullptr;
}

bool cChildElement::TabIntoChildAfter(const cChildElement* start, bool forward)
{
    cChildElement* child = NextInAttachOrder(start, forward);
    while (child && !(child->IsShown() && child->MoveFocusByTab(forward)))
        child = NextInAttachOrder(child, forward);
    m_focusChild = IsChild(child) ? child : nullptr;
    return child != nullptr;
}

bool cChildElement::MoveFocusByArrow(bool forward, bool ctrl, bool shift)
{
    cChildElement* const current = m_focusChild;
    if (WantsArrowKeys() || (current && current->WantsArrowKeys()))
        return false;
    if (current && current->m_focusChild)
        return current->MoveFocusByArrow(forward, ctrl, shift);
    if (current && !current->IsArrowStop() && current->MoveFocusByArrow(forward, ctrl, shift))
        return true;

    cChildElement* const next = NextArrowStop(current, forward);
    if (!next)
        return current != nullptr;
    if (current)
        current->KillFocus(ctrl, shift);
    next->SetFocusTo(next);
    m_focusChild = next;
    return true;
}

cChildElement* cChildElement::NextArrowStop(const cChildElement* start, bool forward) const
{
    const auto search = [&](const cChildElement* from) -> cChildElement* {
        for (cChildElement* child = NextInAttachOrder(from, forward); child && child != start;
             child = NextInAttachOrder(child, forward))
            if (!child->m_hasFocus && child->TakesInput() && child->IsArrowStop())
                return child;
        return nullptr;
    };
    cChildElement* const found = search(start);
    return !found && start && m_arrowWrap ? search(nullptr) : found;
}

bool cChildElement::Navigate(int key, bool shift, bool ctrl, bool alt)
{
    if (ctrl)
        return false;
    // After the last stop the second try starts over.
    if (key == kKeyTab)
        return MoveFocusByTab(!shift) || MoveFocusByTab(!shift);
    const bool backward = key == kKeyLeft || key == kKeyUp;
    const bool forward = key == kKeyRight || key == kKeyDown;
    return !alt && (backward || forward) && MoveFocusByArrow(forward, false, shift);
}

bool cChildElement::KeyDown(int key, bool shift, bool ctrl, bool alt)
{
    if (Navigate(key, shift, ctrl, alt))
        return true;
    if (m_focusChild)
        return !m_focusChild->TakesInput() || m_focusChild->KeyDown(key, shift, ctrl, alt);
    if (!m_hasFocus)
        return false;
    if (TakesInput()) {
        if (key == kKeyMenu || (key == kKeyF10 && shift && !ctrl && !alt))
            PostAction(std::make_unique<cCtxRequestAction>(0, 0, ctrl, shift, alt));
        OnKeyDown(key, shift, ctrl, alt);
    }
    return true;
}

bool cChildElement::CharInput(unsigned short character, bool shift, bool ctrl, bool alt)
{
    if (m_focusChild)
        return !m_focusChild->TakesInput() || m_focusChild->CharInput(character, shift, ctrl, alt);
    if (!m_hasFocus)
        return false;
    if (TakesInput())
        OnChar(character, shift, ctrl, alt);
    return true;
}

bool cChildElement::OnAltKey()
{
    return AnyChild([](cChildElement& child) { return child.OnAltKey(); });
}

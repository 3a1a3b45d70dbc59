// Posting actions from any thread, and handling them on the GUI thread. A worker's way up to the window makes no
// virtual call, because an ancestor may be half destroyed.
#include "toolkit/action_queue.h"
#include "toolkit/element.h"
#include "toolkit/hint.h"
#include "xwin/window_request_target.h"

bool cChildElement::PostAction(std::unique_ptr<cChildAction> action)
{
    const cSafeCriticalSectionAccess access(ActionQueueLock());
    QueueAppendLocked(m_notifications, action ? std::move(action) : std::make_unique<cChildAction>());
    return NotifyPending(this);
}

bool cChildElement::PostCode(int code)
{
    return PostAction(std::make_unique<cChildAction>(code));
}

bool cChildElement::PostRequest(std::unique_ptr<cChildAction> action)
{
    if (!action)
        return false;
    const cSafeCriticalSectionAccess access(ActionQueueLock());
    QueueAppendLocked(m_requests, std::move(action));
    return RequestPending(this);
}

bool cChildElement::SendRequest(std::unique_ptr<cSentChildAction> action)
{
    cActionSender sender;
    // The GUI thread would wait for itself.
    if (!action || IsOnWindowThread() || !sender.Watch(*action))
        return false;
    {
        const cSafeCriticalSectionAccess access(ActionQueueLock());
        if (!PostRequest(std::move(action))) {
            m_requests.pop_back();
            return false;
        }
    }
    return sender.Wait();
}

bool cChildElement::NotifyPending(cChildElement* element)
{
    const cSafeCriticalSectionAccess access(ActionQueueLock());
    cWindowRequestTarget* const window = GetWindow();
    return window && window->PostNotification(element);
}

bool cChildElement::RequestPending(cChildElement* element)
{
    const cSafeCriticalSectionAccess access(ActionQueueLock());
    cWindowRequestTarget* const window = GetWindow();
    return window && window->PostRequest(element);
}

bool cChildElement::IsOnWindowThread() const
{
    const cSafeCriticalSectionAccess access(ActionQueueLock());
    const cChildElement& root = Root();
    return root.m_window && root.m_windowThread == std::this_thread::get_id();
}

bool cChildElement::DispatchNotifications(cChildElement* element)
{
    if (!IsLive(element))
        return false;
    element->FlushDeferredInvalidation();
    return element->Drain(element->m_notifications, &cChildElement::BubbleAction);
}

bool cChildElement::DispatchRequests(cChildElement* element)
{
    return IsLive(element) && element->Drain(element->m_requests, &cChildElement::OnAction);
}

bool cChildElement::Drain(sActionQueue& queue, bool (cChildElement::*handler)(cChildElement*, cChildAction*))
{
    sActionQueue batch;
    QueueTakeAllLocked(queue, batch);

    const cElementRef self(this);
    bool allHandled = true;
    for (const auto& action : batch) {
        const bool handled = self && action->IsWanted() && (this->*handler)(this, action.get());
        allHandled = allHandled && handled;
        action->Done();
    }
    return allHandled;
}

bool cChildElement::BubbleAction(cChildElement* sender, cChildAction* action)
{
    const cElementRef self(this);
    const cElementRef origin(sender);
    if (OnAction(sender, action))
        return true;
    return self && origin.Get() == sender && m_parent && m_parent->BubbleAction(sender, action);
}

bool cChildElement::OnAction(cChildElement* sender, cChildAction* action)
{
    if (action->code == kActionCloseHint && sender == this) {
        m_hintWindow.reset();
        return true;
    }
    if (action->code == kActionFocusRequest) {
        GetTopLevel()->SetFocusTo(sender);
        return true;
    }
    return false;
}

void cChildElement::DropActions()
{
    for (sActionQueue* const queue : {&m_requests, &m_notifications}) {
        sActionQueue dropped;
        QueueTakeAllLocked(*queue, dropped);
        for (const auto& action : dropped)
            action->Done();
    }
    const cSafeCriticalSectionAccess access(ActionQueueLock());
    m_deferredArea.reset();
}

void cChildElement::DropActionsOfTree()
{
    DropActions();
    for (const auto& entry : m_children)
        entry.key->DropActionsOfTree();
    for (cChildElement* const child : m_detachedChildren)
        child->DropActionsOfTree();
}

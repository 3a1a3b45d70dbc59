#include "toolkit/action_queue.h"

#include "base/never_destroyed.h"

cCriticalSection* ActionQueueLock()
{
    static _neverdestroyed<cCriticalSection> lock;
    return &*lock;
}

void QueueAppendLocked(sActionQueue& queue, std::unique_ptr<cChildAction> action)
{
    const cSafeCriticalSectionAccess access(ActionQueueLock());
    queue.push_back(std::move(action));
}

void QueueTakeAllLocked(sActionQueue& queue, sActionQueue& destination)
{
    destination.clear();
    const cSafeCriticalSectionAccess access(ActionQueueLock());
    destination.swap(queue);
}

cActionSender::~cActionSender()
{
    const cSafeCriticalSectionAccess access(ActionQueueLock());
    if (m_action) {
        m_action->m_sender = nullptr;
        m_action->m_abandoned = true;
    }
}

bool cActionSender::Watch(cSentChildAction& action)
{
    if (!m_done.Init(0, false, false))
        return false;
    m_action = &action;
    action.m_sender = this;
    return true;
}

cSentChildAction::~cSentChildAction()
{
    // A handler that threw must not leave the sender waiting.
    const cSafeCriticalSectionAccess access(ActionQueueLock());
    ReleaseSender();
}

void cSentChildAction::Done()
{
    const cSafeCriticalSectionAccess access(ActionQueueLock());
    if (m_sender)
        DeliverAnswer();
    ReleaseSender();
}

bool cSentChildAction::IsWanted() const
{
    const cSafeCriticalSectionAccess access(ActionQueueLock());
    return !m_abandoned;
}

void cSentChildAction::ReleaseSender()
{
    if (cActionSender* const sender = std::exchange(m_sender, nullptr)) {
        sender->m_action = nullptr;
        sender->m_done.Set();
    }
}

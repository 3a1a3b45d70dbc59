#pragma once

#include "system/threads/critical_section.h"
#include "system/threads/event.h"
#include "toolkit/action.h"

// Guards all that workers share with the GUI thread: every queue, the set of live elements, and the links from an
// element up to its window. No handler runs under it.
cCriticalSection* ActionQueueLock();

void QueueAppendLocked(sActionQueue& queue, std::unique_ptr<cChildAction> action);
// Deletes what the destination held.
void QueueTakeAllLocked(sActionQueue& queue, sActionQueue& destination);

// The waiting side of a sent action, on the sender's stack. However the wait ends, the action no longer refers to the
// sender afterwards.
class cActionSender
{
public:
    cActionSender() = default;
    cActionSender(const cActionSender&) = delete;
    cActionSender& operator=(const cActionSender&) = delete;
    ~cActionSender();

    // Before the action is queued.
    bool Watch(cSentChildAction& action);
    bool Wait() { return m_done.Wait(); }

private:
    friend class cSentChildAction;

    sEvent m_done;
    cSentChildAction* m_action = nullptr; // under the queue lock
};

/*
 * Plays changes of a progress bar as small timed steps. Callers on any thread leave one command
 * under the lock and set m_wake; Run takes it with TakeOrder and plays it as a fade or a move,
 * posting each step to the target. A newer command replaces a waiting one and cuts short the
 * animation in progress, which then jumps to its end. SetRange must come before the values, since
 * they are clamped to the range.
 */
#include "controls/progress/progress_animation.h"

#include "controls/progress/progress_bar.h"

namespace {

// A stop request is seen after each slice.
constexpr unsigned kSliceMs = 5;
constexpr int kSlicesPerFrame = 6;
constexpr int kSlicesBeforeHiding = 40;
constexpr unsigned kHandOverPollMs = 10;
constexpr int kFramesPerMove = 10;
constexpr int kHiddenLevel = 10;

} // namespace

cProgressViewUpdateJob::cProgressViewUpdateJob()
{
    m_wake.Init(0, false, false);
}

cProgressViewUpdateJob::~cProgressViewUpdateJob()
{
    // The thread uses the members and overrides of this class, so it must end before they go.
    StopAndJoin();
}

void cProgressViewUpdateJob::SetRange(int range, int shownValue)
{
    const cSafeCriticalSectionAccess access(&m_lock);
    m_range = range;
    m_shown = shownValue;
}

bool cProgressViewUpdateJob::IsActive() const
{
    const cSafeCriticalSectionAccess access(&m_lock);
    return m_active;
}

int cProgressViewUpdateJob::GetShownValue() const
{
    const cSafeCriticalSectionAccess access(&m_lock);
    return m_shown;
}

cProgressViewUpdateJob::eCommand cProgressViewUpdateJob::GetCommand() const
{
    const cSafeCriticalSectionAccess access(&m_lock);
    return m_command;
}

void cProgressViewUpdateJob::Begin()
{
    {
        const cSafeCriticalSectionAccess access(&m_lock);
        // Only the call that finds the bar idle shows it and resets it to 0.
        if (std::exchange(m_active, true))
            return;
        m_shown = 0;
        Command(eCommand::Show);
    }
    PostValue(0);
}

void cProgressViewUpdateJob::SetValue(int value, bool noWait)
{
    Begin();
    const auto isFadePending = [&] {
        const eCommand command = GetCommand();
        return command == eCommand::Show || command == eCommand::Hide;
    };
    // Lets Run take a waiting fade before Move overwrites it. Without a running job nobody would
    // take it, so the wait ends.
    while (!noWait && isFadePending() && IsRunning() && !IsStopRequested())
        SleepMs(kHandOverPollMs);

    const cSafeCriticalSectionAccess access(&m_lock);
    m_requested = std::clamp(value, 0, m_range);
    Command(eCommand::Move);
}

void cProgressViewUpdateJob::End(bool immediately)
{
    if (!IsActive())
        return;
    if (!immediately) {
        // INT32_MAX is clamped to the range, so the bar fills up. Sleep then blocks the caller for
        // 40 slices of 5 ms, and a stop request in that time skips the hiding.
        SetValue(INT32_MAX, false);
        if (!Sleep(kSlicesBeforeHiding))
            return;
    }
    const cSafeCriticalSectionAccess access(&m_lock);
    m_active = false;
    Command(eCommand::Hide);
}

// Under the lock.
void cProgressViewUpdateJob::Command(eCommand command)
{
    m_command = command;
    m_wake.Set();
}

cProgressViewUpdateJob::sOrder cProgressViewUpdateJob::TakeOrder()
{
    const cSafeCriticalSectionAccess access(&m_lock);
    return {std::exchange(m_command, eCommand::None), m_shown, m_requested};
}

int cProgressViewUpdateJob::Run()
{
    m_level = kHiddenLevel;
    // The frame's wait lets a burst of commands settle.
    while (Sleep(kSlicesPerFrame)) {
        const sOrder order = TakeOrder();
        if (order.command == eCommand::Show)
            FadeTo(0);
        else if (order.command == eCommand::Hide)
            FadeTo(kHiddenLevel);
        else if (order.command == eCommand::Move)
            Move(order.shown, order.requested);
        else
            m_wake.Wait();
    }
    return 0;
}

bool cProgressViewUpdateJob::Sleep(int slices) const
{
    for (; slices > 0 && !IsStopRequested(); --slices)
        SleepMs(kSliceMs);
    return !IsStopRequested();
}

bool cProgressViewUpdateJob::WaitForNextFrame() const
{
    return Sleep(kSlicesPerFrame) && GetCommand() == eCommand::None;
}

void cProgressViewUpdateJob::FadeTo(int level)
{
    if (m_level == level)
        return;
    // From 10 to 0 this posts 10 down to 1; the last level is posted below even after an
    // interruption.
    for (int next = m_level; next != level; next += next < level ? 1 : -1) {
        PostLevel(next);
        if (!WaitForNextFrame())
            break;
    }
    PostLevel(level);
}

void cProgressViewUpdateJob::Move(int shown, int requested)
{
    // A move may have replaced or interrupted the fade that shows the bar.
    if (m_level != 0)
        PostLevel(0);
    if (requested == shown)
        return;
    // A move downwards starts over.
    const int start = shown > requested ? 0 : shown;
    // From 20 to 50 the step is 3, with frames at 20, 23 and so on to 47, then 50. From 50 to 20
    // it runs from 0 in steps of 2.
    const double step = static_cast<double>(requested - start) / kFramesPerMove;
    for (int frame = 0; frame < kFramesPerMove && start != requested; ++frame) {
        PostValue(static_cast<int>(start + frame * step));
        if (!WaitForNextFrame())
            break;
    }
    PostValue(requested);
    const cSafeCriticalSectionAccess access(&m_lock);
    m_shown = requested;
}

void cProgressViewUpdateJob::PostValue(int value)
{
    if (cChildElement* const target = m_target)
        target->PostAction(std::make_unique<cProgressChild::cSetProgressRequestAction>(value));
}

void cProgressViewUpdateJob::PostLevel(int level)
{
    m_level = level;
    const double opacity = static_cast<double>(level) / kHiddenLevel;
    if (cChildElement* const target = m_target)
        target->PostAction(std::make_unique<cProgressChild::cSetOpacityRequestAction>(opacity));
}

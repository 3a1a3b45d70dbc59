#pragma once

#include <sys/types.h>

// The end of a process that a test waits for: the other end of a sign, or a tool that the test started. The kernel is
// asked first, by a pidfd and by waitid; where the system refuses such a call, as a kernel that lacks it does with
// ENOSYS or a container's filter with EPERM, the process's entry in /proc answers, whose start, in clock ticks after
// the machine's, tells it from one that got its id later. A refusal never reads as an end. Any thread may use these.
class cProcessEnd
{
public:
    explicit cProcessEnd(pid_t process);
    ~cProcessEnd();
    cProcessEnd(const cProcessEnd&) = delete;
    cProcessEnd& operator=(const cProcessEnd&) = delete;

    // Whether it has ended: a zombie that its parent has not reaped yet has.
    bool HasEnded() const;

    enum class eWoken { Ready, Ended, TimeIsOver };
    // Waits up to `milliseconds`, or for good where it is negative, for the descriptor to be ready to read, where it
    // is not -1, and for the process's end: gives which came first.
    eWoken AwaitReadyOrEnd(int descriptor, int milliseconds) const;

private:
    eWoken LookInTurns(int descriptor, int milliseconds) const;

    pid_t m_process;
    int m_pidfd = -1;
    // Where it had ended by the time it was looked for.
    bool m_ended = false;
    // Where there is no pidfd.
    long long m_start = -1;
};

// Of a child of this process, which each leaves unreaped, so that its id stays its own: whether it has ended; a wait
// for its end, which gives whether it is still there to be reaped then; and a wait for it to stop or end, which gives
// whether it stopped.
bool ChildHasEnded(pid_t child);
bool AwaitChildEnd(pid_t child);
bool AwaitChildStopOrEnd(pid_t child);

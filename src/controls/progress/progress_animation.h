#pragma once

#include "system/threads/job.h"

class cChildElement;

// Moves a progress bar to its new value, and fades it in and out, by posting actions to it. Any thread may use it.
class cProgressViewUpdateJob : public cJob
{
public:
    enum class eCommand { None, Show, Hide, Move };

    cProgressViewUpdateJob();
    ~cProgressViewUpdateJob() override;

    void SetTarget(cChildElement* target) { m_target = target; }
    void SetRange(int range, int shownValue);

    void Begin();
    // The value is kept within the range, and replaces one that still waits for its turn.
    void SetValue(int value, bool noWait);
    void End(bool immediately);

    bool IsActive() const;
    int GetShownValue() const;
    eCommand GetCommand() const;

private:
    struct sOrder {
        eCommand command;
        int shown;
        int requested;
    };

    int Run() override;
    void OnStopRequest() override { m_wake.Set(); }

    void Command(eCommand command);
    sOrder TakeOrder();
    // False when a stop was requested.
    bool Sleep(int slices) const;
    // False when the animation must jump to its end.
    bool WaitForNextFrame() const;
    void FadeTo(int level);
    void Move(int shown, int requested);
    void PostValue(int value);
    void PostLevel(int level);

    std::atomic<cChildElement*> m_target = nullptr;
    sEvent m_wake;
    int m_level = 0; // the opacity in tenths; for the job's thread

    mutable cCriticalSection m_lock; // over all below
    eCommand m_command = eCommand::None;
    int m_range = 0;
    int m_shown = 0;
    int m_requested = 0;
    bool m_active = false;
};

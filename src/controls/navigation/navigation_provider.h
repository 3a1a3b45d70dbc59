#pragma once

#include "system/threads/job.h"

class cNavigationChild;

// Enters the paths of a navigation bar on a thread of its own, and tells the bar when it has. It is destroyed before
// its bar.
class cNavigationProvider : public cJob
{
public:
    // On the GUI thread. `selectName`, which may be null, is the entry to select once the path is entered. False for a
    // null path, and while the last one is still being entered.
    virtual bool Navigate(cNavigationChild* bar, const char* path, const char* selectName);
    virtual bool CanNavigate(const char* path) = 0;

protected:
    // Both on the job's thread; the second after the bar was told.
    virtual int DoNavigate(const char* path, const char* selectName) = 0;
    virtual void OnNavigated(int /*result*/) {}

private:
    int Run() override { return DoNavigate(m_path.text, m_selectName.text); }
    void OnFinish(int result) override;

    cNavigationChild* m_bar = nullptr;
    _guardchar<char> m_path;
    _guardchar<char> m_selectName;
};

#include "controls/navigation/navigation_provider.h"

#include "controls/navigation/navigation_bar.h"

bool cNavigationProvider::Navigate(cNavigationChild* bar, const char* path, const char* selectName)
{
    if (!path || IsRunning())
        return false;
    m_bar = bar;
    m_path = path;
    m_selectName = selectName;
    return Start();
}

void cNavigationProvider::OnFinish(int result)
{
    if (m_bar)
        m_bar->PostRequest(std::make_unique<cNavigationChild::cNaviDoneAction>(result));
    OnNavigated(result);
}

#include "app/core/uninstall/uninstaller_process.h"

#include "app/core/app_settings.h"
#include "system/process/con_process.h"
#include "system/threads/job.h"

namespace {

constexpr unsigned kPollMs = 100;

template <typename Command>
int RunToEnd(const Command& command)
{
    cConProcess process;
    if (!process.Start(command))
        return kUninstallerNotStarted;
    while (process.Poll())
        SleepMs(kPollMs);
    return process.GetStatus();
}

} // namespace

int RunUninstallCommand(const char* commandLine)
{
    return RunToEnd(commandLine);
}

int RunManagerUninstall(const char* codename)
{
    _guardchar<char> manager;
    if (!AppSettings() || !AppSettings()->GetString(kManagerPathKey, manager))
        return kUninstallerNotStarted;
    const char* const words[] = {manager.Text(), "uninstall", codename, kKeepManagerWord};
    return RunToEnd(std::span(words));
}

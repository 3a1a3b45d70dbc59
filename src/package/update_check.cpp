#include "package/update_check.h"

#include "base/text/date_time.h"
#include "package/manager_program.h"
#include "system/files/file_system.h"
#include "system/process/command_line.h"
#include "system/settings/application_config.h"
#include "system/threads/job.h"
#include "xwin/application.h"

namespace {

class cStartCheckUpdatesJob : public cJob
{
public:
    ~cStartCheckUpdatesJob() override { StopAndJoin(); }

    bool StartFor(const char* codename, bool quiet)
    {
        m_codename = codename;
        m_quiet = quiet;
        return Start();
    }

private:
    int Run() override
    {
        RunProgram({kManagerProgramPath, "update", m_codename.text, m_quiet ? "quite" : "normal"}, true);
        return 0;
    }

    _guardchar<char> m_codename;
    bool m_quiet = false;
};

// Other programs store and compare this code too.
uint32_t TodaysDateCode()
{
    sDateTime today;
    NowLocalDateTime(today);
    return (today.year * 12 + today.month) * 31 + today.day;
}

} // namespace

bool StartUpdateCheck(const char* codename, bool quiet)
{
    static cStartCheckUpdatesJob job;
    if (!codename || !*codename || job.IsRunning() || GetPathType(kManagerProgramPath) != ePathType::File)
        return false;

    const cWIApplication* const application = cWIApplication::GetApp();
    cApplicationConfig* const config = application ? application->GetConfig() : nullptr;
    const std::string key = std::string("updates/") + codename;
    const uint32_t today = TodaysDateCode();
    if (config && config->GetU32(key.c_str()) == today)
        return true;

    if (!job.StartFor(codename, quiet))
        return false;
    if (config) {
        config->SetU32(key.c_str(), today);
        config->SaveAll();
    }
    return true;
}

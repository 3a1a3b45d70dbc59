/*
 * Tests the update check from inside a bare application, with a shell script as the manager
 * program. The script writes its arguments to a named pipe and blocks until the test reads them,
 * so the test decides when the manager ends.
 */
#include "package/manager_program.h"
#include "package/update_check.h"
#include "support/files.h"
#include "support/tools.h"
#include "system/settings/application_config.h"
#include "system/threads/job.h"
#include "x11/framework.h"

#include <gtest/gtest.h>

namespace {

// Retries for about 30 seconds (3000 waits of 10 ms), because a call is refused until the last
// manager has ended.
bool StartOnceIdle(const char* codename, bool quiet)
{
    for (int attempt = 0; attempt < 3000; ++attempt, SleepMs(10))
        if (StartUpdateCheck(codename, quiet))
            return true;
    return false;
}

// Does its work in Init, which has the settings but needs no display.
struct cCheckingApp : cWIApplication {
    bool Init(int, char**, int&) override
    {
        EXPECT_FALSE(StartUpdateCheck("a \"b", true)) << "without a manager";

        // The stand-in runs until the test has read its arguments from the pipe.
        const cTempFolder folder;
        const std::string pipe = folder / "pipe";
        WriteWholeFile(kManagerProgramPath, "#!/bin/sh\nprintf '<%s>' \"$@\" >" + pipe + "\n");
        RunTool("mkfifo " + pipe + " && chmod +x " + kManagerProgramPath);

        EXPECT_TRUE(StartUpdateCheck("a \"b", true));
        EXPECT_FALSE(StartUpdateCheck("other", false)) << "while the manager runs";
        EXPECT_EQ(RunTool("timeout 30 cat " + pipe), "<update><a \"b><quite>");
        // Month and day go in without a leading zero, as the shell would take 08 for a bad octal
        // number. 2 January 2024 gives (2024 * 12 + 1) * 31 + 2 = 752961.
        EXPECT_EQ(std::to_string(GetConfig()->GetU32("updates/a \"b")) + "\n",
                  RunTool("echo $(($(date '+(%Y * 12 + %-m) * 31 + %-d')))"));

        // Succeeds without starting anything, as this package was checked today: a running script
        // would make the next call fail.
        EXPECT_TRUE(StartOnceIdle("a \"b", true));
        EXPECT_TRUE(StartUpdateCheck("other", false));
        EXPECT_EQ(RunTool("timeout 30 cat " + pipe), "<update><other><normal>");
        return false;
    }
};

TEST(UpdateCheck, StartsTheManagerOnceADayForEachPackage)
{
    ASSERT_TRUE(std::getenv("PKGDECK_TEST_SANDBOX"));
    RunTool(std::string("rm -f ") + kManagerProgramPath);
    char name[] = "test";
    char* argv[] = {name, nullptr};
    RunApplication(std::make_unique<cCheckingApp>(), nullptr, 1, argv, nullptr, "test");
    EXPECT_EQ(RunTool("ls ~/.test"), "updates\n");
}

} // namespace

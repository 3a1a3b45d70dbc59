/*
 * Runs an application through RunApplication with settings that fail to open and compares the
 * steps it went through. Application and settings write into one string owned by RunWith, which
 * outlives both, and the exit code is added at the end.
 */
#include "x11/framework.h"

#include "lang/library.h"
#include "system/settings/application_config.h"
#include "system/settings/full_config.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Settings that never open.
struct cBrokenConfig : cWIAppFullConfig {
    explicit cBrokenConfig(std::string& steps) : steps(steps) {}
    bool Open(const char*) override { return steps += "open ", false; }
    bool SetFileName(const char*) override { return steps += "prepare ", false; }

    std::string& steps;
};

struct cNotingApp : cWIApplication {
    explicit cNotingApp(std::string& steps) : steps(steps) {}
    // By now GetApp() must no longer give the application that is being destroyed.
    ~cNotingApp() override { steps += GetApp() ? "still running" : "end"; }

    bool Init(int argc, char**, int& exitCode) override
    {
        steps += std::string("init[") + GetApp()->GetProgramFolder() + "] ";
        // Added rather than assigned, so the starting value shows: an end code of 3 means it was
        // 1.
        exitCode += 2;
        return argc == 1;
    }
    int Run() override { return steps += UIStringSet().FindSection("wisp::edit") ? "run " : "no texts ", 7; }
    void Done() override { steps += "done "; }

    std::string& steps;
};

std::string RunWith(std::string argv0, int argc)
{
    std::string steps;
    // The name stands twice, so that an argc of 1 and of 2 both match the array.
    char* argv[] = {argv0.data(), argv0.data(), nullptr};
    const int exitCode = RunApplication(std::make_unique<cNotingApp>(steps), nullptr, argc, argv,
                                        std::make_unique<cBrokenConfig>(steps), "test");
    return steps + " " + std::to_string(exitCode);
}

TEST(Framework, TakesTheApplicationThroughItsSteps)
{
    EXPECT_EQ(RunWith("tool", 2), "open prepare open init[./] end 3");
    EXPECT_EQ(RunWith("/tool", 2), "open prepare open init[] end 3");

    const char* const shown = std::getenv("DISPLAY");
    ASSERT_TRUE(shown) << "this test needs a display";
    // Copied, because the pointer from getenv may not survive unsetenv.
    const std::string display = shown;
    unsetenv("DISPLAY");
    // Init succeeds here, but without a display neither Run nor Done follows, and the code is 1,
    // not Init's 3.
    EXPECT_EQ(RunWith("dir/", 1), "open prepare open init[dir] end 1");
    setenv("DISPLAY", display.c_str(), 1);
    EXPECT_EQ(RunWith("/opt/bin/tool", 1), "open prepare open init[/opt/bin] run done end 7");
}

} // namespace

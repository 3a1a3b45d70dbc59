// An interrupt of a test, as a terminal sends it to its foreground process group, ends the test and the tool that it
// runs, even a tool that would hang in its own handler, and leaves none of the test's temporary folders.
#include "support/files.h"
#include "support/tools.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <poll.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kSeconds = 10;

// Whether the child has ended within kSeconds, and its status. A child still running then is killed.
bool EndsInTime(pid_t child, int& status)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(kSeconds);
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(child, &status, WNOHANG) == child)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(-child, SIGKILL);
    waitpid(child, &status, 0);
    return false;
}

// Whether every process that holds the pipe's writing end, the tool and what it started, has ended within kSeconds.
bool AllEndInTime(int reading)
{
    pollfd wait = {reading, POLLIN, 0};
    char byte;
    while (poll(&wait, 1, kSeconds * 1000) == 1)
        if (read(reading, &byte, 1) == 0)
            return true;
    return false;
}

} // namespace

TEST(RunTool, AnInterruptEndsTheTestItsToolThatHangsInItsHandlerAndItsFolders)
{
    const cTempFolder folder;
    const std::string started = folder / "started";
    ASSERT_EQ(mkfifo(started.c_str(), 0600), 0);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // The tool, and the child that it starts, hold the pipe open. An interrupt would keep the tool waiting for good.
    const std::string tool =
        "trap 'sleep 1000' INT; sleep 1000 & echo $$ $(readlink /proc/self/fd/0) >" + ShellQuote(started) + "; wait";

    const pid_t test = fork();
    if (test == 0) {
        setpgid(0, 0);
        close(ends[0]);
        try {
            RunTool(tool);
        } catch (...) {
        }
        _exit(0);
    }
    ASSERT_GT(test, 0);
    setpgid(test, test);
    close(ends[1]);
    // Once it has started its child, the tool says its shell, and the file that RunTool gave it to read, in a folder
    // of the test's.
    std::istringstream said(ReadWholeFile(started));
    pid_t shell = 0;
    std::string input;
    said >> shell >> input;

    kill(-test, SIGINT);
    int status = 0;
    EXPECT_TRUE(EndsInTime(test, status));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
    EXPECT_TRUE(AllEndInTime(ends[0]));
    close(ends[0]);
    const std::filesystem::path left = std::filesystem::path(input).parent_path();
    EXPECT_FALSE(std::filesystem::exists(left)) << left;
    // What the test left, where it failed: its tool's own group, or the test's, and the folder.
    kill(-shell, SIGKILL);
    std::error_code ignored;
    std::filesystem::remove_all(left, ignored);
}

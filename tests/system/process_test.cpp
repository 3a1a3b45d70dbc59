/*
 * Runs real child processes and checks how command lines are split, how results and output come
 * back, and what is left behind afterwards. The desktop tests replace PATH with a folder of small
 * scripts that log their arguments, so the log shows which program was chosen. The last test races
 * a cleanup thread against the making of locked folders.
 */
#include "support/files.h"
#include "support/process_end.h"
#include "support/tools.h"
#include "system/files/file_system.h"
#include "system/process/command_line.h"
#include "system/process/con_process.h"
#include "system/process/desktop_open.h"
#include "system/process/folder_keeper.h"
#include "system/threads/job.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace {

int StatusAtEnd(cConProcess& process)
{
    while (process.Poll())
        SleepMs(1);
    return process.GetStatus();
}

// Collects what has arrived so far without waiting for more, so an empty result doesn't mean that
// the child has ended.
std::string OutputOf(cConProcess& process)
{
    std::string output;
    for (_typebuf<unsigned char> piece; process.ReadOutput(piece);)
        output += StringOf(piece.Span());
    return output;
}

// PATH holds only `which` and the installed programs, which log how they were called.
struct Desktop : testing::Test {
    cTempFolder folder;
    std::string previousPath = getenv("PATH");

    Desktop()
    {
        // The link has to be made before PATH changes, since the shell finds its tools through the
        // old one.
        RunTool("ln -s \"$(command -v which)\" " + ShellQuote(folder / "which"));
        setenv("PATH", folder.Path().c_str(), 1);
        UseSession("none");
        TakeLog();
    }
    ~Desktop() override { setenv("PATH", previousPath.c_str(), 1); }

    void UseSession(const char* name)
    {
        setenv("DESKTOP_SESSION", name, 1);
        DetectDesktopKind();
    }
    void Install(const std::string& name)
    {
        // PATH is a single folder here, so the log lands in it. The shell's printf repeats its
        // format for each argument, so a call of app with --flag logs [app][--flag].
        WriteWholeFile(folder / name, "#!/bin/sh\nprintf '[%s]' " + name + " \"$@\" >> \"$PATH/log\"\n");
        chmod((folder / name).c_str(), 0755);
    }
    std::string TakeLog()
    {
        // Creating the log first gives an empty string when no program ran, and removing it
        // afterwards keeps each check to the calls since the last one.
        close(open((folder / "log").c_str(), O_CREAT, 0600));
        const std::string log = ReadWholeFile(folder / "log");
        unlink((folder / "log").c_str());
        return log;
    }
};

} // namespace

TEST(CommandLine, SplitsAtBlanksAndQuotes)
{
    // A closing quote ends a word even without a blank, so "a"b gives two. A quote inside a word
    // and a backslash are ordinary characters, and an open quote runs to the end. The $ stands for
    // a null pointer after the last word.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {" \t ", ""},
        {"  a\tb\r\n", "[a][b]$"},
        {"\"/opt/a b/run\" x", "[/opt/a b/run][x]$"},
        {"\"a\"b \"\" c\"d e\\ \"open end", "[a][b][][c\"d][e\\][open end]$"},
    };
    for (const auto& [line, expected] : cases) {
        _guardchar<char> copy;
        _typebuf<const char*> words;
        ASSERT_TRUE(SplitCommandLine(line, copy, words, true));
        std::string found;
        for (const char* word : words)
            found += word ? "[" + std::string(word) + "]" : "$";
        EXPECT_EQ(found, expected);
    }
}

TEST(CommandLine, NoFailureLooksLikeSuccess)
{
    const std::pair<const char*, int> cases[] = {
        {"true", 0},
        {"sh -c \"exit 3\"", 3},
        {"sh -c \"kill -KILL $$\"", kRunSignalBase + SIGKILL},
        {"/no/such/program", kRunNotExecutable},
        {" ", kRunFailed},
        {nullptr, kRunFailed},
    };
    for (const auto& [line, result] : cases)
        EXPECT_EQ(RunCommand(line, true), result) << line;
    EXPECT_FALSE(StartExecutable("/no/such/program"));
    EXPECT_TRUE(StartExecutable("/bin/true"));

    // With SIGCHLD ignored, waiting fails.
    signal(SIGCHLD, SIG_IGN);
    cConProcess process;
    // The system then discards the child's status, so even a successful command must not be
    // reported as 0.
    EXPECT_TRUE(process.Start("true"));
    EXPECT_NE(StatusAtEnd(process), 0);
    EXPECT_EQ(RunCommand("true", true), kRunFailed);
    signal(SIGCHLD, SIG_DFL);
}

TEST(ChildProcess, InheritsNeitherIgnoredSignalsNorDescriptors)
{
    const auto previous = signal(SIGHUP, SIG_IGN);
    EXPECT_EQ(RunCommand("sh -c \"kill -HUP $$\"", true), kRunSignalBase + SIGHUP);
    signal(SIGHUP, previous);

    // F_DUPFD picks a free number from 50 up and leaves close-on-exec off, so a plain exec would
    // pass it on. The access check proves that the path is right before the child is expected not
    // to find it.
    const cSafeFD inheritable(fcntl(STDERR_FILENO, F_DUPFD, 50));
    const std::string path = "/proc/self/fd/" + std::to_string(inheritable.Get());
    ASSERT_EQ(access(path.c_str(), F_OK), 0);
    EXPECT_EQ(RunProgram({"test", "-e", path.c_str()}, true), 1);
}

TEST(ChildProcess, ForgottenChildrenAreReapedLater)
{
    cConProcess process;
    ASSERT_TRUE(process.Start("sh -c \"trap '' TERM; echo $$; read line\""));
    std::string id;
    while ((id = OutputOf(process)).empty())
        SleepMs(1);
    process.Close();
    ASSERT_TRUE(AwaitChildEnd(std::stoi(id)));
    EXPECT_TRUE(RunCommandLine("true"));
    // An ended child that nobody has waited for still answers signal 0, so the -1 shows that
    // starting another command collected it.
    EXPECT_EQ(kill(std::stoi(id), 0), -1);
}

TEST(ConProcess, CarriesInputOutputAndStatus)
{
    cConProcess process;
    ASSERT_TRUE(process.Start("sh -c \"read x; echo $x; echo $0 >&2; exit 4\" \"a b\""));
    EXPECT_EQ(OutputOf(process), "");
    EXPECT_TRUE(process.WriteInput("in\n", 3));
    EXPECT_EQ(StatusAtEnd(process), W_EXITCODE(4, 0));
    EXPECT_EQ(OutputOf(process), "in\na b\n");
    EXPECT_TRUE(process.Terminate() && !process.Interrupt());

    ASSERT_TRUE(process.Start("cat") && process.Interrupt());
    EXPECT_EQ(StatusAtEnd(process), W_EXITCODE(0, SIGINT));
    // Start succeeds even for a missing program; the failure shows only in the status.
    ASSERT_TRUE(process.Start("/no/such/program"));
    EXPECT_NE(StatusAtEnd(process), 0);
}

TEST(ConProcess, PollingAloneLetsATalkativeChildFinish)
{
    cConProcess process;
    ASSERT_TRUE(process.Start("seq 500000"));
    // The numbers take 3,388,895 bytes, far more than a pipe holds, so Poll has to empty it or the
    // child would block forever. Only the last 1 MiB is kept.
    EXPECT_EQ(StatusAtEnd(process), 0);
    const std::string output = OutputOf(process);
    EXPECT_EQ(output.size(), 1u << 20);
    EXPECT_TRUE(output.ends_with("\n500000\n"));
}

TEST_F(Desktop, ChoosesTheOpenerByTheSession)
{
    const struct {
        const char *added, *session, *log;
    } cases[] = {
        {"unrelated", "kde", ""},
        {"kfmclient", "gnome", "[kfmclient][exec][http://x]"},
        {"gnome-open", "kde", "[kfmclient][exec][http://x]"},
        {"xdg-open", "kde", "[xdg-open][http://x]"},
        {"open", "kde-plasma", "[gnome-open][http://x]"},
    };
    // Installed programs add up from row to row, so an opener from an earlier row is still there
    // to be chosen later.
    for (const auto& c : cases) {
        Install(c.added);
        UseSession(c.session);
        EXPECT_TRUE(OpenWithDesktop("http://x"));
        EXPECT_EQ(TakeLog(), c.log);
    }
}

TEST_F(Desktop, RunsCommandsButNeverLinks)
{
    Install("xdg-open");
    Install("app");
    const std::string app = folder / "app", document = folder / "app x";
    WriteWholeFile(document, "");

    // The document's name also reads as the command app with the argument x, but an existing file
    // of that name wins.
    EXPECT_TRUE(OpenWithDesktop("\"app\" --flag") && OpenWithDesktop(document.c_str()));
    EXPECT_EQ(TakeLog(), "[app][--flag][xdg-open][" + document + "]");
    EXPECT_TRUE(OpenLinkWithDesktop("app --flag") && OpenLinkWithDesktop(app.c_str()));
    EXPECT_EQ(TakeLog(), "[xdg-open][app --flag][xdg-open][" + app + "]");
    // An unclosed quote and an empty text are refused, and so is a link that the opener would read
    // as an option.
    EXPECT_FALSE(OpenWithDesktop("\"app x") || OpenWithDesktop("") || OpenLinkWithDesktop("--help"));
    EXPECT_TRUE(OpenWithDesktop("/bin/true"));
    EXPECT_EQ(TakeLog(), "");
}

// A cleanup that runs while another update makes its folder never takes that folder, locked or not yet; a folder that
// no keeper holds goes at once when it is a kept one, and otherwise only once it is old.
TEST(FolderKeeper, ACleanupTakesNoFolderThatMayBeInUse)
{
    const cTempFolder parent;
    std::atomic<bool> done = false;
    std::thread cleaner([&] {
        while (!done)
            RemoveUnkeptFolders(parent.Path().c_str(), "p-");
    });
    int lost = 0;
    for (int round = 0; round < 2000; ++round) {
        std::string folder;
        cSafeFD lock;
        ASSERT_TRUE(MakeKeptFolder(parent.Path().c_str(), "p-", folder, lock));
        // The lock is still held here, so a missing folder means that the cleanup took it between
        // its making and this check.
        lost += GetPathType(folder.c_str()) != ePathType::Directory;
        DeleteTree(folder.c_str(), false);
    }
    done = true;
    cleaner.join();
    EXPECT_EQ(lost, 0);

    // None of these three has a keeper. All are new, but the last is dated back to 60 seconds past
    // the age limit, so only the middle one may stay.
    const std::string kept = parent / "p-kept-left", young = parent / "p-left", old = parent / "p-old";
    for (const std::string& folder : {kept, young, old})
        ASSERT_TRUE(MakeDirectory(folder.c_str()));
    const time_t then = time(nullptr) - kAgeOfForgottenFolders - 60;
    const timespec longAgo[2] = {{then, 0}, {then, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, old.c_str(), longAgo, 0), 0);
    RemoveUnkeptFolders(parent.Path().c_str(), "p-");
    EXPECT_EQ(GetPathType(kept.c_str()), ePathType::None);
    EXPECT_EQ(GetPathType(young.c_str()), ePathType::Directory);
    EXPECT_EQ(GetPathType(old.c_str()), ePathType::None);
}

// An interrupt of a test, as a terminal sends it to its foreground process group, ends the test and the tool that it
// runs, even a tool that would hang in its own handler, and leaves none of the test's temporary folders, nor the files
// that a tool keeps in its own.
#include "support/ending.h"
#include "support/files.h"
#include "support/process_end.h"
#include "support/tools.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Each wait ends on its event. The bound ends only one that hangs, and so is far above what the slowest disk takes.
constexpr int kSeconds = 60;

// Makes fifos at the paths, through which a test and its child wait for each other. Gives whether all were made.
bool MadeFifos(std::initializer_list<std::string> paths)
{
    for (const std::string& path : paths)
        if (mkfifo(path.c_str(), 0600) != 0)
            return false;
    return true;
}

// A wait for a sign that another process gives through a fifo also waits for the end of the process that is to give or
// take it, and fails at once, naming the sign, where that process ends first: a wait on the fifo alone would wait for
// good. Where the sign has not come within kSeconds, it fails too.
class cSignWait
{
public:
    cSignWait(const std::string& fifo, pid_t other)
        : m_fifo(fifo), m_end(other), m_deadline(std::chrono::steady_clock::now() + std::chrono::seconds(kSeconds))
    {}
    cSignWait(const cSignWait&) = delete;
    cSignWait& operator=(const cSignWait&) = delete;

    // All that the other writes, once the last writer has closed the fifo. What came before the other ended counts,
    // from a process that it started and that still holds the fifo open.
    std::string Read()
    {
        const int fifo = open(m_fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fifo < 0)
            throw std::runtime_error("can't open " + m_fifo);
        std::string text;
        for (;;) {
            const eOutcome outcome = Await(fifo);
            if (outcome == eOutcome::Again)
                continue;
            // A fifo that no writer has opened yet reads as closed too.
            const bool closed = ReadWhatIsThere(fifo, text);
            if (outcome == eOutcome::Ready && closed)
                break;
            if (outcome != eOutcome::Ready && !text.empty())
                break;
            if (outcome != eOutcome::Ready) {
                close(fifo);
                Fail(outcome, "no sign through ");
            }
        }
        close(fifo);
        return text;
    }

    // Gives the sign once the other has opened the fifo to read it.
    void Write(std::string_view text)
    {
        int fifo;
        while ((fifo = open(m_fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0) {
            if (errno != ENXIO)
                throw std::runtime_error("can't open " + m_fifo);
            if (const eOutcome outcome = Await(-1, kRetryMilliseconds); outcome != eOutcome::Again)
                Fail(outcome, "no one took the sign through ");
        }
        fcntl(fifo, F_SETFL, 0);
        const bool written = write(fifo, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        close(fifo);
        if (!written)
            throw std::runtime_error("can't write " + m_fifo);
    }

private:
    enum class eOutcome { Ready, Again, Ended, TimeIsOver };
    static constexpr int kRetryMilliseconds = 20;

    // Waits for the fifo, where there is one, to be ready to read, for the other's end and for the time to be over,
    // and for `milliseconds` at most, where given.
    eOutcome Await(int fifo, int milliseconds = -1) const
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - std::chrono::steady_clock::now())
                .count();
        if (left <= 0)
            return eOutcome::TimeIsOver;
        const int wait =
            milliseconds < 0 ? static_cast<int>(left) : std::min<int>(milliseconds, static_cast<int>(left));
        switch (m_end.AwaitReadyOrEnd(fifo, wait)) {
        case cProcessEnd::eWoken::Ready:
            return eOutcome::Ready;
        case cProcessEnd::eWoken::Ended:
            return eOutcome::Ended;
        case cProcessEnd::eWoken::TimeIsOver:
            break;
        }
        return eOutcome::Again;
    }

    // Adds what the fifo holds now to the text, and gives whether the last writer has closed it.
    static bool ReadWhatIsThere(int fifo, std::string& text)
    {
        char chunk[4096];
        for (;;) {
            const ssize_t got = read(fifo, chunk, sizeof chunk);
            if (got == 0)
                return true;
            if (got < 0)
                return false;
            text.append(chunk, static_cast<size_t>(got));
        }
    }

    [[noreturn]] void Fail(eOutcome outcome, const char* what) const
    {
        const char* why =
            outcome == eOutcome::Ended ? ": the process at its other end has ended" : ": it did not come in time";
        throw std::runtime_error(what + m_fifo + why);
    }

    std::string m_fifo;
    cProcessEnd m_end;
    std::chrono::steady_clock::time_point m_deadline;
};

std::string SignFrom(const std::string& fifo, pid_t sender)
{
    return cSignWait(fifo, sender).Read();
}

void SignTo(const std::string& fifo, std::string_view text, pid_t reader)
{
    cSignWait(fifo, reader).Write(text);
}

// Whether the child has ended within kSeconds, and its status. A child still running then is killed.
bool EndsInTime(pid_t child, int& status)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(kSeconds);
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(child, &status, WNOHANG) == child)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A child that leads no group of its own is killed by its id.
    kill(-child, SIGKILL);
    kill(child, SIGKILL);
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

// Whether nothing is at the path within kSeconds: a test's folders go once it has ended.
bool GoesInTime(const std::filesystem::path& path)
{
    for (int tries = 0; tries < kSeconds * 50; ++tries) {
        if (!std::filesystem::exists(path))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Whether the folder holds nothing within kSeconds.
bool EmptiesInTime(const std::filesystem::path& folder)
{
    for (int tries = 0; tries < kSeconds * 50; ++tries) {
        if (std::filesystem::is_empty(folder))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// A test in a process group of its own, as under a terminal, that runs the tool and then ends. It closes the file
// `notInTheTest`, where there is one.
pid_t StartTestOfTool(const std::string& tool, int notInTheTest = -1)
{
    const pid_t test = fork();
    if (test == 0) {
        setpgid(0, 0);
        TakeEndingSignals();
        if (notInTheTest >= 0)
            close(notInTheTest);
        try {
            RunTool(tool);
        } catch (...) {
        }
        _exit(0);
    }
    if (test > 0)
        setpgid(test, test);
    return test;
}

} // namespace

// As an X server on a busy machine, which removes its socket a while after it is asked to end: killed before, it
// would leave the socket.
TEST(RunTool, AnInterruptGivesATestsToolTimeToRemoveWhatItLeavesOnceAskedToEnd)
{
    const cTempFolder folder;
    const std::string started = folder / "started", socket = folder / "socket";
    ASSERT_TRUE(MadeFifos({started}));
    const std::string tool = "trap \"sleep 2; rm -f " + ShellQuote(socket) + "; exit\" TERM; : >" + ShellQuote(socket) +
                             "; echo $$ >" + ShellQuote(started) + "; while :; do sleep 0.1; done";

    const pid_t test = StartTestOfTool(tool);
    ASSERT_GT(test, 0);
    const pid_t shell = std::stoi(SignFrom(started, test));
    ASSERT_TRUE(std::filesystem::exists(socket));

    kill(-test, SIGINT);
    int status = 0;
    EXPECT_TRUE(EndsInTime(test, status));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
    EXPECT_FALSE(std::filesystem::exists(socket));
    kill(-shell, SIGKILL);
}

TEST(RunTool, AnInterruptEndsTheTestItsToolThatHangsInItsHandlerAndItsFolders)
{
    const cTempFolder folder;
    const std::string started = folder / "started";
    ASSERT_TRUE(MadeFifos({started}));
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // The tool, and the child that it starts, hold the pipe open. An interrupt would keep the tool waiting for good.
    const std::string tool =
        "trap 'sleep 1000' INT; sleep 1000 & echo $$ $(readlink /proc/self/fd/0) >" + ShellQuote(started) + "; wait";

    const pid_t test = StartTestOfTool(tool, ends[0]);
    ASSERT_GT(test, 0);
    close(ends[1]);
    // Once it has started its child, the tool says its shell, and the file that RunTool gave it to read, in a folder
    // of the test's.
    std::istringstream said(SignFrom(started, test));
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
    EXPECT_TRUE(GoesInTime(left)) << left;
    // What the test left, where it failed: its tool's own group, or the test's, and the folder.
    kill(-shell, SIGKILL);
    std::error_code ignored;
    std::filesystem::remove_all(left, ignored);
}

// A KILL gives the test no moment to remove its folders, which go all the same.
TEST(RunTool, AKilledTestLeavesNoneOfItsFolders)
{
    const cTempFolder folder;
    const std::string started = folder / "started";
    ASSERT_TRUE(MadeFifos({started}));
    const std::string tool = "echo $$ $(readlink /proc/self/fd/0) >" + ShellQuote(started) + "; exec sleep 1000";

    const pid_t test = StartTestOfTool(tool);
    ASSERT_GT(test, 0);
    std::istringstream said(SignFrom(started, test));
    pid_t shell = 0;
    std::string input;
    said >> shell >> input;
    kill(test, SIGKILL);
    waitpid(test, nullptr, 0);
    const std::filesystem::path left = std::filesystem::path(input).parent_path();
    EXPECT_TRUE(GoesInTime(left)) << left;
    // No handler of the test's ended the tool.
    kill(-shell, SIGKILL);
    std::error_code ignored;
    std::filesystem::remove_all(left, ignored);
}

namespace {

// The files whose names have `part` that the processes of the group hold open.
std::vector<std::string> FilesOpenInGroup(pid_t group, std::string_view part)
{
    std::vector<std::string> found;
    std::error_code ignored;
    for (const auto& process : std::filesystem::directory_iterator("/proc", ignored)) {
        std::string words;
        try {
            words = ReadWholeFile(process.path() / "stat");
        } catch (const std::exception&) {
            continue;
        }
        // The group is the fifth field, the third after the name's closing parenthesis.
        std::istringstream after(words.substr(words.rfind(')') + 1));
        std::string state;
        pid_t parent = 0, itsGroup = 0;
        if (!(after >> state >> parent >> itsGroup) || itsGroup != group)
            continue;
        for (const auto& file : std::filesystem::directory_iterator(process.path() / "fd", ignored)) {
            const std::string target = std::filesystem::read_symlink(file.path(), ignored).string();
            if (target.find(part) != std::string::npos)
                found.push_back(target);
        }
    }
    return found;
}

} // namespace

// ImageMagick keeps the pixels of a picture larger than its memory limit in a file of its own, which it can't remove
// when it is killed. Here it holds one, and waits for its next picture, which never comes.
TEST(RunTool, AnInterruptLeavesNoneOfTheFilesThatAToolSpills)
{
    const cTempFolder folder;
    const std::string started = folder / "started", never = folder / "never";
    ASSERT_TRUE(MadeFifos({started, never}));
    const std::string tool =
        "echo $$ >" + ShellQuote(started) +
        "; exec convert -limit memory 1MiB -limit map 1MiB -size 1000x1000 xc:white pgm:" + ShellQuote(never) +
        " null:";

    const pid_t test = StartTestOfTool(tool);
    ASSERT_GT(test, 0);
    const pid_t shell = std::stoi(SignFrom(started, test));
    std::vector<std::string> spilled;
    for (int tries = 0; tries < 3000 && spilled.empty(); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        spilled = FilesOpenInGroup(shell, "/magick-");
    }
    ASSERT_FALSE(spilled.empty());

    kill(-test, SIGINT);
    int status = 0;
    EXPECT_TRUE(EndsInTime(test, status));
    // ImageMagick removes its file itself when asked to end. Where it takes longer than the test's handler gives it,
    // as on a busy disk, it is killed, and the file goes with the test's folder a moment after the test.
    for (const std::string& path : spilled) {
        EXPECT_TRUE(GoesInTime(path)) << path;
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    kill(-shell, SIGKILL);
}

namespace {

// The child, in a group of its own, makes a temporary folder of `folders` folders, says its path in the fifo `made`,
// and removes it once the fifo `watched` tells it to go on. Then it ends.
pid_t StartRemovalOfFolders(int folders, const std::string& made, const std::string& watched)
{
    const pid_t parent = getpid();
    const pid_t test = fork();
    if (test == 0) {
        setpgid(0, 0);
        TakeEndingSignals();
        // Where the test has gone, or gives no sign, the child ends too.
        try {
            const cTempFolder removed;
            for (int i = 0; i < folders; ++i)
                mkdir((removed / std::to_string(i)).c_str(), 0700);
            SignTo(made, removed.Path(), parent);
            SignFrom(watched, parent);
        } catch (const std::exception&) {
            _exit(1);
        }
        _exit(0);
    }
    if (test > 0)
        setpgid(test, test);
    return test;
}

// Lets the child remove the folder, and stops it after the first of its folders has gone. Gives whether it was stopped
// in the middle of the removal, before the last had gone. The child is left stopped, or ended and not yet waited for.
bool StoppedWhileRemoving(pid_t test, const std::string& removed, const std::string& watched)
{
    const int changes = inotify_init1(IN_CLOEXEC);
    const bool watching = changes >= 0 && inotify_add_watch(changes, removed.c_str(), IN_DELETE) >= 0;
    SignTo(watched, "go", test);
    pollfd wait = {changes, POLLIN, 0};
    const bool seen = watching && poll(&wait, 1, kSeconds * 1000) == 1;
    close(changes);
    kill(test, SIGSTOP);
    const bool stopped = AwaitChildStopOrEnd(test);
    // Each folder within counts as a link to it.
    struct stat left = {};
    const bool someLeft = stat(removed.c_str(), &left) == 0 && left.st_nlink > 2;
    return seen && stopped && someLeft;
}

} // namespace

// The test is interrupted in the middle of the removal of a temporary folder. A few hundred folders take long enough
// to remove for the child to be stopped in between; where it was not, on a fast disk, more are tried.
TEST(TempFolder, AnInterruptWhileItIsRemovedRemovesTheRest)
{
    const cTempFolder folder;
    const std::string made = folder / "made", watched = folder / "watched";
    ASSERT_TRUE(MadeFifos({made, watched}));

    bool stopped = false;
    for (int folders = 250; folders <= 16000 && !stopped; folders *= 4) {
        const pid_t test = StartRemovalOfFolders(folders, made, watched);
        ASSERT_GT(test, 0);
        const std::string removed = SignFrom(made, test);
        stopped = StoppedWhileRemoving(test, removed, watched);
        if (stopped)
            kill(-test, SIGINT);
        kill(test, SIGCONT);
        int ended = 0;
        EXPECT_TRUE(EndsInTime(test, ended));
        EXPECT_TRUE(!stopped || (WIFSIGNALED(ended) && WTERMSIG(ended) == SIGINT)) << ended;
        EXPECT_TRUE(GoesInTime(removed)) << folders << " folders in " << removed;
        std::error_code ignored;
        std::filesystem::remove_all(removed, ignored);
    }
    EXPECT_TRUE(stopped) << "each removal ended before the child could be stopped in the middle of it";
}

namespace {

// The processes that the process started and that have not ended.
std::vector<pid_t> ChildrenOf(pid_t process)
{
    const std::string path = "/proc/" + std::to_string(process) + "/task/" + std::to_string(process) + "/children";
    std::istringstream listed(ReadWholeFile(path));
    std::vector<pid_t> children;
    for (pid_t child = 0; listed >> child;)
        children.push_back(child);
    return children;
}

// The script in a process group of its own, with the words after it and the variables set; a program in `bin`, where
// one is given, stands in for the machine's of its name. The descriptor `notInTheScript` is closed there.
pid_t StartWithDisplay(const std::vector<std::string>& words, const std::string& bin = "",
                       const std::vector<std::pair<std::string, std::string>>& variables = {}, int notInTheScript = -1)
{
    const std::string script = ProjectPath("tests/support/with-display");
    std::vector<const char*> arguments = {script.c_str()};
    for (const std::string& word : words)
        arguments.push_back(word.c_str());
    arguments.push_back(nullptr);
    const pid_t displayed = fork();
    if (displayed == 0) {
        setpgid(0, 0);
        if (notInTheScript >= 0)
            close(notInTheScript);
        if (!bin.empty())
            setenv("PATH", (bin + ":" + getenv("PATH")).c_str(), 1);
        for (const auto& [name, value] : variables)
            setenv(name.c_str(), value.c_str(), 1);
        execv(arguments[0], const_cast<char* const*>(arguments.data()));
        _exit(127);
    }
    if (displayed > 0)
        setpgid(displayed, displayed);
    return displayed;
}

// A line that a process, or one that `sender` started, writes into the fifo, without its end.
std::string LineFrom(const std::string& fifo, pid_t sender)
{
    std::string line = SignFrom(fifo, sender);
    line.erase(line.find_last_not_of('\n') + 1);
    return line;
}

// A program of a test's that stands in for the machine's of its name.
void WriteProgram(const std::string& path, const std::string& text)
{
    WriteWholeFile(path, text);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

// The script, started as StartWithDisplay does, and the reading end of a pipe that each process that it starts holds
// open, the folder's keeper and the display's tools among them.
struct sWatchedScript {
    pid_t pid = -1;
    int reading = -1;
};

sWatchedScript StartWatchedWithDisplay(const std::vector<std::string>& words, const std::string& bin,
                                       const std::vector<std::pair<std::string, std::string>>& variables = {})
{
    int ends[2];
    if (pipe(ends) != 0)
        return {};
    const pid_t pid = StartWithDisplay(words, bin, variables, ends[0]);
    close(ends[1]);
    return {pid, ends[0]};
}

// Kills the script and what is left in its group, as the end of a run may, and expects that all that it started ends
// in time and that its work folder is gone then.
void ExpectAKillToLeaveNoWorkFolder(const sWatchedScript& script, const std::filesystem::path& work)
{
    kill(script.pid, SIGKILL);
    waitpid(script.pid, nullptr, 0);
    // The command, left in the script's group.
    kill(-script.pid, SIGKILL);
    EXPECT_TRUE(AllEndInTime(script.reading));
    close(script.reading);
    EXPECT_FALSE(std::filesystem::exists(work)) << work;
    std::error_code ignored;
    std::filesystem::remove_all(work, ignored);
}

} // namespace

// Where it can make no work folder, as in a temporary folder that is not there or is closed to the user, the script
// says why, runs nothing and fails; a blank in the folder's path changes nothing.
TEST(WithDisplay, SaysWhyWhereItCanMakeNoWorkFolder)
{
    const cTempFolder folder;
    const std::string script = ShellQuote(ProjectPath("tests/support/with-display"));
    const std::string said =
        RunTool("TMPDIR=" + ShellQuote(folder / "missing") + " " + script + " echo ran 2>&1 || echo failed");
    EXPECT_NE(said.find("No such file or directory"), std::string::npos) << said;
    EXPECT_NE(said.find("with-display: the display has no work folder\nfailed\n"), std::string::npos) << said;

    const std::string blank = folder / "a folder";
    std::filesystem::create_directory(blank);
    EXPECT_EQ(RunTool("TMPDIR=" + ShellQuote(blank) + " " + script + " sh -c 'xdpyinfo >/dev/null && echo ran'"),
              "ran\n");
    // The keeper of the display's work folder removes it once the display's tools have ended, after the script.
    EXPECT_TRUE(EmptiesInTime(blank)) << blank;
}

// Where the window manager ends before it has said that it is ready, as one that can't start, the script says so at
// once, rather than once the minute that it gives the window manager is over, and runs nothing.
TEST(WithDisplay, SaysWhyWhereTheWindowManagerEndsBeforeItIsReady)
{
    const cTempFolder folder;
    const std::string bin = folder / "bin";
    std::filesystem::create_directory(bin);
    WriteProgram(bin + "/openbox", "#!/bin/sh\nexit 1\n");
    EXPECT_EQ(RunTool("PATH=" + ShellQuote(bin) + ":\"$PATH\" " +
                      ShellQuote(ProjectPath("tests/support/with-display")) + " echo ran 2>&1 || echo failed"),
              "with-display: the window manager ended before it was ready\nfailed\n");
}

// A test's key is pressed and released by two requests, and a busy machine may hold them apart for a second or more:
// the display takes it for one press all the same, where a server that repeats keys held down would press it again.
TEST(WithDisplay, TakesAKeyHeldDownForOnePress)
{
    // Counts the presses that reach a window of xev's, which writes its events to the file of $1.
    const std::string countPresses =
        "stdbuf -oL xev -event keyboard >\"$1\" 2>/dev/null &\n"
        "timeout 30 xdotool search --sync --onlyvisible --name '^Event Tester$' windowfocus --sync \\\n"
        "    keydown a sleep 1.5 keyup a\n"
        "for _ in $(seq 100); do grep -q '^KeyRelease' \"$1\" && break; sleep 0.1; done\n"
        "kill $!\n"
        "grep -c '^KeyPress' \"$1\"\n";
    const cTempFolder folder;
    EXPECT_EQ(RunTool(ShellQuote(ProjectPath("tests/support/with-display")) + " sh -c " + ShellQuote(countPresses) +
                      " sh " + ShellQuote(folder / "keys")),
              "1\n");
}

// ctest's timeout kills the test's first process, here the script that gives it a display, which then has no moment
// to remove its work folder: the folder goes all the same, while the command that the script ran is still there. The
// end of a run asks each process left to end, the folder's keeper among them, and kills those left a while later, as
// here the script, which waits for a command that ignores the request.
TEST(WithDisplay, AKilledScriptLeavesNoWorkFolder)
{
    for (const bool askedFirst : {false, true}) {
        const cTempFolder folder;
        const std::string started = folder / "started";
        ASSERT_TRUE(MadeFifos({started}));
        // The command says where the script put the display's font settings, and waits.
        const std::string command =
            "trap '' TERM; echo \"$FONTCONFIG_FILE\" >" + ShellQuote(started) + "; exec sleep 1000";
        const pid_t displayed = StartWithDisplay({"/bin/sh", "-c", command});
        ASSERT_GT(displayed, 0);
        const std::string settings = LineFrom(started, displayed);
        const std::filesystem::path work = std::filesystem::path(settings).parent_path();
        ASSERT_TRUE(std::filesystem::is_directory(work)) << settings;

        if (askedFirst) {
            for (const pid_t child : ChildrenOf(displayed))
                kill(child, SIGTERM);
            kill(displayed, SIGTERM);
            // The while in which the run waits for them.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        kill(displayed, SIGKILL);
        waitpid(displayed, nullptr, 0);
        EXPECT_TRUE(GoesInTime(work)) << work << (askedFirst ? ", asked to end first" : "");
        // The command, left in the script's group.
        kill(-displayed, SIGKILL);
        std::error_code ignored;
        std::filesystem::remove_all(work, ignored);
    }
}

// A hang-up from a closed terminal reaches the script's whole group, and so what the script runs at that moment, as
// the program that makes its work folder. Where that program made the folder and ended before it said where, nobody
// would know the folder to remove it. Here the program makes it and then waits for the signal before it says where.
TEST(WithDisplay, AHangUpAsItsFolderIsMadeLeavesNoWorkFolder)
{
    const cTempFolder folder;
    const std::string made = folder / "made", go = folder / "go", bin = folder / "bin";
    ASSERT_TRUE(MadeFifos({made, go}));
    std::filesystem::create_directory(bin);
    WriteProgram(bin + "/mktemp", "#!/bin/sh\n"
                                  "folder=$(/usr/bin/mktemp \"$@\") || exit\n"
                                  "exec 3<>\"$GO\"\n"
                                  "echo \"$folder\" >\"$MADE\"\n"
                                  "read -r _ <&3\n"
                                  "echo \"$folder\"\n");
    const pid_t displayed = StartWithDisplay({"/bin/true"}, bin, {{"MADE", made}, {"GO", go}});
    ASSERT_GT(displayed, 0);
    const std::string work = LineFrom(made, displayed);
    ASSERT_TRUE(std::filesystem::is_directory(work)) << work;

    kill(-displayed, SIGHUP);
    // The program goes on where the hang-up has not ended it.
    if (const int going = open(go.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); going >= 0) {
        EXPECT_EQ(write(going, "\n", 1), 1);
        close(going);
    }
    int ended = 0;
    EXPECT_TRUE(EndsInTime(displayed, ended));
    EXPECT_TRUE(GoesInTime(work)) << work;
    std::error_code ignored;
    std::filesystem::remove_all(work, ignored);
}

// The window manager writes into its cache folder, the script's work folder, up to its own end. A KILL ends the script
// at once, while the window manager may be in the middle of its start, where it takes a request to end only once it has
// written its font cache: here one that stands in for it writes for a while once asked. The folder goes once it has
// ended, and no write makes it anew.
TEST(WithDisplay, AWindowManagerThatWritesOnAfterTheScriptIsKilledLeavesNoWorkFolder)
{
    const cTempFolder folder;
    const std::string started = folder / "started", bin = folder / "bin";
    ASSERT_TRUE(MadeFifos({started}));
    std::filesystem::create_directory(bin);
    // Whenever the request comes, it writes once the command that it runs has ended, and then ends its group, its own.
    WriteProgram(bin + "/openbox", "#!/bin/sh\n"
                                   "write_on() {\n"
                                   "    i=0\n"
                                   "    while [ $i -lt 50 ]; do\n"
                                   "        mkdir -p \"$XDG_CACHE_HOME/fontconfig\" &&\n"
                                   "            touch \"$XDG_CACHE_HOME/fontconfig/cache-$i\"\n"
                                   "        i=$((i + 1))\n"
                                   "    done\n"
                                   "    trap '' TERM\n"
                                   "    kill 0\n"
                                   "    exit\n"
                                   "}\n"
                                   "trap write_on TERM\n"
                                   "sleep 1000 &\n"
                                   "sh -c \"$2\"\n"
                                   "wait\n");
    const std::string command = "echo \"$FONTCONFIG_FILE\" >" + ShellQuote(started) + "; exec sleep 1000";
    const sWatchedScript script = StartWatchedWithDisplay({"/bin/sh", "-c", command}, bin);
    ASSERT_GT(script.pid, 0);
    const std::string settings = LineFrom(started, script.pid);
    const std::filesystem::path work = std::filesystem::path(settings).parent_path();
    ASSERT_TRUE(std::filesystem::is_directory(work)) << settings;

    ExpectAKillToLeaveNoWorkFolder(script, work);
}

// The window manager says that it is ready by a command that it starts, which may run on after it, as when a signal
// ends the window manager and the script as it starts, and the keeper removes the folder meanwhile. Where the keeper
// has removed the fifo and not yet the folder, the command makes no file there, which would keep the folder.
TEST(WithDisplay, TheWindowManagersWordThatItIsReadyMakesNoFileInAFolderThatGoes)
{
    const cTempFolder folder;
    const std::string started = folder / "started", go = folder / "go", done = folder / "done", bin = folder / "bin";
    ASSERT_TRUE(MadeFifos({started, go, done}));
    std::filesystem::create_directory(bin);
    WriteProgram(bin + "/openbox", "#!/bin/sh\n"
                                   "echo \"$XDG_CACHE_HOME\" >\"$STARTED\"\n"
                                   "read -r _ <\"$GO\"\n"
                                   "sh -c \"$2\"\n"
                                   "echo >\"$DONE\"\n");
    const sWatchedScript script =
        StartWatchedWithDisplay({"/bin/true"}, bin, {{"STARTED", started}, {"GO", go}, {"DONE", done}});
    ASSERT_GT(script.pid, 0);
    const std::filesystem::path work = LineFrom(started, script.pid);
    ASSERT_TRUE(std::filesystem::is_directory(work)) << work;

    std::filesystem::remove(work / "ready");
    SignTo(go, "\n", script.pid);
    SignFrom(done, script.pid);
    EXPECT_FALSE(std::filesystem::exists(work / "ready")) << work;
    ExpectAKillToLeaveNoWorkFolder(script, work);
}

namespace {

// The process id that the file holds once it has been written whole, or 0 until then.
pid_t WrittenPid(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return 0;
    const std::string text = ReadWholeFile(path);
    return text.ends_with('\n') ? static_cast<pid_t>(std::atol(text.c_str())) : 0;
}

bool GroupGoesInTime(pid_t group)
{
    for (int tries = 0; tries < kSeconds * 50; ++tries) {
        if (kill(-group, 0) != 0 && errno == ESRCH)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

} // namespace

// A test is killed while its tool's shell has a command of its own running. The command's group goes with the test, so
// that nothing that the test started goes on writing after it, where its folders are being removed.
TEST(Tools, WhatAToolStartedEndsWithAKilledTest)
{
    const cTempFolder folder;
    const std::string started = folder / "started", late = folder / "late";
    const pid_t test = fork();
    if (test == 0) {
        setpgid(0, 0);
        try {
            RunTool("echo $$ >" + ShellQuote(started) + " && sleep 2 && touch " + ShellQuote(late));
        } catch (const std::exception&) {
        }
        _exit(0);
    }
    ASSERT_GT(test, 0);
    setpgid(test, test);
    pid_t tool = 0;
    for (int tries = 0; tries < kSeconds * 50 && tool <= 0; ++tries) {
        tool = WrittenPid(started);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_GT(tool, 0);
    kill(-test, SIGKILL);
    int ended = 0;
    EXPECT_TRUE(EndsInTime(test, ended));
    EXPECT_TRUE(GroupGoesInTime(tool)) << tool;
    EXPECT_FALSE(std::filesystem::exists(late));
    for (const std::string& left : TempFoldersOf(test))
        EXPECT_TRUE(GoesInTime(left)) << left;
}

// A tool's shell that has ended is not reaped while the tool is kept: its id, by which the test's end ends the tool's
// group, stays its own and names no other process that got it meanwhile. It is reaped as the tool goes, so that no
// zombie is left.
TEST(Tools, AnEndedToolKeepsItsIdUntilItGoes)
{
    pid_t shell = 0;
    {
        cBackgroundTool tool("true");
        shell = tool.Pid();
        for (int tries = 0; tries < kSeconds * 50 && !tool.HasEnded(); ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(tool.HasEnded());
        // Ended, and still there to be reaped.
        EXPECT_EQ(kill(shell, 0), 0) << std::strerror(errno);
    }
    EXPECT_EQ(waitpid(shell, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);

    const pid_t ran = static_cast<pid_t>(std::atol(RunTool("echo $$").c_str()));
    ASSERT_GT(ran, 0);
    EXPECT_EQ(waitpid(ran, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

// An ending signal reaches one thread of a test, while another may be in the middle of making a temporary folder. The
// folder goes with the test all the same.
TEST(TempFolders, AFolderThatAThreadMakesAsAnotherTakesTheSignalGoes)
{
    for (int tries = 0; tries < 20; ++tries) {
        int taking[2];
        ASSERT_EQ(pipe2(taking, O_CLOEXEC), 0);
        const pid_t test = fork();
        if (test == 0) {
            close(taking[0]);
            TakeEndingSignals();
            std::thread maker([] {
                std::vector<std::unique_ptr<cTempFolder>> folders;
                for (;;) {
                    folders.push_back(std::make_unique<cTempFolder>());
                    if (folders.size() > 50)
                        folders.clear();
                }
            });
            maker.detach();
            // Says that it takes the signal: where the test runs ignoring it, as under nohup, one that came before
            // would be lost, and the child would go on for good.
            [[maybe_unused]] const ssize_t said = write(taking[1], "", 1);
            for (;;)
                pause();
        }
        close(taking[1]);
        ASSERT_GT(test, 0);
        char taken = 0;
        EXPECT_EQ(read(taking[0], &taken, 1), 1);
        close(taking[0]);
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + tries * 5));
        kill(test, SIGHUP);
        int ended = 0;
        EXPECT_TRUE(EndsInTime(test, ended));
        EXPECT_TRUE(WIFSIGNALED(ended) && WTERMSIG(ended) == SIGHUP) << ended;
        for (const std::string& left : TempFoldersOf(test))
            EXPECT_TRUE(GoesInTime(left)) << left << " on try " << tries;
    }
}

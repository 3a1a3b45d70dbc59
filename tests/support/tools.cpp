#include "support/tools.h"

#include "support/ending.h"
#include "support/files.h"
#include "support/process_end.h"

#include "system/threads/ending_signals.h"

#include <cerrno>
#include <csignal>
#include <pthread.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// A tool runs in a process group of its own, out of reach of the terminal's interrupt: some tools, caught by one in
// the middle of their work, hang in their own handler. The test ends them instead, when it is interrupted or told to
// end (support/ending.h).

// A shell command in a process group of its own, which the test's ending kills while the group is kept. The shell
// starts only once the group is known to the handler and to the remover, which kills it once the test has gone, a KILL
// included: what the shell starts in turn would otherwise go on after the test.
class cToolGroup
{
public:
    explicit cToolGroup(const std::string& line)
    {
        const char* const arguments[] = {"/bin/sh", "-c", line.c_str(), nullptr};
        int gate[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gate) != 0) {
            m_group = -1;
            return;
        }
        // Held back until the group is known where the handler looks for it.
        const sigset_t ending = EndingSignalSet();
        sigset_t before;
        pthread_sigmask(SIG_BLOCK, &ending, &before);
        m_group = fork();
        if (m_group == 0) {
            setpgid(0, 0);
            // Should the test be killed, its shell goes too.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            pthread_sigmask(SIG_SETMASK, &before, nullptr);
            close(gate[1]);
            // No word comes where the test has gone before it told the remover.
            char word = 0;
            if (read(gate[0], &word, 1) == 1)
                execv(arguments[0], const_cast<char* const*>(arguments));
            _exit(127);
        }
        close(gate[0]);
        if (m_group > 0) {
            setpgid(m_group, m_group);
            EndGroupWithTheTest(m_group);
            const char go = 1;
            // A shell that someone else ended meanwhile can't take it, which must not end the test.
            [[maybe_unused]] const ssize_t sent = send(gate[1], &go, 1, MSG_NOSIGNAL);
        }
        close(gate[1]);
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
    }
    // The shell is reaped only once the group is dropped: until then, its id, which is the group's, stays its own,
    // even after it has ended, so that the handler and the remover, which end the group by that id, end no other.
    ~cToolGroup()
    {
        if (m_group <= 0)
            return;
        DropGroup(m_group);
        while (waitpid(m_group, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    cToolGroup(const cToolGroup&) = delete;
    cToolGroup& operator=(const cToolGroup&) = delete;

    // The shell's process id, which is the group's; -1 where it could not be started.
    pid_t Leader() const { return m_group; }

    // Whether the shell has ended. It stays unreaped.
    bool HasEnded() const { return ChildHasEnded(m_group); }

    // The shell's status once it has ended, as waitpid gives it: the group is dropped first, then the shell reaped.
    int StatusAtEnd()
    {
        AwaitChildEnd(m_group);
        DropGroup(m_group);
        int status = -1;
        while (waitpid(m_group, &status, 0) < 0 && errno == EINTR) {
        }
        m_group = -1;
        return status;
    }

private:
    pid_t m_group;
};

namespace {

// The shell's exit status, or -1 when it did not end by itself.
int RunShell(const std::string& line)
{
    cToolGroup group(line);
    if (group.Leader() < 0)
        return -1;
    const int status = group.StatusAtEnd();
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

std::string RunTool(const std::string& command, std::string_view input)
{
    const cTempFolder folder;
    WriteWholeFile(folder / "in", input);
    // ImageMagick keeps a large picture's pixels in a file of its temporary folder, which a killed tool can't remove.
    // Here it goes with the test's folder.
    const std::string line = "MAGICK_TMPDIR=" + ShellQuote(folder.Path()) + " && export MAGICK_TMPDIR && (" + command +
                             "\n) <" + folder / "in" + " >" + folder / "out";
    if (RunShell(line) != 0)
        throw std::runtime_error("failed: " + command);
    return ReadWholeFile(folder / "out");
}

cBackgroundTool::cBackgroundTool(const std::string& command)
    : m_group(std::make_unique<cToolGroup>("exec " + command + " </dev/null >/dev/null"))
{
    if (m_group->Leader() < 0)
        throw std::runtime_error("can't start " + command);
}

cBackgroundTool::~cBackgroundTool()
{
    kill(-m_group->Leader(), SIGKILL);
}

pid_t cBackgroundTool::Pid() const
{
    return m_group->Leader();
}

bool cBackgroundTool::HasEnded()
{
    return m_group->HasEnded();
}

std::string RunPython(std::string_view script, std::string_view input)
{
    const cTempFolder folder;
    WriteWholeFile(folder / "script.py", script);
    return RunTool("/usr/bin/python3 " + folder / "script.py", input);
}

std::string ShellQuote(std::string_view text)
{
    std::string word = "'";
    for (const char c : text)
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

long PeakMemoryOfChild(bool (*work)(const void* context), const void* context, unsigned seconds)
{
    int ends[2];
    if (pipe(ends) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        alarm(seconds);
        struct rusage before, after;
        getrusage(RUSAGE_SELF, &before);
        const bool done = work(context);
        getrusage(RUSAGE_SELF, &after);
        const long peak = done ? after.ru_maxrss - before.ru_maxrss : -1;
        _exit(write(ends[1], &peak, sizeof peak) == sizeof peak ? 0 : 1);
    }
    close(ends[1]);
    long peak = -1;
    if (child < 0 || read(ends[0], &peak, sizeof peak) != sizeof peak)
        peak = -1;
    close(ends[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return peak;
}

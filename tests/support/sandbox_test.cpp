// The sandbox and the display, run from outside: what a test writes there stays there, except in the build folder, and
// the display's own tools change nothing that a test would count as its command's work.
#include "support/ending.h"
#include "support/files.h"
#include "support/tools.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::string AsRoot(const std::string& command)
{
    return getuid() == 0 ? command : "sudo -n " + command;
}

bool MachineHas(const std::string& path)
{
    return RunTool(AsRoot("sh -c " + ShellQuote("test -e " + ShellQuote(path) + " && echo yes || echo no"))) == "yes\n";
}

// Paths that the test makes on the machine as root, for as long as this lives, and removed however the test ends.
class cMadeOnTheMachine
{
public:
    explicit cMadeOnTheMachine(std::vector<std::string> paths) : m_paths(std::move(paths))
    {
        for (const std::string& path : m_paths)
            RemoveAsRootWithTheTest(path);
    }
    ~cMadeOnTheMachine()
    {
        std::string words;
        for (const std::string& path : m_paths)
            words += " " + ShellQuote(path);
        RunTool(AsRoot("rm -rf" + words));
        for (const std::string& path : m_paths)
            DropAsRoot(path);
    }
    cMadeOnTheMachine(const cMadeOnTheMachine&) = delete;
    cMadeOnTheMachine& operator=(const cMadeOnTheMachine&) = delete;

private:
    std::vector<std::string> m_paths;
};

// Writes a file below the checkout's build folder and one below each folder that the sandbox hides, from inside it,
// and checks on the machine that only the first one is there.
void ExpectOnlyTheBuildFolderKept(const std::string& checkout)
{
    const std::string probe = ".sandbox-probe-" + std::to_string(getpid());
    const std::string kept = checkout + "/build/" + probe;
    const std::string hidden[] = {"/root/" + probe, "/home/" + probe, "/tmp/" + probe, "/etc/" + probe,
                                  "/usr/" + probe,  "/opt/" + probe,  "/var/" + probe};
    std::string writes = "touch " + ShellQuote(kept);
    for (const std::string& path : hidden)
        writes += " " + path;
    std::vector<std::string> written = {kept};
    written.insert(written.end(), std::begin(hidden), std::end(hidden));
    const cMadeOnTheMachine made(written);
    RunTool(ShellQuote(checkout + "/tests/support/sandbox") + " sh -c " + ShellQuote(writes));

    for (const std::string& path : hidden)
        EXPECT_FALSE(MachineHas(path)) << path << " from " << checkout;
    EXPECT_TRUE(MachineHas(kept)) << checkout;
}

// A checkout of nothing but the sandbox, below `parent`, for as long as this lives. Its name has a blank.
class cCheckoutBelow
{
public:
    explicit cCheckoutBelow(const std::string& parent)
        : m_folder(parent + "/.sandbox checkout-" + std::to_string(getpid())), m_made({m_folder})
    {
        const std::string support = m_folder + "/tests/support";
        RunTool(AsRoot("mkdir -p " + ShellQuote(support) + " " + ShellQuote(m_folder + "/build")));
        RunTool(AsRoot("cp " + ShellQuote(ProjectPath("tests/support/sandbox")) + " " +
                       ShellQuote(ProjectPath("tests/support/sandbox-hide")) + " " + ShellQuote(support)));
        if (getuid() != 0)
            RunTool(AsRoot("chown -R " + std::to_string(getuid()) + ":" + std::to_string(getgid()) + " " +
                           ShellQuote(m_folder)));
    }

    const std::string& Folder() const { return m_folder; }

private:
    std::string m_folder;
    cMadeOnTheMachine m_made;
};

} // namespace

TEST(Sandbox, KeepsTheMachinesFoldersAndTheBuildFolder)
{
    ExpectOnlyTheBuildFolderKept(ProjectPath("."));
}

// Each of these folders is one that the sandbox lays a folder of its own over.
TEST(Sandbox, KeepsTheBuildFolderOfACheckoutBelowTheFoldersItHides)
{
    for (const char* parent : {"/var/tmp", "/opt", "/usr/local/src", "/tmp"}) {
        const cCheckoutBelow checkout(parent);
        ExpectOnlyTheBuildFolderKept(checkout.Folder());
    }
}

// Another tool's overlay on the machine, with a folder named upper, is no change; a file written, added or removed, a
// link added, a mode changed, a folder emptied and filled anew, and a file and a link to a folder each replaced by a
// folder with something in it are, and a file written as it was is not.
TEST(Sandbox, ListsTheChangesOfTheCommandAlone)
{
    const std::string otherOverlay = "/var/tmp/.other-overlay-" + std::to_string(getpid());
    const std::string refilled = "/var/tmp/.refilled-" + std::to_string(getpid());
    const std::string file = "/var/tmp/.file-" + std::to_string(getpid());
    const std::string link = "/var/tmp/.link-" + std::to_string(getpid());
    const cMadeOnTheMachine made({otherOverlay, refilled, file, link});
    RunTool(AsRoot("sh -c " + ShellQuote("umask 022 && mkdir -p " + otherOverlay + "/upper " + refilled + " && touch " +
                                         otherOverlay + "/upper/a " + refilled + "/old " + refilled + "/kept " + file +
                                         " && ln -s /etc " + link)));
    const std::string work = "cp /etc/hostname /etc/hostname.new && echo changed >> /etc/hostname.new && "
                             "cp -p /etc/passwd /tmp/passwd && cat /tmp/passwd > /etc/passwd && "
                             "mkdir -p /opt/tool && echo x > /opt/tool/a && ln -s /etc/passwd /opt/tool/link && "
                             "rm /etc/hostname && chmod u+s /usr/bin/env && touch /usr/bin/true && "
                             "rm -r " +
                             refilled + " && mkdir " + refilled + " && touch " + refilled + "/kept " + refilled +
                             "/new && rm " + file + " " + link + " && mkdir " + file + " " + link + " && touch " +
                             file + "/a && cp -p /etc/passwd " + link + " && " +
                             ShellQuote(ProjectPath("tests/support/sandbox-changes"));
    const std::string listed = RunTool(ShellQuote(ProjectPath("tests/support/sandbox")) + " sh -c " + ShellQuote(work));
    EXPECT_EQ(listed, "/etc/hostname\n/etc/hostname.new\n/opt/tool/a\n/opt/tool/link\n/usr/bin/env\n" + file + "\n" +
                          file + "/a\n" + link + "\n" + link + "/passwd\n" + refilled + "/new\n" + refilled + "/old\n");
}

// The folders laid over the machine's are open to an ordinary user, and the command starts with root's usual umask.
TEST(Sandbox, LetsAnOrdinaryUserRunProgramsWhateverTheCallersUmask)
{
    const std::string asUser = "setpriv --reuid=1234 --regid=1234 --clear-groups sh -c umask";
    EXPECT_EQ(RunTool("umask 077 && " + ShellQuote(ProjectPath("tests/support/sandbox")) + " " + asUser), "0022\n");
}

// Font folders newer than the machine's cache of them, as after installing fonts: the window manager rescans them. It
// does not even open the machine's cache for writing, which would put a copy in the layer: should the machine's file
// change meanwhile, by a program outside the sandbox, the copy would count as a change.
TEST(Sandbox, ShowsNoChangesOfTheDisplaysToolsWhenTheFontCacheIsOld)
{
    const std::string changes = "touch /usr/share/fonts && " + ShellQuote(ProjectPath("tests/support/with-display")) +
                                " true && " + ShellQuote(ProjectPath("tests/support/sandbox-changes")) +
                                " && { ls -A /dev/shm/.sandbox/var/upper/cache/fontconfig 2>/dev/null || true; }";
    EXPECT_EQ(RunTool(ShellQuote(ProjectPath("tests/support/sandbox")) + " bash -c " + ShellQuote(changes)), "");
}

// Wherever the caller's temporary folder lies, what the command and its display make in a temporary folder stays in the
// sandbox, an ordinary user's too: below /tmp, which the sandbox hides, below /var/tmp, whose changes it keeps, and
// with a blank, each closed to all but root, as a folder of one's own that a machine makes at login.
TEST(Sandbox, KeepsWhatTheCommandMakesInATemporaryFolderWhereverTheCallersLies)
{
    const std::string id = std::to_string(getpid());
    const std::string asUser = "setpriv --reuid=1234 --regid=1234 --clear-groups mktemp";
    const std::string work = "mktemp -d >/dev/null && " + asUser + " >/dev/null && " +
                             ShellQuote(ProjectPath("tests/support/sandbox-changes"));
    const std::string displayed = ShellQuote(ProjectPath("tests/support/with-display")) + " sh -c " + ShellQuote(work);
    for (const std::string& folder : {"/tmp/user-" + id, "/var/tmp/user-" + id, "/var/tmp/.temporary folder-" + id}) {
        const cMadeOnTheMachine made({folder});
        RunTool(AsRoot("mkdir -m 700 " + ShellQuote(folder)));
        EXPECT_EQ(RunTool("TMPDIR=" + ShellQuote(folder) + " " + ShellQuote(ProjectPath("tests/support/sandbox")) +
                          " " + displayed),
                  "")
            << folder;
    }
}

namespace {

// Starts the program by hand, as root, where no sandbox is in view and the machine's folders can't be changed:
// read-only views of them, as bind mounts, which a checkout below /home stays visible through, and which add no layer
// where the folders are overlays already. Gives what the program said, and its exit status.
const char* const kStartByHand = R"(set -e
mount -n -t tmpfs throwaway /dev/shm
for folder in etc usr opt var root home; do
    mount -n --rbind "/$folder" "/$folder"
    mount -n -o remount,bind,ro "/$folder"
done
status=0
env -u PKGDECK_TEST_SANDBOX "$0" 2>&1 >/dev/null || status=$?
echo "$status")";

// As in a container, each of the folders is an overlay already, and here one over the sandbox's own, which is the
// deepest that overlays stack. Where the machine's own folder is an overlay, the sandbox's is that deep already.
const char* const kAsInAContainer = R"script(set -e
machines_is_an_overlay() {
    [ -f "/dev/shm/.sandbox/$1/lowers" ] || return 1
    machines=$(tr : '\n' <"/dev/shm/.sandbox/$1/lowers" | tail -n 1)
    [ "$(findmnt -n -o FSTYPE --target "/dev/shm/.sandbox/$machines")" = overlay ]
}
for folder in etc usr opt var root; do
    ! machines_is_an_overlay "$folder" || continue
    mkdir -p "/tmp/container/$folder/upper" "/tmp/container/$folder/work"
    mount -n -t overlay -o "lowerdir=/$folder,upperdir=/tmp/container/$folder/upper,workdir=/tmp/container/$folder/work" \
        container "/$folder"
done
exec "$@")script";

std::string StartedByHand(const std::string& program)
{
    return "unshare -m --propagation private sh -c " + ShellQuote(kStartByHand) + " " + ShellQuote(program);
}

std::string TestProgram()
{
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "package/test_package")
        .string();
}

const std::string kRefusal = "test_package changes the machine's folders, and so runs only in the sandbox, which keeps "
                             "them as they are: ./dev test package\n2\n";

} // namespace

// A test program that the sandbox runs, started by hand instead, outside any sandbox's view: it refuses, naming how it
// runs, and so changes nothing. From the build folder, from a checkout below /home, and on a machine whose folders are
// overlays, as is a container's.
TEST(Sandbox, ATestProgramStartedByHandOutsideItRefuses)
{
    EXPECT_EQ(RunTool(AsRoot(StartedByHand(TestProgram()))), kRefusal);

    // In the sandbox of a checkout below /home, which lays a folder of its own over /home and the checkout on that.
    const cCheckoutBelow home("/home");
    const std::string copy = home.Folder() + "/build/test_package";
    RunTool(AsRoot("cp " + ShellQuote(TestProgram()) + " " + ShellQuote(copy)));
    EXPECT_EQ(RunTool(ShellQuote(home.Folder() + "/tests/support/sandbox") + " " + StartedByHand(copy)), kRefusal)
        << copy;

    EXPECT_EQ(RunTool(ShellQuote(ProjectPath("tests/support/sandbox")) + " sh -c " + ShellQuote(kAsInAContainer) +
                      " - " + StartedByHand(TestProgram())),
              kRefusal);
}

namespace {

// Whether the child has ended within a minute, and its status. A child still running then is killed.
bool EndsInTime(pid_t child, int& status)
{
    for (int tries = 0; tries < 6000; ++tries) {
        if (waitpid(child, &status, WNOHANG) == child)
            return true;
        usleep(10'000);
    }
    kill(-child, SIGKILL);
    waitpid(child, &status, 0);
    return false;
}

// A minute, in waits of 20 ms.
constexpr int kGoneTries = 3000;

bool Exists(const std::string& path)
{
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

} // namespace

// Another run of these tests, ended as soon as it has made one of its paths on the machine, leaves none of them
// behind: interrupted as a terminal interrupts its foreground process group, or killed.
TEST(Sandbox, AnEndedTestLeavesNothingOnTheMachine)
{
    struct sCase {
        const char* test;
        std::vector<std::string> names;
        size_t endOnceMade;
        int signal;
    };
    const std::vector<std::string> checkouts = {"/var/tmp/.sandbox checkout-", "/opt/.sandbox checkout-",
                                                "/usr/local/src/.sandbox checkout-", "/tmp/.sandbox checkout-"};
    const sCase cases[] = {
        {"KeepsTheBuildFolderOfACheckoutBelowTheFoldersItHides", checkouts, 1, SIGINT},
        {"KeepsTheBuildFolderOfACheckoutBelowTheFoldersItHides", checkouts, 0, SIGKILL},
        {"ListsTheChangesOfTheCommandAlone",
         {"/var/tmp/.other-overlay-", "/var/tmp/.refilled-", "/var/tmp/.file-", "/var/tmp/.link-"},
         3,
         SIGINT},
    };
    for (const sCase& c : cases) {
        const std::string filter = "--gtest_filter=Sandbox." + std::string(c.test);
        const pid_t test = fork();
        if (test == 0) {
            setpgid(0, 0);
            TakeEndingSignals();
            dup2(open("/dev/null", O_WRONLY), STDOUT_FILENO);
            execl("/proc/self/exe", "sandbox_test", filter.c_str(), nullptr);
            _exit(127);
        }
        ASSERT_GT(test, 0);
        setpgid(test, test);
        std::vector<std::string> paths;
        for (const std::string& name : c.names)
            paths.push_back(name + std::to_string(test));

        int status = 0;
        bool ended = false;
        while (!Exists(paths[c.endOnceMade]) && !(ended = waitpid(test, &status, WNOHANG) == test))
            usleep(2'000);
        ASSERT_FALSE(ended) << c.test << " ended before it made " << paths[c.endOnceMade];
        kill(-test, c.signal);
        EXPECT_TRUE(EndsInTime(test, status)) << c.test;
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << c.test << " " << status;
        // Root's shell removes them as the test ends, and the test's own shell its temporary folders, a KILL or not.
        // On a busy machine each shell waits its turn: the bound ends only a wait for what stays for good.
        std::string left, temporary;
        for (int tries = 0; tries < kGoneTries; ++tries) {
            left.clear();
            for (const std::string& path : paths)
                if (Exists(path))
                    left += " " + ShellQuote(path);
            temporary.clear();
            for (const std::string& folder : TempFoldersOf(test))
                temporary += " " + ShellQuote(folder);
            if (left.empty() && temporary.empty())
                break;
            usleep(20'000);
        }
        EXPECT_EQ(left, "") << c.test << " " << c.signal;
        EXPECT_EQ(temporary, "") << c.test << " " << c.signal;
        if (!left.empty() || !temporary.empty())
            RunTool(AsRoot("rm -rf" + left + temporary));
    }
}

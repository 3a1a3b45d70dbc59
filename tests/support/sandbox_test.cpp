// The sandbox and the display, run from outside: what a test writes there stays there, except in the build folder, and
// the display's own tools change nothing that a test would count as its command's work.
#include "support/files.h"
#include "support/tools.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

std::string AsRoot(const std::string& command)
{
    return getuid() == 0 ? command : "sudo -n " + command;
}

bool MachineHas(const std::string& path)
{
    return RunTool(AsRoot("sh -c " + ShellQuote("test -e " + ShellQuote(path) + " && echo yes || echo no"))) == "yes\n";
}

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
    RunTool(ShellQuote(checkout + "/tests/support/sandbox") + " sh -c " + ShellQuote(writes));

    for (const std::string& path : hidden) {
        EXPECT_FALSE(MachineHas(path)) << path << " from " << checkout;
        RunTool(AsRoot("rm -f " + path));
    }
    EXPECT_TRUE(MachineHas(kept)) << checkout;
    RunTool(AsRoot("rm -f " + ShellQuote(kept)));
}

// A checkout of nothing but the sandbox, below `parent`, for as long as this lives. Its name has a blank.
class cCheckoutBelow
{
public:
    explicit cCheckoutBelow(const std::string& parent)
        : m_folder(parent + "/.sandbox checkout-" + std::to_string(getpid()))
    {
        const std::string support = m_folder + "/tests/support";
        RunTool(AsRoot("mkdir -p " + ShellQuote(support) + " " + ShellQuote(m_folder + "/build")));
        RunTool(AsRoot("cp " + ShellQuote(ProjectPath("tests/support/sandbox")) + " " +
                       ShellQuote(ProjectPath("tests/support/sandbox-hide")) + " " + ShellQuote(support)));
        if (getuid() != 0)
            RunTool(AsRoot("chown -R " + std::to_string(getuid()) + ":" + std::to_string(getgid()) + " " +
                           ShellQuote(m_folder)));
    }
    ~cCheckoutBelow() { RunTool(AsRoot("rm -rf " + ShellQuote(m_folder))); }

    const std::string& Folder() const { return m_folder; }

private:
    std::string m_folder;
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
    RunTool(AsRoot("rm -rf " + otherOverlay + " " + refilled + " " + file + " " + link));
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

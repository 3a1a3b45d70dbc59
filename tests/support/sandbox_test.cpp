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
    return RunTool(AsRoot("sh -c " + ShellQuote("test -e " + path + " && echo yes || echo no"))) == "yes\n";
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
    RunTool(checkout + "/tests/support/sandbox sh -c " + ShellQuote(writes));

    for (const std::string& path : hidden) {
        EXPECT_FALSE(MachineHas(path)) << path << " from " << checkout;
        RunTool(AsRoot("rm -f " + path));
    }
    EXPECT_TRUE(MachineHas(kept)) << checkout;
    RunTool(AsRoot("rm -f " + ShellQuote(kept)));
}

// A checkout of nothing but the sandbox, below `parent`, for as long as this lives.
class cCheckoutBelow
{
public:
    explicit cCheckoutBelow(const std::string& parent)
        : m_folder(parent + "/.sandbox-checkout-" + std::to_string(getpid()))
    {
        const std::string script = m_folder + "/tests/support/sandbox";
        RunTool(AsRoot("mkdir -p " + ShellQuote(m_folder + "/tests/support") + " " + ShellQuote(m_folder + "/build")));
        RunTool(AsRoot("cp " + ShellQuote(ProjectPath("tests/support/sandbox")) + " " + ShellQuote(script)));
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

// Another tool's overlay on the machine, with a folder named upper, is no change; a file written or added is one, and
// one written as it was is not.
TEST(Sandbox, ListsTheChangesOfTheCommandAlone)
{
    const std::string otherOverlay = "/var/tmp/.other-overlay-" + std::to_string(getpid());
    RunTool(AsRoot("sh -c " + ShellQuote("mkdir -p " + otherOverlay + "/upper && touch " + otherOverlay + "/upper/a")));
    const std::string work = "cp /etc/hostname /etc/hostname.new && echo changed >> /etc/hostname.new && "
                             "cp -p /etc/passwd /tmp/passwd && cat /tmp/passwd > /etc/passwd && "
                             "mkdir -p /opt/tool && echo x > /opt/tool/a && " +
                             ProjectPath("tests/support/sandbox-changes");
    const std::string listed = RunTool(ProjectPath("tests/support/sandbox") + " sh -c " + ShellQuote(work));
    RunTool(AsRoot("rm -rf " + otherOverlay));
    EXPECT_EQ(listed, "/etc/hostname.new\n/opt/tool/a\n");
}

// Font folders newer than the machine's cache of them, as after installing fonts: the window manager rescans them. It
// does not even open the machine's cache for writing, which would put a copy in the layer: should the machine's file
// change meanwhile, by a program outside the sandbox, the copy would count as a change.
TEST(Sandbox, ShowsNoChangesOfTheDisplaysToolsWhenTheFontCacheIsOld)
{
    const std::string changes = "touch /usr/share/fonts && " + ProjectPath("tests/support/with-display") + " true && " +
                                ProjectPath("tests/support/sandbox-changes") +
                                " && { ls -A /dev/shm/.sandbox/var/upper/cache/fontconfig 2>/dev/null || true; }";
    EXPECT_EQ(RunTool(ProjectPath("tests/support/sandbox") + " bash -c " + ShellQuote(changes)), "");
}

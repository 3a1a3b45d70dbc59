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

} // namespace

TEST(Sandbox, KeepsTheMachinesFoldersAndTheBuildFolder)
{
    const std::string probe = ".sandbox-probe-" + std::to_string(getpid());
    const std::string kept = ProjectPath("build/" + probe);
    const std::string hidden[] = {"/root/" + probe, "/home/" + probe, "/tmp/" + probe, "/etc/" + probe,
                                  "/usr/" + probe,  "/opt/" + probe,  "/var/" + probe};
    std::string writes = "touch " + kept;
    for (const std::string& path : hidden)
        writes += " " + path;
    RunTool(ProjectPath("tests/support/sandbox") + " sh -c " + ShellQuote(writes));

    for (const std::string& path : hidden) {
        EXPECT_FALSE(MachineHas(path)) << path;
        RunTool(AsRoot("rm -f " + path));
    }
    EXPECT_TRUE(MachineHas(kept));
    RunTool(AsRoot("rm -f " + kept));
}

// Font folders newer than the machine's cache of them, as after installing fonts: the window manager rescans them.
TEST(Sandbox, ShowsNoChangesOfTheDisplaysToolsWhenTheFontCacheIsOld)
{
    const std::string changes =
        "touch /usr/share/fonts && " + ProjectPath("tests/support/with-display") +
        " true && cd /dev/shm/.sandbox && find . -path './*/upper/*' -type f | "
        "while read -r file; do cmp -s \"$file\" \"${file/\\/upper\\//\\/lower\\/}\" || echo \"$file\"; done";
    EXPECT_EQ(RunTool(ProjectPath("tests/support/sandbox") + " bash -c " + ShellQuote(changes)), "");
}

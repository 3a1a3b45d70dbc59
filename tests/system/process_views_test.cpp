#include "support/tools.h"
#include "system/files/process_views.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

// Where a path leads into the process views, by its text, its links or its mounts, what it names below the folder that
// each process sees as its own there is the same however it gets there. A mount of one process's folder can't be
// placed in /proc: of a path through it, only the file's own name is sure.
TEST(ProcessViews, TellTheNamesThatAPathGivesBelowTheFolderOfEachProcess)
{
    ASSERT_NE(getenv("PKGDECK_TEST_SANDBOX"), nullptr) << "This test mounts /proc below /opt";
    RunTool("mkdir -p /opt/views/real/deep /opt/views/procfs /opt/views/one && cd /opt/views && "
            "ln -s /proc/self/cwd cwd && ln -s cwd again && ln -s /dev/fd fd && ln -s /proc proc && "
            "ln -s /proc/thread-self/root real/deep/root && ln -s real plain && ln -s ../../../../../proc up && "
            "ln -s /opt/views /opt/front && mount -n --bind /proc procfs && mount -n --bind /proc/1 one");
    using Names = std::optional<std::vector<std::string>>;
    const Names appX = std::vector<std::string>{"app", "x"}, x = std::vector<std::string>{"x"};
    const std::pair<std::string, Names> cases[] = {
        {"/proc/self/cwd/app/x", appX},
        {"/proc/thread-self/cwd/app/x", appX},
        {"/proc/1/task/1/root/app/x", appX},
        {"//proc/self/fd/3/app/x", appX},
        {"/dev/fd/3/app/x", appX},
        {"/opt/../proc/self/cwd/app/x", appX},
        {"/opt/views/cwd/app/x", appX},
        {"/opt/views/again/app/x", appX},
        {"/opt/views/plain/deep/root/app/x", appX},
        {"/opt/views/fd/3/app/x", appX},
        {"/opt/views/proc/self/cwd/app/x", appX},
        {"/opt/views/up/thread-self/fd/0/app/x", appX},
        {"/opt/views/procfs/self/cwd/app/x", appX},
        {"/opt/front/procfs/thread-self/root/app/x", appX},
        {"/opt/views/cwd/app/../x", x},
        {"/opt/views/one/cwd/app/x", x},
        {"/opt/views/plain/app/x", std::nullopt},
        {"/opt/views/missing/app/x", std::nullopt},
        {"/opt/app/x", std::nullopt},
        {"app/x", std::nullopt},
    };
    cProcessViewFolders views;
    for (const auto& [path, names] : cases)
        EXPECT_EQ(NamesBelowProcessViews(path, views), names) << path;
    RunTool("umount -n /opt/views/procfs /opt/views/one");
}

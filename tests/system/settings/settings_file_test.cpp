/*
 * Checks loading and saving of a single settings file against kills, full disks, links, locks and
 * rival processes. A test starts from a small tree of one key, disturbs a save or load, and then
 * looks at the stored value and often at the whole folder listing, so that side files left behind
 * are noticed as well. Steps that could block run in a child process with an alarm, which turns a
 * hang into a failure. Mounting and changing owners need root.
 */
#include "system/settings/settings_file.h"

#include "support/files.h"
#include "support/tools.h"

#include <gtest/gtest.h>

#include <set>
#include <sys/mount.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

sConfigNode TreeOf(const std::string& value)
{
    sConfigNode root;
    root.children["key"].value.Assign(BytesOf(value));
    return root;
}

bool Exists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

struct SettingsFile : testing::Test {
    void Begin(const std::string& value)
    {
        // Creating refuses an existing file and saving refuses a missing one, so the old file goes
        // first and the new one is created before it is filled.
        unlink(path.c_str());
        ASSERT_TRUE(CreateSettingsFile(path.c_str()) && Save(value));
    }

    bool Save(const std::string& value) const { return SaveSettingsFile(path.c_str(), TreeOf(value)); }

    std::string Stored() const
    {
        sLoadedSettings loaded = LoadSettingsFile(path.c_str());
        // The marker differs from the texts that the tests store, so a failed load cannot pass for
        // an old or a new tree.
        return loaded.result == eLoadResult::Loaded ? StringOf(loaded.root.children["key"].value.Span()) : "(lost)";
    }

    // Kills a saving process at that entry to or exit from a system call. False when it was done before.
    bool KillSaveAtStop(int stop, const std::string& value) const
    {
        // The child asks to be traced and stops itself before the save. The parent then lets it
        // run from one stop to the next: with 0 it dies before the save has begun, with 1 at the
        // first entry to a system call after that.
        const pid_t child = fork();
        if (child == 0) {
            ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
            raise(SIGSTOP);
            _exit(Save(value) ? 0 : 1);
        }
        int status = 0;
        for (waitpid(child, &status, 0); stop > 0 && WIFSTOPPED(status); --stop) {
            // The null signal argument also swallows the SIGSTOP, so the child goes on instead of
            // stopping again.
            if (ptrace(PTRACE_SYSCALL, child, nullptr, nullptr) != 0)
                ADD_FAILURE() << "Cannot trace";
            else
                waitpid(child, &status, 0);
        }
        if (!WIFSTOPPED(status))
            return false;
        kill(child, SIGKILL);
        // Waits for the end of the child, so that its locks are released before the caller looks
        // at the file.
        waitpid(child, &status, 0);
        return true;
    }

    cTempFolder folder;
    std::string path = folder / "install";
};

TEST_F(SettingsFile, HoldsTheOldOrTheNewTreeAfterAKillAtAnySystemCall)
{
    std::set<std::string> outcomes;
    int stop = 0;
    // Each round starts from "old" and kills one stop later. The loop ends when the save completes
    // before the kill.
    for (Begin("old"); KillSaveAtStop(stop, "the new one"); Begin("old"), ++stop)
        outcomes.insert(Stored());
    // Guards against a loop that ended after a few stops and so proved little.
    EXPECT_GT(stop, 20);
    EXPECT_EQ(outcomes, (std::set<std::string>{"old", "the new one"}));
    // The last save ran to its end and must also have cleared what the killed ones left.
    EXPECT_EQ(RunTool("ls -A " + folder.Path()), "install\n");
}

// Other writers in the folder, such as a package's journal, name their side files in the same way, without a lock.
TEST_F(SettingsFile, ClearsWhatAKilledSaveLeftAndNoOtherWritersFiles)
{
    int stop = 0;
    // Looks for the first stop at which the new file already exists beside the old one. The lock
    // file must be there too at that moment.
    for (Begin("old"); KillSaveAtStop(stop, "the new one") && !Exists(folder / ".~install.new"); Begin("old"))
        ++stop;
    ASSERT_TRUE(Exists(folder / ".~install.lock"));
    for (const char* name : {".~tool.journal.new", ".~other.new"})
        WriteWholeFile(folder / name, "being written");

    // The two files of the other writers have no lock file of their own name beside them, and they
    // must survive.
    RemoveInterruptedSaves(folder.Path().c_str());
    EXPECT_EQ(RunTool("ls -A " + folder.Path()), ".~other.new\n.~tool.journal.new\ninstall\n");
    EXPECT_EQ(Stored(), "old");
}

TEST_F(SettingsFile, ReportsAFullDiskAndLeavesNoRemains)
{
    // Mounted before the file is made, because the mount hides what the folder held until then.
    ASSERT_EQ(mount("small", folder.Path().c_str(), "tmpfs", 0, "size=16k"), 0);
    Begin("old");
    // 60000 bytes are within the format's limit of 65535 for a value, so only the lack of space
    // can refuse them.
    EXPECT_FALSE(Save(std::string(60000, 'x')));
    // With pages of 4 KiB the disk has four: one for the settings file and three for the filler.
    // Not even a small new file fits then.
    RunTool("fallocate -l 12k " + folder / "filler");
    EXPECT_FALSE(Save("new"));
    EXPECT_FALSE(CreateSettingsFile((folder / "lang").c_str()));
    EXPECT_EQ(Stored(), "old");
    EXPECT_EQ(RunTool("ls -A " + folder.Path()), "filler\ninstall\n");
    umount(folder.Path().c_str());
}

TEST_F(SettingsFile, KeepsModeAndOwnerAndFollowsNoPlantedLink)
{
    EXPECT_FALSE(Save("there is no file"));
    Begin("old");
    EXPECT_FALSE(CreateSettingsFile(path.c_str()));
    WriteWholeFile(folder / "victim", "untouched");
    // The link sits where a save puts its new file. Writing through it would change the victim.
    RunTool("cd " + folder.Path() + " && chown 12:34 install && chmod 640 install && ln -s victim .~install.new");
    ASSERT_TRUE(Save("new"));
    EXPECT_EQ(RunTool("stat -c '%u:%g %a' " + path), "12:34 640\n");
    EXPECT_EQ(ReadWholeFile(folder / "victim"), "untouched");
}

TEST_F(SettingsFile, WaitsForItsOwnSavesAndThenUsesTheFileThatIsThere)
{
    Begin("theirs");
    // Keeps "theirs" as a second file, which the script later moves over "install" while the save
    // below is waiting.
    rename(path.c_str(), (folder / "next").c_str());
    Begin("old");
    const std::string holder = R"(
import fcntl, os, sys, time
lock = os.open(sys.argv[1] + '/.~install.lock', os.O_RDWR | os.O_CREAT, 0o600)
fcntl.lockf(lock, fcntl.LOCK_EX)
print(flush=True)
time.sleep(0.3)
os.chmod(sys.argv[1] + '/next', 0o600)
os.rename(sys.argv[1] + '/next', sys.argv[1] + '/install'))";
    FILE* const python = popen(("/usr/bin/python3 -c " + ShellQuote(holder) + " " + folder.Path()).c_str(), "r");
    // The script prints the line break once it holds the lock, so the save cannot get in first.
    ASSERT_EQ(fgetc(python), '\n');
    EXPECT_TRUE(Save("mine"));
    EXPECT_EQ(pclose(python), 0);
    EXPECT_EQ(Stored(), "mine");
    // Mode 600 belongs to the file that was moved in during the wait. A save that had looked at
    // the old file before it got the lock would show another mode.
    EXPECT_EQ(RunTool("stat -c %a " + path), "600\n");
    EXPECT_EQ(RunTool("ls -A " + folder.Path()), "install\n");
}

// Whoever can read a settings file can lock it; that must hold back neither loads nor saves.
TEST_F(SettingsFile, IsHeldBackByNoLockOfAnotherUser)
{
    Begin("old");
    // The holder runs as another user and has to get into the folder to open the file.
    chmod(folder.Path().c_str(), 0755);
    const std::string holder = R"(
import fcntl, os, sys, time
os.setgid(65534); os.setuid(65534)
file = open(sys.argv[1] + '/install', 'rb')
fcntl.lockf(file, fcntl.LOCK_SH, 4)
fcntl.flock(file, fcntl.LOCK_SH)
print(os.getpid(), flush=True)
time.sleep(60))";
    FILE* const python = popen(("/usr/bin/python3 -c " + ShellQuote(holder) + " " + folder.Path()).c_str(), "r");
    // The script prints its own id, because the process that popen starts is a shell.
    pid_t holderId = 0;
    ASSERT_EQ(fscanf(python, "%d", &holderId), 1);
    const pid_t saver = fork();
    if (saver == 0) {
        // A save that waits for the foreign locks is ended by the alarm, and the check below
        // reports the signal.
        alarm(10);
        _exit(Save("new") && Stored() == "new" ? 0 : 1);
    }
    int status = 0;
    waitpid(saver, &status, 0);
    kill(holderId, SIGTERM);
    pclose(python);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(Stored(), "new");
}

TEST_F(SettingsFile, FollowsNoLinkAndWaitsForNoFifo)
{
    WriteWholeFile(folder / "secret", "");
    RunTool("cd " + folder.Path() + " && chown 12:34 secret && chmod 640 secret && ln -s secret install");
    // The target is empty, which the format accepts as an empty tree, so the verdict comes from
    // the link itself.
    EXPECT_EQ(LoadSettingsFile(path.c_str()).result, eLoadResult::Damaged);
    ASSERT_TRUE(Save("new"));
    EXPECT_EQ(Stored(), "new");
    // The new file takes neither owner nor mode from the link's target, and the target keeps its
    // own. The link has been put aside as the damaged file.
    EXPECT_EQ(RunTool("stat -c '%u:%g %a' " + path + " " + folder / "secret"), "0:0 664\n12:34 640\n");
    EXPECT_EQ(RunTool("readlink " + folder / ".~install.damaged-1"), "secret\n");

    const std::string fifo = folder / "lang";
    // Opening a FIFO for reading normally blocks until a writer comes, so a careless load would
    // hang here until the alarm.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const pid_t loader = fork();
    if (loader == 0) {
        alarm(10);
        const bool refused = LoadSettingsFile(fifo.c_str()).result == eLoadResult::Unreadable;
        _exit(refused && !SaveSettingsFile(fifo.c_str(), TreeOf("x")) ? 0 : 1);
    }
    int status = 0;
    waitpid(loader, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "killed by signal " << WTERMSIG(status);
}

} // namespace

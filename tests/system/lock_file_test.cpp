// The turns that processes take through a lock file, against other processes that hold it, hand it on or plant
// things at its path.
#include "support/files.h"
#include "system/io/lock_file.h"
#include "system/threads/job.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using enum cLockFile::eTake;

ino_t InodeAt(const std::string& path)
{
    struct stat status;
    return lstat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

bool LockWithRecordLock(int descriptor)
{
    struct flock whole = {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    return fcntl(descriptor, F_SETLK, &whole) == 0;
}

// Another process that holds the turn until it is told to let go. One that hands it on puts a new locked file of its
// own in the place of the old one every few milliseconds, as a line of holders that follow each other would.
class cOtherHolder
{
public:
    cOtherHolder(const std::string& path, bool handsOn)
    {
        int ready[2];
        EXPECT_TRUE(pipe(ready) == 0 && pipe(m_release) == 0);
        m_process = fork();
        if (m_process == 0) {
            close(ready[0]);
            close(m_release[1]);
            _exit(handsOn ? HandOnUntilReleased(path, ready[1]) : HoldUntilReleased(path, ready[1]));
        }
        close(ready[1]);
        close(m_release[0]);
        char taken = 0;
        EXPECT_EQ(read(ready[0], &taken, 1), 1);
        EXPECT_EQ(taken, 1);
        close(ready[0]);
    }

    ~cOtherHolder()
    {
        close(m_release[1]);
        int status = 0;
        waitpid(m_process, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    bool IsStillRunning() const { return waitpid(m_process, nullptr, WNOHANG) == 0; }

private:
    int HoldUntilReleased(const std::string& path, int ready)
    {
        cLockFile lock;
        const char taken = lock.Take(path.c_str()) == Taken;
        write(ready, &taken, 1);
        read(m_release[0], std::array<char, 1>().data(), 1);
        return 0;
    }

    int HandOnUntilReleased(const std::string& path, int ready)
    {
        const std::string next = path + ".next";
        int held = -1;
        // A waiter that starts its wait again at each hand-over would wait for all of them.
        constexpr int kHandOvers = 400, kPauseMs = 50;
        pollfd release = {m_release[0], POLLIN, 0};
        for (int count = 0; count < kHandOvers && poll(&release, 1, held < 0 ? 0 : kPauseMs) == 0; ++count) {
            const int made = open(next.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (made < 0 || !LockWithRecordLock(made) || rename(next.c_str(), path.c_str()) != 0)
                return 1;
            if (held < 0)
                write(ready, "\1", 1);
            else
                close(held);
            held = made;
        }
        return 0;
    }

    pid_t m_process = -1;
    int m_release[2] = {-1, -1};
};

// Waits for the turn on a thread of its own, which the test stops or cancels.
class cWaiter : public cJob
{
public:
    cWaiter(const std::string& path, bool bounded) : m_path(path), m_bounded(bounded) {}
    ~cWaiter() override { StopAndJoin(); }

    cLockFile::eTake taken = Failed;

private:
    int Run() override
    {
        cLockFile lock;
        taken = m_bounded ? lock.TakeWithin(m_path.c_str(), 600'000) : lock.Take(m_path.c_str());
        return 0;
    }

    std::string m_path;
    bool m_bounded;
};

} // namespace

// However a wait ends, the waiter leaves the file that another process holds where it is, and that one keeps the turn.
TEST(LockFile, AWaitThatEndsLeavesTheTurnWithItsHolder)
{
    const struct {
        bool bounded;
        // How long the stop waits before it cancels the thread: a bounded wait sees the stop flag well within 4 s.
        unsigned stopWaitMs;
    } endings[] = {
        {true, cJob::kStopWaitMs},
#ifndef __SANITIZE_ADDRESS__
        // The sanitizer trips over the guard zones of the frames that a cancellation leaves.
        {true, 0},
        {false, 0},
#endif
    };
    const cTempFolder folder;
    const std::string path = folder / "turn";
    for (const auto& ending : endings) {
        const cOtherHolder holder(path, false);
        const ino_t held = InodeAt(path);
        cWaiter waiter(path, ending.bounded);
        ASSERT_TRUE(waiter.Start());
        SleepMs(100);
        EXPECT_TRUE(waiter.StopAndWait(ending.stopWaitMs)) << ending.bounded << ending.stopWaitMs;
        EXPECT_EQ(InodeAt(path), held) << ending.bounded << ending.stopWaitMs;
        EXPECT_EQ(cLockFile().TakeWithin(path.c_str(), 0), Busy) << ending.bounded << ending.stopWaitMs;
    }
}

TEST(LockFile, ABoundedWaitEndsAtItsDeadlineOrWhenItsJobIsToStop)
{
    const cTempFolder folder;
    const std::string path = folder / "turn";
    {
        // Each hand-over shows the waiter a new file to wait for; none starts its wait again.
        const cOtherHolder holders(path, true);
        cLockFile lock;
        EXPECT_EQ(lock.TakeWithin(path.c_str(), 500), Busy);
        EXPECT_FALSE(lock.IsHeld());
        EXPECT_TRUE(holders.IsStillRunning());
    }
    const cOtherHolder holder(path, false);
    cWaiter waiter(path, true);
    ASSERT_TRUE(waiter.Start());
    waiter.RequestStop();
    // Far below the wait's ten minutes.
    ASSERT_TRUE(waiter.WaitForEnd(60'000));
    EXPECT_EQ(waiter.taken, Busy);
}

// Processes that all meet something planted at the path throw it away one at a time, and each takes the turn alone.
TEST(LockFile, ProcessesThatMeetAPlantedFileStillTakeTurns)
{
    const cTempFolder folder;
    const std::string path = folder / "turn", log = folder / "log";
    constexpr int kRounds = 30, kProcesses = 4;
    for (int round = 0; round < kRounds; ++round) {
        // Open to others, and so not a lock file of ours.
        close(open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
        chmod(path.c_str(), 0644);
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        for (int process = 0; process < kProcesses; ++process)
            if (fork() == 0) {
                close(go[1]);
                read(go[0], std::array<char, 1>().data(), 1);
                cLockFile lock;
                if (lock.TakeWithin(path.c_str(), 60'000) != Taken)
                    _exit(1);
                const int out = open(log.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
                write(out, "(", 1);
                SleepMs(20);
                write(out, ")", 1);
                _exit(0);
            }
        close(go[0]);
        close(go[1]);
        for (int process = 0; process < kProcesses; ++process) {
            int status = 0;
            wait(&status);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        char text[2 * kProcesses + 1] = {};
        const int in = open(log.c_str(), O_RDONLY | O_CLOEXEC);
        read(in, text, sizeof text - 1);
        close(in);
        unlink(log.c_str());
        ASSERT_STREQ(text, "()()()()") << "round " << round;
    }
}

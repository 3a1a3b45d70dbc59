// What the silent install of the end-to-end tests doesn't reach: the listener, and the records' other readers.
#include "app/core/app_settings.h"
#include "app/core/install/install_job.h"
#include "app/core/installed_records.h"
#include "app/core/package_turn.h"
#include "in_application.h"
#include "support/files.h"
#include "support/tools.h"
#include "system/files/file_system.h"
#include "system/io/file_io.h"
#include "system/threads/job.h"
#include "x11/framework.h"

#include <gtest/gtest.h>

#include <sanitizer/asan_interface.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A package with the files "a" and "b", which hold its version, that is ready to go to /opt/<codename>.
std::unique_ptr<cInstallContext> Prepare(const std::string& codename, const std::string& version,
                                         const std::string& more = "")
{
    // Each call overwrites the same files in /tmp, the package among them, so a test must be done
    // with one context before it prepares the next.
    WriteWholeFile("/tmp/text", version);
    WriteWholeFile("/tmp/index", "ENG = \"/tmp/text\"\n");
    WriteWholeFile("/tmp/scenario", "[General]\nlangs = ENG\n[Software]\nname = \"Name\"\neula = \"/tmp/index\"\n"
                                    "codename = \"" +
                                        codename + "\"\nversion = \"" + version +
                                        "\"\n[Install]\n"
                                        "\"/tmp/text\" = $pgm \"a\"\n\"/tmp/text\" = $pgm \"b\"\n" +
                                        more);
    cVUZUVFile package;
    cFileIO file;
    int line = 0;
    EXPECT_EQ(package.LoadScenario("/tmp/scenario", line), eScenarioResult::Done);
    EXPECT_TRUE(file.Create("/tmp/package", kFileWrite) && package.Write(&file));

    auto context = std::make_unique<cInstallContext>("/bin/true", "/tmp/package", 0);
    EXPECT_EQ(context->OpenPackage(), eStartResult::Ready);
    EXPECT_EQ(context->CompareWithInstalled(), eStartResult::Ready);
    // The comparison comes first because it can leave a target folder set, which is then kept.
    // Without one, the codename "job" gives /opt/job.
    if (!context->GetTargetFolder()) {
        EXPECT_EQ(context->ChooseTargetFolder(("/opt/" + codename).c_str()), eStartResult::Ready);
    }
    return context;
}

// Writes down the steps and questions of an install in one string, and steps in where a test asks
// for it: it can abort, run a command at step 3, or answer a question.
struct cLog : cInstallListener {
    void SetStep(int step) override
    {
        text += std::to_string(step) + ' ';
        // The command runs inside the call, so its changes are on disk before the install goes on
        // from this step.
        if (step == 3 && !atBackup.empty())
            RunTool(atBackup);
    }
    void ShowLastStep() override { text += "last"; }
    // With "2 " the first progress report between steps 2 and 3 aborts. The default matches
    // nothing, since the text ends in a space or in "last"; an empty abortAfter would match at
    // once.
    bool OnProgress(double) override { return !text.ends_with(abortAfter); }
    bool AskToTryAgain(const char* path) override
    {
        text += std::string(path) + "? ";
        // Without a remedy the answer is no. A remedy that prints something counts as failed, so
        // that a test can't ask again without end.
        return !remedy.empty() && RunTool(remedy).empty();
    }

    std::string text, abortAfter = "never", atBackup, remedy;
};

// An install whose thread is cancelled at a step, or when it asks a question.
struct cCancelledInstall : cJob, cInstallListener {
    cCancelledInstall(cInstallContext& install, int step) : context(install), cancelledStep(step) {}
    // The thread uses this object's members and overrides, so it must be joined here, before they
    // are destroyed; the base class's destructor would come too late.
    ~cCancelledInstall() override { StopAndJoin(); }

    // The job is its own listener, so the install's calls to it can cancel the thread that makes
    // them.
    int Run() override { return InstallPackage(context, this); }
    void SetStep(int step) override
    {
        if (step == cancelledStep)
            CancelHere();
    }
    // The answer false counts only if CancelHere returns, as it does while the thread has
    // cancellation disabled.
    bool AskToTryAgain(const char*) override { return CancelHere(), false; }
    static void CancelHere()
    {
#ifdef __SANITIZE_ADDRESS__
        // The sanitizer doesn't see a cancellation leave frames, and would trip over their guard zones.
        __asan_handle_no_return();
#endif
        // This only files the request, under the default deferred type. The next call acts on it
        // at this very spot, or leaves it pending while cancellation is disabled.
        pthread_cancel(pthread_self());
        pthread_testcancel();
    }

    // The context must outlive the job, so a test declares it first.
    cInstallContext& context;
    int cancelledStep;
};

// What a turn's file is while it is held.
bool IsRootsEmptyOwnerOnlyFile(const std::string& path)
{
    // lstat doesn't follow a link, so a link to a fitting file fails the check for a regular file.
    struct stat status;
    if (lstat(path.c_str(), &status) != 0)
        return false;
    const bool emptyFile = S_ISREG(status.st_mode) && status.st_size == 0;
    // The mask takes in the setuid, setgid and sticky bits too, so a mode such as 04600 doesn't
    // pass.
    const bool ownerOnly = (status.st_mode & 07777) == 0600;
    return emptyFile && ownerOnly && status.st_uid == 0;
}

} // namespace

TEST(InstallJob, KeepsTheOldVersionUnlessItGetsThrough)
{
    // InApplication takes a plain function pointer, so the body can't capture anything. A failing
    // ASSERT leaves just this body.
    InApplication([] {
        ASSERT_EQ(InstallPackage(*Prepare("job", "1.0"), nullptr), 0);
        const auto upgrade = [](cLog& log) {
            const auto context = Prepare("job", "2.0");
            InstallPackage(*context, &log);
            return context->jobResult;
        };

        cLog aborted;
        aborted.abortAfter = "2 ";
        EXPECT_EQ(upgrade(aborted), eInstallResult::Aborted);
        // The log ends without steps 3 and 4, but still shows the last step. After it come the
        // contents of a and b, "1.0" twice.
        EXPECT_EQ(aborted.text + RunTool("cat /opt/job/*"), "0 1 2 last1.01.0");

        cLog replaced;
        // At step 3 a pipe takes the place of the installed b, which the upgrade must not treat as
        // its own file.
        replaced.atBackup = "rm /opt/job/b; mkfifo /opt/job/b";
        EXPECT_EQ(upgrade(replaced), eInstallResult::ObjectInTheWay);
        // The file a must still be the old one. Copying it to b gives the next case a plain file
        // to mount.
        EXPECT_EQ(RunTool("cd /opt/job; rm b; cp a b; cat a"), "1.0");

        // A mount point can't be renamed.
        cLog asked;
        asked.atBackup = "mount -n --bind /opt/job/b /opt/job/b";
        asked.remedy = "umount -n /opt/job/b";
        EXPECT_EQ(upgrade(asked), eInstallResult::Done);
        // The question comes once, between steps 3 and 4; the remedy unmounts b, and both files
        // end up as "2.0".
        EXPECT_EQ(asked.text + RunTool("cat /opt/job/*"), "0 1 2 3 /opt/job/b? 4 last2.02.0");
        // A record left behind would upset the test that counts the recorded packages and expects
        // none at its end, if both use one store.
        EXPECT_TRUE(cInstalledRecord("job").Delete());
    });
}

TEST(InstallJob, LeavesNoFolderThatItMadeWhenItFails)
{
    InApplication([] {
        ASSERT_EQ(InstallPackage(*Prepare("folders", "1.0"), nullptr), 0);
        // These two files need the new folders "new" and "new/deep", the second inside the first.
        const std::string deeper = "\"/tmp/text\" = $pgm \"new/deep/c\"\n\"/tmp/text\" = $pgm \"new/d\"\n";
        for (const char* abortAfter : {"3 ", "4 "}) {
            cLog aborted;
            aborted.abortAfter = abortAfter;
            const auto context = Prepare("folders", "2.0", deeper);
            InstallPackage(*context, &aborted);
            EXPECT_EQ(context->jobResult, eInstallResult::Aborted);
            EXPECT_EQ(RunTool("cd /opt/folders && find | sort"), ".\n./a\n./b\n") << abortAfter;
        }
        // Now "new" stands before the install and holds a file of someone else's, so it must stay,
        // while "new/deep" must still go.
        RunTool("mkdir /opt/folders/new && touch /opt/folders/new/mine");
        cLog aborted;
        aborted.abortAfter = "3 ";
        InstallPackage(*Prepare("folders", "2.0", deeper), &aborted);
        EXPECT_EQ(RunTool("cd /opt/folders && find | sort"), ".\n./a\n./b\n./new\n./new/mine\n");
        EXPECT_TRUE(cInstalledRecord("folders").Delete());
    });
}

TEST(InstallJob, IsNeverCancelledWithFilesMissing)
{
    InApplication([] {
        // No step has the number -1, so with kAtQuestion the cancellation comes from AskToTryAgain
        // alone.
        constexpr int kAtQuestion = -1, kApplying = 4;
        const auto filesAfterCancelling = [](int step) {
            const auto context = Prepare("cancelled", "2.0");
            cCancelledInstall job(*context, step);
            EXPECT_TRUE(job.Start() && job.WaitForEnd(60'000));
            EXPECT_EQ(context->jobResult, eInstallResult::Unfinished);
            // A missing file would show up as cat's error message in the compared text, and "true"
            // keeps the command's exit code at zero.
            return RunTool("cd /opt/cancelled; cat a b 2>&1; true");
        };
        ASSERT_EQ(InstallPackage(*Prepare("cancelled", "1.0"), nullptr), 0);

        // A mount point can't be renamed.
        RunTool("mount -n --bind /opt/cancelled/b /opt/cancelled/b");
        // The mounted b brings up the question, and a cancellation there must leave both old files
        // in place.
        EXPECT_EQ(filesAfterCancelling(kAtQuestion), "1.01.0");
        RunTool("umount -n /opt/cancelled/b");
        // Cancelled at step 4, the install must still bring both new files into place, though its
        // result stays Unfinished.
        EXPECT_EQ(filesAfterCancelling(kApplying), "2.02.0");
        EXPECT_TRUE(cInstalledRecord("cancelled").Delete());
    });
}

TEST(InstalledRecords, AreListedDeprecatedAndDeleted)
{
    InApplication([] {
        for (const char* const codename : {"any", "two", "three"})
            ASSERT_EQ(InstallPackage(*Prepare(codename, "2.5"), nullptr), 0);
        // The installed 2.5 meets "*" and "2" but not "3", and "no" isn't installed, so just "any"
        // and "two" are expected.
        const auto context =
            Prepare("new", "1.0", "[Deprecates]\n\"any\" = *\n\"two\" = \"2\"\n\"three\" = \"3\"\n\"no\" = *\n");
        std::string commands;
        for (const sDeprecatedPackage& old : context->deprecatedPackages)
            commands += std::string(old.uninstallCommand.View()) + ';';
        EXPECT_EQ(commands, R"("/usr/bin/pkgdeck" uninstall "any";"/usr/bin/pkgdeck" uninstall "two";)");

        // Now it is in both stores.
        AppSettings()->SetU64("install/two/files", UINT64_MAX);
        ASSERT_TRUE(AppSettings()->SaveAll());
        // The absurd file count must not mislead the reader: the two files that exist are found.
        EXPECT_EQ(cInstalledRecord("two").GetExistingFiles(kRecordedFiles).Count(), 2u);
        // The package "two" is now in both stores but must be listed once.
        EXPECT_EQ(ListRecordedPackages().Count(), 3u);

        // This is a path inside the record of "two", not a codename, so it must neither be found
        // nor delete part of that record.
        EXPECT_FALSE(cInstalledRecord("two/ver").Exists() || cInstalledRecord("two/ver").Delete());
        // A folder at this path makes the deletion fail, and a failed deletion must leave the
        // version record.
        RunTool("mkdir /etc/pyxcfg/pyx/.~install.new");
        EXPECT_FALSE(cInstalledRecord("any").Delete());
        EXPECT_TRUE(HasVersionRecord("any"));
        RunTool("rmdir /etc/pyxcfg/pyx/.~install.new");
        // The list is fetched once, before the first deletion. The check comes before each
        // deletion, so it also covers the last package left.
        for (const _guardchar<char>& codename : ListRecordedPackages()) {
            EXPECT_TRUE(AnyPackageInstalled());
            EXPECT_TRUE(cInstalledRecord(codename.text).Delete());
        }
    });
    // A second run shows that the deletions outlast the application that made them.
    InApplication([] { EXPECT_FALSE(AnyPackageInstalled()); });
}

// Only a process of the same user holds a package's turn; whatever else lies at its path is thrown away, and a file
// that a crashed holder left is taken over. A codename of any length has a turn of its own.
TEST(PackageTurn, IsHeldBackOnlyByAProcessOfTheSameUser)
{
    InApplication([] {
        using enum cLockFile::eTake;
        const std::string path = "/etc/pyxcfg/pyx/.~turned.install-turn";
        // Each command lacks its last argument, the path, which the loop appends; sh receives it
        // as $0. The file from "install" differs from a real turn's file in its owner alone.
        const char* const plants[] = {
            "ln -s /etc/passwd ",
            "mkfifo ",
            "install -m 600 -o 1234 /dev/null ",
            "sh -c 'mkdir -p \"$0/inside\" && ln -s /etc \"$0/link\"' ",
            "python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' ",
        };
        for (const char* planted : plants) {
            RunTool(planted + path);
            cPackageTurn turn;
            EXPECT_EQ(turn.Take("turned", 0), Taken) << planted;
            // This has to be checked while the turn is held, since Release removes the file.
            EXPECT_TRUE(IsRootsEmptyOwnerOnlyFile(path)) << planted;
            turn.Release();
            EXPECT_EQ(GetPathType(path.c_str()), ePathType::None) << planted;
        }

        int ready[2], release[2];
        ASSERT_TRUE(pipe(ready) == 0 && pipe(release) == 0);
        const pid_t holder = fork();
        if (holder == 0) {
            // If the child kept its own copy of this end, its read below would never see the end
            // of the pipe.
            close(release[1]);
            cPackageTurn turn;
            char byte = turn.Take("turned") == Taken;
            write(ready[1], &byte, 1);
            // Blocks, with the turn held, until the parent closes its end of the pipe.
            read(release[0], &byte, 1);
            // _exit runs no destructors, so the turn isn't released and its file stays behind, as
            // after a crash.
            _exit(0);
        }
        close(release[0]);
        // With this end closed here, a child that dies early makes the read below return 0 instead
        // of hanging.
        close(ready[1]);
        char taken = 0;
        ASSERT_EQ(read(ready[0], &taken, 1), 1);
        ASSERT_EQ(taken, 1);
        cPackageTurn turn;
        EXPECT_EQ(turn.Take("turned", 200), Busy);
        EXPECT_EQ(cPackageTurn().Take("other", 0), Taken);
        close(release[1]);
        // The holder must be gone before the next Take, which doesn't wait.
        waitpid(holder, nullptr, 0);
        EXPECT_EQ(turn.Take("turned", 0), Taken);
        close(ready[0]);

        // The names differ only in their 255th character, so a file name made from a shortened
        // codename would mix them up.
        const std::string longest(255, 'x'), almost = std::string(254, 'x') + 'y';
        cPackageTurn first, second;
        EXPECT_EQ(first.Take(longest.c_str(), 0), Taken);
        EXPECT_EQ(second.Take(almost.c_str(), 0), Taken);
        // The three are "turned" and the two long names; the turn of "other" was a temporary and
        // is already released.
        EXPECT_EQ(RunTool("ls -A /etc/pyxcfg/pyx | grep -c install-turn"), "3\n");
    });
}

// What the folder chooser takes: a folder that names one place from every process, for as long as it stands, by its
// text and by where this machine's links lead.
TEST(InstallContext, RefusesAChosenFolderThatNamesNoOnePlace)
{
    RunTool("rm -rf /opt/views && mkdir -p /opt/views /opt/real && ln -s /proc/self/cwd /opt/views/cwd && "
            "ln -s /dev/fd /opt/views/fd && ln -s cwd /opt/views/again && ln -s /opt/real /opt/views/real");
    InApplication([] {
        // One context serves all the cases, so a refusal must not spoil a later choice. Nothing is
        // installed, so there is no record to delete.
        const std::unique_ptr<cInstallContext> context = Prepare("tool", "1.0");
        const std::pair<const char*, eStartResult> cases[] = {
            {"shared", eStartResult::BadTargetPath},
            {"/proc/self/cwd/app", eStartResult::BadTargetPath},
            {"/proc/thread-self/cwd", eStartResult::BadTargetPath},
            {"//proc/self/root/opt/app", eStartResult::BadTargetPath},
            {"/dev/fd/3/app", eStartResult::BadTargetPath},
            {"/dev/stdout/app", eStartResult::BadTargetPath},
            {"/opt/app/..", eStartResult::BadTargetPath},
            {"/opt/./app", eStartResult::BadTargetPath},
            {"/opt/views/cwd/app", eStartResult::BadTargetPath},
            {"/opt/views/fd/3/app", eStartResult::BadTargetPath},
            {"/opt/views/again/app", eStartResult::BadTargetPath},
            {"/opt/views/real/app", eStartResult::Ready},
            {"/opt/views/new/app", eStartResult::Ready},
        };
        for (const auto& [folder, result] : cases)
            EXPECT_EQ(context->ChooseTargetFolder(folder), result) << folder;
    });
}

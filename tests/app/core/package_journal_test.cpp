#include "app/core/package_journal.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

sPackageJournal SomeUninstall()
{
    sPackageJournal journal;
    journal.work = sPackageJournal::eWork::Uninstall;
    journal.version = 0x0002000100000000;
    journal.installTime = 1'700'000'000;
    journal.committed = true;
    journal.folder = "/opt/tool";
    journal.files = {{"/opt/tool/a", "/opt/tool/a.bkp", true}, {"/opt/tool/new\nline", "/opt/tool/b.bkp1", false}};
    journal.dropped = {"/opt/tool/old"};
    journal.shortcuts = {"/usr/share/applications/tool.desktop"};
    return journal;
}

} // namespace

TEST(PackageJournal, ReadsBackWhatItWrote)
{
    const cTempFolder folder;
    const cJournalFile file(folder / ".~tool.journal");
    sPackageJournal read;
    EXPECT_EQ(file.Read(read), cJournalFile::eRead::Missing);
    ASSERT_TRUE(file.Write(SomeUninstall()));
    ASSERT_EQ(file.Read(read), cJournalFile::eRead::Read);
    const sPackageJournal written = SomeUninstall();
    EXPECT_EQ(read.work, written.work);
    EXPECT_EQ(std::tie(read.version, read.installTime, read.committed, read.folder),
              std::tie(written.version, written.installTime, written.committed, written.folder));
    EXPECT_EQ(read.files, written.files);
    EXPECT_EQ(std::tie(read.dropped, read.shortcuts), std::tie(written.dropped, written.shortcuts));
    EXPECT_TRUE(file.Remove());
    EXPECT_EQ(file.Read(read), cJournalFile::eRead::Missing);
}

TEST(PackageJournal, TakesNothingButAWholeJournal)
{
    const std::string whole = EncodeJournal(SomeUninstall());
    const std::string cases[] = {
        "",
        whole.substr(0, whole.size() - 1),
        whole + "x",
        whole + std::string(1, '\0'),
        std::string(whole).replace(0, 7, "pkgdesk"),
        // A list far longer than the bytes that follow it.
        std::string(whole).replace(whole.find("/opt/tool/a") - 2, 1, "9"),
        std::string(whole).replace(whole.find("/opt/tool/a") - 2, 1, "99999999999999999999999"),
        // A work that no version of the program writes.
        std::string(whole).replace(whole.find('\0') + 1, 1, "3"),
    };
    for (const std::string& bytes : cases)
        EXPECT_FALSE(DecodeJournal(bytes)) << testing::PrintToString(bytes);
    EXPECT_TRUE(DecodeJournal(whole));
}

// What a journal says is done with root's rights, so one that another user could have written is not believed.
TEST(PackageJournal, BelievesOnlyItsOwnFile)
{
    const cTempFolder folder;
    const std::string path = folder / ".~tool.journal";
    const cJournalFile file(path);
    ASSERT_TRUE(file.Write(SomeUninstall()));
    sPackageJournal read;
    ASSERT_EQ(chmod(path.c_str(), 0620), 0);
    EXPECT_EQ(file.Read(read), cJournalFile::eRead::Unusable);
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    // These tests run as root of the sandbox.
    ASSERT_EQ(chown(path.c_str(), 1234, 1234), 0);
    EXPECT_EQ(file.Read(read), cJournalFile::eRead::Unusable);
    const std::string link = folder / ".~other.journal";
    ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
    EXPECT_EQ(cJournalFile(link).Read(read), cJournalFile::eRead::Unusable);
}

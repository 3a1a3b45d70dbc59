#include "app/core/package_journal.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace std::string_literals;

namespace {

sPackageJournal SomeUninstall()
{
    sPackageJournal journal;
    journal.work = sPackageJournal::eWork::Uninstall;
    journal.version = 0x0002000100000000;
    journal.installTime = 1'700'000'000;
    journal.committed = true;
    journal.folder = "/opt/tool";
    journal.files = {{"/opt/tool/a", "/opt/tool/a.bkp", true, {}, ""},
                     {"/opt/tool/new\nline", "/opt/tool/b.02.bkp", false, "/opt/tool/new\nline.01.tmp", "2049:12"}};
    journal.dropped = {{"/opt/tool/old", "2049:13:1700000000.5"}, {"/opt/tool/link", std::nullopt}};
    journal.shortcuts = {"/usr/share/applications/tool.desktop"};
    journal.entries = {{"/usr/share/applications/pyx-a.desktop", "/usr/share/applications/pyx-a.desktop.01.tmp",
                        "/usr/share/applications/pyx-a.desktop.01.bkp", true, EntryDigest("[Desktop Entry]\n")},
                       {"/usr/share/applications/pyx-b.desktop", "/usr/share/applications/pyx-b.desktop.02.tmp",
                        "/usr/share/applications/pyx-b.desktop.02.bkp", false, ""}};
    journal.leftovers = {"/usr/bin/pkgdeck.tmp"};
    journal.madeFolders = {{{"/opt/tool", "2049:10:1700000000.5"}, {"/opt/tool/bin", "2049:11"}}};
    return journal;
}

// An older form's journal of an install into /opt/tool, not yet committed, and what follows the folder in that form.
std::string OlderInstallJournal(int form, std::string_view rest)
{
    return "pkgdeck journal "s + std::to_string(form) + "\0"s + "1\0"s + "65536\0"s + "1700000000\0"s + "0\0"s +
           "/opt/tool\0"s + std::string(rest);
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
    EXPECT_EQ(std::tie(read.entries, read.leftovers), std::tie(written.entries, written.leftovers));
    EXPECT_EQ(read.madeFolders, written.madeFolders);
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

// An interruption of an older version of the program is settled too: its journal had no entries and no leftovers.
TEST(PackageJournal, ReadsTheFirstForm)
{
    const std::string first = OlderInstallJournal(1, "1\0"
                                                     "/opt/tool/a\0"
                                                     "/opt/tool/a.bkp\0"
                                                     "1\0"
                                                     "0\0"
                                                     "1\0"
                                                     "/usr/share/applications/pyx-tool.desktop\0"s);
    const auto read = DecodeJournal(first);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->work, sPackageJournal::eWork::Install);
    const sPackageJournal::sFile file{"/opt/tool/a", "/opt/tool/a.bkp", true, "/opt/tool/a.tmp", std::nullopt};
    EXPECT_EQ(read->files, std::vector{file});
    EXPECT_EQ(read->shortcuts, std::vector<std::string>{"/usr/share/applications/pyx-tool.desktop"});
    EXPECT_TRUE(read->entries.empty() && read->leftovers.empty());
    EXPECT_FALSE(DecodeJournal(first + "0\0"s + "0\0"s));
}

// The second form wrote each entry beside its path at fixed names, and kept no digest of its text.
TEST(PackageJournal, ReadsTheSecondForm)
{
    const std::string second = OlderInstallJournal(2, "0\0"
                                                      "0\0"
                                                      "0\0"
                                                      "1\0"
                                                      "/usr/share/applications/pyx-tool.desktop\0"
                                                      "/usr/share/applications/pyx-tool.desktop.bkp\0"
                                                      "1\0"
                                                      "1\0"
                                                      "/usr/bin/pkgdeck.0123456789abcdef.tmp\0"s);
    const auto read = DecodeJournal(second);
    ASSERT_TRUE(read);
    const sPackageJournal::sEntry entry{"/usr/share/applications/pyx-tool.desktop",
                                        "/usr/share/applications/pyx-tool.desktop.tmp",
                                        "/usr/share/applications/pyx-tool.desktop.bkp", true, std::nullopt};
    EXPECT_EQ(read->entries, std::vector{entry});
    EXPECT_EQ(read->leftovers, std::vector<std::string>{"/usr/bin/pkgdeck.0123456789abcdef.tmp"});
    EXPECT_FALSE(DecodeJournal(second + "\0"s));
}

// The third form wrote each file beside its path at fixed names, and kept nothing that tells the file that it put
// there: they count as the install's own.
TEST(PackageJournal, ReadsTheThirdForm)
{
    const std::string third = OlderInstallJournal(3, "1\0"
                                                     "/opt/tool/a\0"
                                                     "/opt/tool/a.bkp\0"
                                                     "0\0"
                                                     "0\0"
                                                     "0\0"
                                                     "0\0"
                                                     "0\0"s);
    const auto read = DecodeJournal(third);
    ASSERT_TRUE(read);
    const sPackageJournal::sFile file{"/opt/tool/a", "/opt/tool/a.bkp", false, "/opt/tool/a.tmp", std::nullopt};
    EXPECT_EQ(read->files, std::vector{file});
    EXPECT_FALSE(DecodeJournal(std::string(third).replace(16, 1, "4")));
}

// The fourth form kept nothing that tells the dropped files of the previous version: any file at their paths counts.
TEST(PackageJournal, ReadsTheFourthForm)
{
    const std::string fourth = OlderInstallJournal(4, "0\0"
                                                      "1\0"
                                                      "/opt/tool/old\0"
                                                      "0\0"
                                                      "0\0"
                                                      "0\0"s);
    const auto read = DecodeJournal(fourth);
    ASSERT_TRUE(read);
    const sPackageJournal::sDropped dropped{"/opt/tool/old", std::nullopt};
    EXPECT_EQ(read->dropped, std::vector{dropped});
    EXPECT_FALSE(DecodeJournal(std::string(fourth).replace(16, 1, "5")));
}

// An install that has not yet said which folders it made says so, and a journal of the fifth form said nothing.
TEST(PackageJournal, TellsAJournalThatNamesNoMadeFoldersFromOneThatSaysNone)
{
    sPackageJournal journal = SomeUninstall();
    for (const std::optional<tMadeFolders>& made : {std::optional<tMadeFolders>(), std::optional(tMadeFolders())}) {
        journal.madeFolders = made;
        const auto read = DecodeJournal(EncodeJournal(journal));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->madeFolders, made);
    }
    const std::string fifth = OlderInstallJournal(5, "0\0"
                                                     "0\0"
                                                     "0\0"
                                                     "0\0"
                                                     "0\0"s);
    const auto read = DecodeJournal(fifth);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->madeFolders, std::nullopt);
    // The sixth form says it, and a list that it says nothing of must be empty.
    EXPECT_FALSE(DecodeJournal(std::string(fifth).replace(16, 1, "6")));
    EXPECT_TRUE(DecodeJournal(std::string(fifth).replace(16, 1, "6") + "0\0"
                                                                       "0\0"s));
    EXPECT_FALSE(DecodeJournal(std::string(fifth).replace(16, 1, "6") + "0\0"
                                                                        "1\0"
                                                                        "/opt/tool\0"
                                                                        "1:2\0"s));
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

// Earlier versions could write down paths relative to no folder, or below /proc, which would be taken in whatever
// folder the next operation of the package runs in, or as that process sees itself, and folders with "." or "..".
TEST(PackageJournal, BelievesNoPathThatNamesAnotherPlaceForEachProcess)
{
    const cTempFolder folder;
    const cJournalFile file(folder / ".~tool.journal");
    using Change = void (*)(sPackageJournal&);
    const Change changes[] = {
        [](sPackageJournal& journal) { journal.folder = "tool"; },
        [](sPackageJournal& journal) { journal.files[0].path = "tool/a"; },
        [](sPackageJournal& journal) { journal.files[1].aside = "./b.02.bkp"; },
        [](sPackageJournal& journal) { journal.files[1].draft = "new.01.tmp"; },
        [](sPackageJournal& journal) { journal.dropped[0].path = "~/old"; },
        [](sPackageJournal& journal) { journal.shortcuts[0] = "tool.desktop"; },
        [](sPackageJournal& journal) { journal.entries[1].aside = "pyx-b.desktop.02.bkp"; },
        [](sPackageJournal& journal) { journal.leftovers[0] = "pkgdeck.tmp"; },
        [](sPackageJournal& journal) { journal.folder = "/proc/self/cwd/tool"; },
        [](sPackageJournal& journal) { journal.folder = "/opt/tool/.."; },
        [](sPackageJournal& journal) { journal.folder = "/opt/./tool"; },
        [](sPackageJournal& journal) { journal.files[0].path = "/dev/fd/3/a"; },
        [](sPackageJournal& journal) { journal.files[1].aside = "//proc/thread-self/cwd/b.02.bkp"; },
        [](sPackageJournal& journal) { journal.shortcuts[0] = "/opt/../proc/self/root/tool.desktop"; },
    };
    sPackageJournal read;
    for (const Change change : changes) {
        sPackageJournal journal = SomeUninstall();
        change(journal);
        ASSERT_TRUE(file.Write(journal));
        EXPECT_EQ(file.Read(read), cJournalFile::eRead::Unusable);
    }
    sPackageJournal withoutFolder = SomeUninstall();
    withoutFolder.folder.clear();
    ASSERT_TRUE(file.Write(withoutFolder));
    EXPECT_EQ(file.Read(read), cJournalFile::eRead::Read);
}

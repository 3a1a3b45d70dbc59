#include "app/core/installed_files.h"
#include "support/files.h"
#include "system/files/file_system.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <string>
#include <thread>
#include <unistd.h>

TEST(InstalledFiles, JudgesAPathByItsNearestAncestor)
{
    const cTempFolder folder;
    WriteWholeFile(folder / "file", "");
    const std::pair<std::string, eCreatable> cases[] = {
        {folder / "new/app/bin", eCreatable::Yes},
        {folder / "/new//", eCreatable::Yes},
        // The sandbox of an ordinary user has no right to the machine's own root folder.
        {"/no-such-folder/app", IsWritablePath("/") ? eCreatable::Yes : eCreatable::NotWritable},
        {folder / "file/a/b", eCreatable::BelowNonFolder},
        {folder / "file", eCreatable::Invalid},
        {"no-such-folder/app", eCreatable::Invalid},
        {"", eCreatable::Invalid},
    };
    for (const auto& [path, result] : cases)
        EXPECT_EQ(CheckCreatablePath(path.c_str()), result) << path;
}

TEST(InstalledFiles, RemovesEmptyFoldersOnlyWithinTheInstallFolder)
{
    const struct {
        const char *file, *installFolder, *gone, *left;
    } cases[] = {
        {"/tmp/a/p/bin/x", "/tmp/a/p/", "/tmp/a/p", "/tmp/a"},
        {"/tmp/b/p2/x", "/tmp/b", "/tmp/b", "/tmp"},
        {"/tmp/c/p2/x", "/tmp/c/p", "/tmp/c/p2/x", "/tmp/c/p2"},
        {"/tmp/d/x", nullptr, "/tmp/d/x", "/tmp/d"},
        {"/usr/local/libexec/p/x", "/usr/local", "/usr/local/libexec/p", "/usr/local/libexec"},
        {"/tmp/home/p/x", "/tmp/home", "/tmp/home/p", "/tmp/home"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(MakeParentDirectories(c.file) && (!c.installFolder || MakeDirectories(c.installFolder)));
        WriteWholeFile(c.file, "");
        EXPECT_TRUE(RemoveFileAndEmptyFolders(c.file, c.installFolder));
        EXPECT_EQ(GetPathType(c.gone), ePathType::None) << c.file;
        EXPECT_EQ(GetPathType(c.left), ePathType::Directory) << c.file;
    }
    EXPECT_FALSE(RemoveFileAndEmptyFolders("/tmp/d", "/tmp"));
}

// Two installs that need the same new folders at once: each folder is counted by exactly one of them, so that a failing
// one never takes away what the other just made for its own files.
TEST(InstalledFiles, CountsAsMadeOnlyTheFoldersThatItsOwnCallMade)
{
    const cTempFolder folder;
    for (int round = 0; round < 200; ++round) {
        const std::string top = folder / ("r" + std::to_string(round));
        _chainlist<_guardchar<char>> first, second;
        std::atomic<bool> go = false;
        std::thread other([&] {
            while (!go) {
            }
            EXPECT_TRUE(MakeParentDirectories((top + "/a/b/c/one").c_str(), first));
        });
        go = true;
        EXPECT_TRUE(MakeParentDirectories((top + "/a/b/c/two").c_str(), second));
        other.join();
        EXPECT_EQ(first.Count() + second.Count(), 4) << round;
        for (const auto& made : first)
            EXPECT_EQ(std::ranges::count(second, made), 0) << made.Text();
    }
}

// However long the path's own name, the name beside it fits, and keeps whole letters; no two calls give one name.
TEST(InstalledFiles, ChoosesARandomNameBesideThePathThatFits)
{
    const cTempFolder folder;
    std::string twoByteLetters = "x";
    while (twoByteLetters.size() < NAME_MAX)
        twoByteLetters += "\xC3\xA9";
    constexpr size_t kRandomPart = 1 + 16 + 4; // ".", hexadecimal digits, ".tmp"
    const struct {
        std::string name;
        size_t kept; // bytes of the name before the random part
    } cases[] = {
        {"pkgdeck", 7},
        {std::string(NAME_MAX, 'a'), NAME_MAX - kRandomPart},
        // The cut falls within a letter, which goes whole.
        {twoByteLetters, NAME_MAX - kRandomPart - 1},
    };
    for (const auto& [name, kept] : cases) {
        std::string first, second;
        ASSERT_TRUE(RandomPathBeside(folder / name, ".tmp", first));
        ASSERT_TRUE(RandomPathBeside(folder / name, ".tmp", second));
        EXPECT_NE(first, second);
        const std::string_view made = std::string_view(first).substr(first.rfind('/') + 1);
        EXPECT_EQ(made.substr(0, kept), std::string_view(name).substr(0, kept));
        EXPECT_EQ(made.size(), kept + kRandomPart) << made;
        EXPECT_TRUE(made.ends_with(".tmp"));
        EXPECT_TRUE(WriteNewFile(first.c_str(), "new", 0644)) << made;
        EXPECT_TRUE(IsRandomNameBeside(made, name, ".tmp")) << made;
    }
}

// A name of that form, and only such a name, is one that the random names beside a path take.
TEST(InstalledFiles, KnowsTheRandomNamesBesideAPath)
{
    const struct {
        const char* name;
        bool isRandom;
    } cases[] = {
        {"out.run.0123456789abcdef.draft", true},   {"out.run.cafe.draft", false},
        {"out.run.0123456789abcdef0.draft", false}, {"out.run.0123456789ABCDEF.draft", false},
        {"out.run.0123456789abcdeg.draft", false},  {"out.run-0123456789abcdef.draft", false},
        {"out.ru.0123456789abcdef.draft", false},   {"out.run.0123456789abcdef.tmp", false},
    };
    for (const auto& [name, isRandom] : cases)
        EXPECT_EQ(IsRandomNameBeside(name, "out.run", ".draft"), isRandom) << name;
}

// Whatever lies at the name, a file or a link, it stays as it was, and nothing is made where a link points.
TEST(InstalledFiles, WritesANewFileOnlyWhereNothingIs)
{
    const cTempFolder folder;
    WriteWholeFile(folder / "file", "kept");
    ASSERT_EQ(symlink((folder / "target").c_str(), (folder / "link").c_str()), 0);
    EXPECT_FALSE(WriteNewFile((folder / "file").c_str(), "new", 0644));
    EXPECT_FALSE(WriteNewFile((folder / "link").c_str(), "new", 0644));
    EXPECT_EQ(ReadWholeFile(folder / "file"), "kept");
    EXPECT_EQ(GetOwnPathType((folder / "target").c_str()), ePathType::None);
    EXPECT_TRUE(WriteNewFile((folder / "new").c_str(), "new", 0644));
    EXPECT_EQ(ReadWholeFile(folder / "new"), "new");
}

TEST(InstalledFiles, SetAsideKeepsAFileAtItsPathAndMovesALink)
{
    const cTempFolder folder;
    const std::string file = folder / "file", link = folder / "link";
    WriteWholeFile(file, "old");
    ASSERT_EQ(symlink(file.c_str(), link.c_str()), 0);
    EXPECT_TRUE(SetAsideIfWritable(file.c_str(), (folder / "file.bkp").c_str()));
    EXPECT_TRUE(AreOneFile(file.c_str(), (folder / "file.bkp").c_str()));
    EXPECT_TRUE(SetAsideIfWritable(link.c_str(), (folder / "link.bkp").c_str()));
    EXPECT_EQ(GetOwnPathType(link.c_str()), ePathType::None);
    EXPECT_EQ(GetOwnPathType((folder / "link.bkp").c_str()), ePathType::Link);
    EXPECT_FALSE(AreOneFile(link.c_str(), (folder / "link.bkp").c_str()));
}

// A file made where another was deleted may get its inode number, so the birth time tells them apart; a text noted by
// an earlier version, without a birth time, still matches its file.
TEST(InstalledFiles, TellsAFileByItsIdentity)
{
    const cTempFolder folder;
    const std::string path = folder / "a";
    ASSERT_TRUE(WriteNewFile(path.c_str(), "a", 0644));
    const std::string identity = FileIdentityText(path.c_str());
    const std::string deviceAndInode = identity.substr(0, identity.find(':', identity.find(':') + 1));
    const struct {
        std::string noted, now;
        bool same;
    } cases[] = {
        {identity, identity, true},
        {deviceAndInode, identity, true},
        {deviceAndInode + "1", identity, false},
        {identity, deviceAndInode + ":1.2", identity == deviceAndInode + ":1.2"},
        {"", "", false},
        {identity, "", false},
        {"", identity, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSameFile(c.noted, c.now), c.same) << c.noted << " " << c.now;
    EXPECT_NE(deviceAndInode, identity) << "no birth time on this file system";
    EXPECT_EQ(FileIdentityText(folder.Path().c_str()), "");
}

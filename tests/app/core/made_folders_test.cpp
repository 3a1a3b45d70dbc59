#include "app/core/made_folders.h"
#include "app/core/own_paths.h"
#include "support/files.h"
#include "system/files/file_system.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

// Only the very folders that were made go, and only while empty: not one made again at the path since, not one that
// a link there leads to, and not one that holds anything.
TEST(MadeFolders, RemovesOnlyTheEmptyFoldersThatWereMade)
{
    const cTempFolder folder;
    const std::string names[] = {"made", "made/a", "made/a/b", "full", "again", "link", "real"};
    _chainlist<_guardchar<char>> paths;
    for (const std::string& name : names) {
        ASSERT_TRUE(MakeDirectories((folder / name).c_str()));
        paths.Append(_guardchar<char>((folder / name).c_str()));
    }
    const tMadeFolders made = NoteMadeFolders(paths);
    ASSERT_EQ(made.size(), std::size(names));
    WriteWholeFile(folder / "full/x", "");
    // Another folder at a path where one was made, and a link in place of another.
    ASSERT_TRUE(RemoveDirectory((folder / "again").c_str()) && MakeDirectories((folder / "again").c_str()));
    ASSERT_TRUE(RemoveDirectory((folder / "link").c_str()));
    ASSERT_EQ(symlink((folder / "real").c_str(), (folder / "link").c_str()), 0);
    // Listed parents first, as made: the deepest still goes first.
    RemoveEmptyMadeFolders(made, cOtherPackagesPaths("tool"));
    for (const char* const gone : {"made", "real"})
        EXPECT_EQ(GetOwnPathType((folder / gone).c_str()), ePathType::None) << gone;
    EXPECT_EQ(GetOwnPathType((folder / "full/x").c_str()), ePathType::File);
    EXPECT_EQ(GetOwnPathType((folder / "again").c_str()), ePathType::Directory);
    EXPECT_EQ(GetOwnPathType((folder / "link").c_str()), ePathType::Link);
}

// An upgrade's record keeps what the earlier installs made while it stands, and says nothing where their record said
// nothing.
TEST(MadeFolders, KeepsWhatStandsOfEarlierInstalls)
{
    const cTempFolder folder;
    _chainlist<_guardchar<char>> paths;
    for (const char* const name : {"old", "gone", "new"}) {
        ASSERT_TRUE(MakeDirectories((folder / name).c_str()));
        paths.Append(_guardchar<char>((folder / name).c_str()));
    }
    const tMadeFolders made = NoteMadeFolders(paths);
    ASSERT_TRUE(RemoveDirectory((folder / "gone").c_str()));
    const tMadeFolders earlier = {made[0], made[1], made[2]};
    EXPECT_EQ(MadeFoldersToRecord(earlier, {}, {made[2]}), (tMadeFolders{made[0], made[2]}));
    EXPECT_EQ(MadeFoldersToRecord(std::nullopt, {}, made), std::nullopt);
}

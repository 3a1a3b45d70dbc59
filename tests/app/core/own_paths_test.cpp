#include "app/core/own_paths.h"
#include "support/files.h"
#include "system/files/file_system.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

// Every spelling of one entry of a folder gives one place, and a second name of the same file another.
TEST(OwnPaths, GivesOnePlaceToEachEntryHoweverItsPathIsSpelt)
{
    const cTempFolder folder;
    ASSERT_TRUE(MakeDirectories((folder / "real/sub").c_str()));
    ASSERT_EQ(symlink((folder / "real").c_str(), (folder / "alias").c_str()), 0);
    WriteWholeFile(folder / "real/x", "x");
    ASSERT_EQ(link((folder / "real/x").c_str(), (folder / "real/second").c_str()), 0);
    const struct {
        std::string path;
        bool same;
    } cases[] = {
        {folder / "alias/x", true},           {folder / "real/../real/x", true}, {folder / "real/sub/../x", true},
        {folder / "alias/sub/../x", true},    {folder / "real//x", true},        {folder / "real/./x", true},
        {folder / "real/x-not-there", false}, {folder / "real/sub/x", false},    {folder / "real/second", false},
        {folder / "real/x/", false},
    };
    cPlaces places;
    const sPlace real = places.Of(folder / "real/x");
    for (const auto& c : cases)
        EXPECT_EQ(places.Of(c.path) == real, c.same) << c.path;
    // Nothing can stand where no folder is: such paths keep their spelling, with its fillers gone.
    EXPECT_EQ(places.Of(folder / "none//x"), places.Of(folder / "none/./x"));
    EXPECT_NE(places.Of(folder / "none/x"), places.Of(folder / "none/y"));
}

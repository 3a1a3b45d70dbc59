/*
 * Checks where shared and per-user settings folders are made and which places a file browser
 * offers as roots. The tests work on the real /etc and /media, so the fixture stops them outside a
 * sandbox and sets HOME afresh for each one.
 */
#include "support/tools.h"
#include "system/files/browse_roots.h"
#include "system/files/places.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

namespace {

struct Places : testing::Test {
    void SetUp() override
    {
        ASSERT_NE(getenv("PKGDECK_TEST_SANDBOX"), nullptr) << "These tests change /etc and /media";
        setenv("HOME", "/tmp/home", 1);
    }
};

} // namespace

TEST_F(Places, SharedFoldersAreReadableWhateverTheUmask)
{
    RunTool("rm -rf /etc/pyxcfg");
    _guardchar<char> path;
    const mode_t previous = umask(077);
    // The second call meets the folders that the first one made and must succeed as well. With
    // this umask alone they would get mode 700.
    EXPECT_TRUE(GetSharedConfigDirectory("name", path) && GetSharedConfigDirectory("name", path));
    umask(previous);
    EXPECT_EQ(path.View(), "/etc/pyxcfg/name");
    EXPECT_EQ(RunTool("stat -c %a /etc/pyxcfg /etc/pyxcfg/name"), "755\n755\n");
}

TEST_F(Places, UserFolderNeedsAHome)
{
    _guardchar<char> path;
    EXPECT_TRUE(GetUserConfigDirectory("name", path));
    unsetenv("HOME");
    EXPECT_FALSE(GetUserConfigDirectory("other", path));
    EXPECT_EQ(path.View(), "/tmp/home/.name");
    setenv("HOME", "/dev/null", 1);
    EXPECT_FALSE(GetUserConfigDirectory("name", path));
    // A missing HOME leaves the path as it was, while a folder that can't be made leaves HOME
    // itself in it.
    EXPECT_EQ(path.View(), "/dev/null");
}

TEST_F(Places, RootsListEachVolumeOnce)
{
    const std::string longName(250, 'n');
    // Only the three tmpfs mounts may appear: cdrom is a plain folder, and the bind mount lies
    // inside a volume that is already listed.
    RunTool("cd /media && mkdir -p STICK cdrom ann/DISK " + longName + "/" + longName + " && touch file && " +
            "for m in STICK ann/DISK nn*/nn*; do mount -n -t tmpfs none $m || exit; done && " +
            "mkdir STICK/a ann/DISK/b && mount -n --bind /media/cdrom ann/DISK/b");
    cDirListing listing;
    ASSERT_TRUE(listing.Read("/media", true) && ListBrowseRoots(listing, {"Home folder", "File system"}));
    EXPECT_STREQ(listing.GetPath(), "");
    std::vector<std::string> roots;
    for (const sDirListingEntry& entry : listing) {
        EXPECT_EQ(entry.type, ePathType::Root);
        roots.push_back(std::string(entry.name.View()) + "=" + entry.label.Text());
    }
    ASSERT_GE(roots.size(), 2u);
    std::sort(roots.begin() + 2, roots.end());
    EXPECT_EQ(roots, (std::vector<std::string>{"/tmp/home=Home folder", "/=File system", "/media/STICK/=STICK",
                                               "/media/ann/DISK=DISK",
                                               "/media/" + longName + "/" + longName + "=" + longName}));
}

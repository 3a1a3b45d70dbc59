/*
 * Puts a user's store in the home directory together with a shared one that root writes, and
 * checks which store answers, what a deletion or save reaches and what happens without rights.
 * Each test starts from two empty stores. Shared records are made as root, and a guard object then
 * lowers the rights of the process for the rest of its scope. The tests therefore have to start as
 * root, in a sandbox.
 */
#include "system/settings/full_config.h"

#include "config_texts.h"
#include "support/tools.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

struct FullConfig : testing::Test {
    void SetUp() override
    {
        // Must stay first: a failure returns from here, before the command below deletes anything
        // outside a sandbox.
        ASSERT_TRUE(getenv("PKGDECK_TEST_SANDBOX"));
        RunTool("rm -rf /etc/pyxcfg \"$HOME/.pyx\" && chmod 777 \"$HOME\"");
    }

    static void RecordAsRoot(const char* key, const char* text)
    {
        // With this mask new files would be closed to other users, so the store itself has to make
        // the shared records readable.
        const mode_t before = umask(077);
        cWIAppFullConfig config;
        config.Open("pyx");
        EXPECT_TRUE(config.GetSharedConfig().SetString(key, text) && config.SaveShared());
        umask(before);
        // Opening as root has created the user's folder too. It has to go, or an ordinary user
        // could not write there later. rmdir removes it only while it is empty.
        RunTool("rmdir \"$HOME/.pyx\"");
    }
};

class cAsOrdinaryUser
{
public:
    cAsOrdinaryUser()
    {
        // The group comes first, because the right to change it is gone with the user id. The
        // destructor goes the other way round for the same reason.
        if (setegid(kNobody) != 0 || seteuid(kNobody) != 0)
            throw std::runtime_error("Cannot become another user; run this test as root");
    }
    ~cAsOrdinaryUser() { EXPECT_TRUE(seteuid(0) == 0 && setegid(0) == 0); }

private:
    static constexpr unsigned kNobody = 65534;
};

TEST_F(FullConfig, PutsTheUsersStoreInFrontOfTheSharedOne)
{
    RecordAsRoot("install/a", "\7");
    RecordAsRoot("install/b", "shared");
    cWIAppFullConfig config;
    ASSERT_TRUE(config.Open("pyx"));
    ASSERT_TRUE(config.SetString("install/a", "no number") && config.SetString("install/c", "user"));
    EXPECT_EQ(TextAt(config, "install/a") + TextAt(config, "install/b"), "no numbershared");
    // The user's nine-byte text is no integer, so the number comes from the shared store, while
    // the text above came from the user's.
    EXPECT_EQ(config.GetU32("install/a"), 7u);
    // The shared children "a b" come first and then the user's "a c". A name that is in both
    // stores is listed twice.
    EXPECT_EQ(ChildrenOf(config, "install"), "a b a c ");

    EXPECT_TRUE(config.DeleteKey("install/a"));
    // The result is false because the shared store has no "c", but the user's one is deleted all
    // the same, as the list below shows.
    EXPECT_FALSE(config.DeleteKey("install/c"));
    ASSERT_TRUE(config.SaveAll() && config.Open("pyx"));
    EXPECT_EQ(ChildrenOf(config, "install"), "b ");
}

TEST_F(FullConfig, FindsTheSharedRecordsWithoutAHome)
{
    RecordAsRoot("install/a", "shared");
    const std::string home = getenv("HOME");
    unsetenv("HOME");
    cWIAppFullConfig config;
    // Not a fatal check, so that HOME is set again whatever the result is.
    EXPECT_FALSE(config.Open("pyx"));
    setenv("HOME", home.c_str(), 1);
    EXPECT_EQ(TextAt(config, "install/a"), "shared");
}

TEST_F(FullConfig, LetsSeveralThreadsReadWhileTheyEnumerate)
{
    RecordAsRoot("install/a", "shared");
    cWIAppFullConfig config;
    ASSERT_TRUE(config.Open("pyx") && config.SetString("install/b", "user"));
    const auto enumerate = [&] {
        // Reads from inside the enumeration, through the user's store to the shared one. Two
        // threads doing so many times would hang if the locks of the enumeration and of the reads
        // got in each other's way.
        const auto readBothStores = [](const char*, void* settings) {
            return TextAt(*static_cast<cWIAppFullConfig*>(settings), "install/a") == "shared";
        };
        for (int round = 0; round < 2000; ++round)
            ASSERT_TRUE(config.EnumChildren("install", readBothStores, &config));
    };
    const std::jthread other(enumerate);
    enumerate();
}

TEST_F(FullConfig, LetsAnOrdinaryUserReadButNotChangeTheSharedRecords)
{
    for (const bool sharedExists : {false, true}) {
        // Clears both stores for this round. It needs root again, which the guard of the round
        // before gave back at the end of its scope.
        SetUp();
        if (sharedExists)
            RecordAsRoot("install/a", "root's");
        const cAsOrdinaryUser user;
        cWIAppFullConfig config;
        ASSERT_TRUE(config.Open("pyx"));
        config.DeleteSharedKey("install/a");
        config.GetSharedConfig().SetString("install/b", "mine");
        EXPECT_FALSE(config.SaveShared());
        // The reload drops the refused shared changes, so that the save has only the user's own
        // change to write.
        ASSERT_TRUE(config.ReloadAll() && config.SetString("install/b", "mine") && config.SaveAll());

        ASSERT_TRUE(config.Open("pyx"));
        EXPECT_EQ(TextAt(config, "install/a"), sharedExists ? "root's" : "(missing)");
        EXPECT_EQ(TextAt(config, "install/b"), "mine");
        EXPECT_FALSE(config.GetSharedConfig().Exists("install/b"));
    }
}

TEST_F(FullConfig, NeverSavesOverAFileThatItCouldNotRead)
{
    const cAsOrdinaryUser user;
    const std::string path = std::string(getenv("HOME")) + "/.pyx/install";
    cWIAppFullConfig config;
    ASSERT_TRUE(config.Open("pyx") && config.SetString("install/a", "kept") && config.SaveAll());

    // Mode 0 shuts out even the owner, though not root, hence the ordinary user. The config is
    // opened without the file's content, and saving then would lose "install/a", so the save is
    // refused even after the mode is back.
    chmod(path.c_str(), 0);
    ASSERT_TRUE(config.Open("pyx") && config.SetString("install/b", "new"));
    chmod(path.c_str(), 0644);
    EXPECT_FALSE(config.SaveAll());
    ASSERT_TRUE(config.ReloadAll());
    EXPECT_EQ(TextAt(config, "install/a"), "kept");

    chmod(path.c_str(), 0444);
    ASSERT_TRUE(config.SetString("install/b", "new"));
    // A read-only file is left alone, although its folder would allow replacing it.
    EXPECT_FALSE(config.SaveAll());
}

} // namespace

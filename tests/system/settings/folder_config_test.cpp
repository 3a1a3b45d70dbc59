/*
 * Runs a config on a temporary folder in which the first part of a key names a file and the rest a
 * path in that file's tree. The fixture keeps one config open, while further configs on the same
 * folder, forked processes and threads act as rivals. These share only the files with it, so what
 * a test reads through them has been saved. The tests cover typed values, limits, reloads, damaged
 * files, rival saves, enumeration and the choice of the folder.
 */
#include "system/settings/folder_config.h"

#include "config_texts.h"
#include "support/files.h"
#include "support/tools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace std::string_literals;

namespace {

struct FolderConfig : testing::Test {
    void SetUp() override { ASSERT_TRUE(config.Open(folder.Path().c_str())); }

    // As another process would.
    void SaveElsewhere(const char* key, const char* text)
    {
        // This object has a tree of its own, so the change can reach the fixture's config only
        // through the file.
        cWIAppConfig other;
        ASSERT_TRUE(other.Open(folder.Path().c_str()) && other.SetString(key, text) && other.SaveAll());
    }

    // Reads through a fresh object, so changes that the fixture's config has not saved yet cannot
    // show up here.
    std::string OnDisk(const std::string& key)
    {
        cWIAppConfig other;
        other.Open(folder.Path().c_str());
        return TextAt(other, key);
    }

    // Stands before the config because members are destroyed in reverse order: the config goes
    // first, while its folder object still exists.
    cTempFolder folder;
    cWIAppConfig config;
};

TEST_F(FolderConfig, StoresTypedValues)
{
    // The length 2 stores "ab" out of "abc". The nine bytes are written as two literals because
    // "\0" directly before "67" would be read as the one octal escape \067.
    ASSERT_TRUE(config.SetU16("a/u16", 258) && config.SetU32("a/u32", 0x80010007) && config.SetU64("a/u64", ~0ull) &&
                config.SetString("a/cut", "abc", 2) && config.SetString("a/empty", "") &&
                config.SetBinary("a/nine",
                                 "1234\0"
                                 "6789",
                                 9));
    // The first set already creates the file, but with an empty tree: the four letters, a value
    // size of two zero bytes and the zero that ends the list of children. The values follow with
    // the save.
    EXPECT_EQ(ReadWholeFile(folder / "a"), "PYXC\0\0\0"s);
    ASSERT_TRUE(config.SaveAll() && config.Open(folder.Path().c_str()));

    _typebuf<unsigned char> bytes;
    ASSERT_TRUE(config.GetBinary("a/u16", bytes));
    // 258 is 0x0102 and is stored with the low byte first, so the bytes are 2 and 1.
    EXPECT_EQ(StringOf(bytes.Span()), "\2\1");
    // A narrower read keeps the low bits: 0x80010007 gives 0x0007. A wider read fills up with
    // zeros, so the set top bit is not taken for a sign.
    EXPECT_EQ(config.GetU16("a/u32"), 7);
    EXPECT_EQ(config.GetU64("a/u32"), 0x80010007u);
    EXPECT_EQ(config.GetU64("a/u64"), ~0ull);
    EXPECT_EQ(TextAt(config, "a/cut"), "ab");
    EXPECT_EQ(TextAt(config, "a/empty"), "");
    // The value holds nine bytes, but as text it ends at its first zero byte.
    EXPECT_EQ(TextAt(config, "a/nine"), "1234");
    // Nine bytes and no bytes are not integers, and a path with an empty part names nothing. On
    // failure the caller's variable keeps what it held, here 5.
    for (const char* key : {"a/nine", "a/empty", "a/missing", "b/missing", "a//u16", "/a/u16", "a/u16/", ""}) {
        uint64_t value = 5;
        EXPECT_FALSE(config.GetInteger(key, value)) << key;
        EXPECT_EQ(value, 5u) << key;
    }
    // Asking for "b/missing" must not create a file for b.
    EXPECT_FALSE(std::filesystem::exists(folder / "b"));
}

TEST_F(FolderConfig, RefusesWhatAFileCannotHoldAndSaysSoAtTheSave)
{
    // The file's own name does not count as a level: "a" followed by kMaxConfigDepth parts still
    // fits, and one part more is refused.
    std::string deepest = "a";
    for (size_t level = 0; level < kMaxConfigDepth; ++level)
        deepest += "/x";
    // Where a key comes twice, the refused size comes first, so that the missing value on disk
    // proves the refusal. 65535 is the largest size that two bytes can hold, and 255 the longest
    // name that one byte can count.
    const struct {
        std::string key;
        size_t size;
        bool fits;
    } cases[] = {
        {"a/large", 65536, false},
        {"a/large", 65535, true},
        {"a/" + std::string(256, 'n'), 1, false},
        {"a/" + std::string(255, 'n'), 1, true},
        {deepest + "/x", 1, false},
        {deepest, 1, true},
        {"../a", 1, false},
        {".~a.new/b", 1, false},
    };
    for (const auto& c : cases) {
        const std::string value(c.size, 'v');
        EXPECT_EQ(config.SetString(c.key.c_str(), value.c_str()), c.fits) << &c - cases;
        // A refused set makes the next save fail, and that save alone: the accepted case that
        // follows has to save successfully with the same object.
        EXPECT_EQ(config.SaveAll(), c.fits) << &c - cases;
        EXPECT_TRUE(OnDisk(c.key) == (c.fits ? value : "(missing)")) << &c - cases;
    }

    cWIAppConfig unopened;
    EXPECT_FALSE(unopened.SetU32("a/b", 1));
    EXPECT_FALSE(unopened.SaveAll());
}

TEST_F(FolderConfig, FollowsOtherProcessesUnlessItHasChanges)
{
    // The three texts have the same length and the file gets the same time in each round, so
    // neither size nor time gives the change away.
    for (const char* text : {"one", "two", "six"}) {
        SaveElsewhere("lang/current", text);
        std::filesystem::last_write_time(folder / "lang", std::filesystem::file_time_type() - std::chrono::years(160));
        EXPECT_EQ(TextAt(config, "lang/current"), text);
    }
    config.SetString("lang/current", "dropped");
    ASSERT_TRUE(config.ReloadAll());
    EXPECT_EQ(TextAt(config, "lang/current"), "six");

    // An unsaved change keeps the config on its own tree, so the rival's text stays unseen and the
    // save then replaces it.
    config.SetString("lang/current", "mine");
    SaveElsewhere("lang/current", "theirs");
    EXPECT_EQ(TextAt(config, "lang/current"), "mine");
    ASSERT_TRUE(config.SaveAll());
    EXPECT_EQ(OnDisk("lang/current"), "mine");
}

TEST_F(FolderConfig, KeepsItsTreeAndTheDamagedFile)
{
    SaveElsewhere("install/a", "1");
    ASSERT_EQ(TextAt(config, "install/a"), "1");
    // The tree in memory outlives the damage, and the next save writes it out again after putting
    // the junk aside. The second round has to pick the number 2, because the first damaged file is
    // still there.
    for (const std::string number : {"1", "2"}) {
        WriteWholeFile(folder / "install", "junk " + number);
        EXPECT_EQ(TextAt(config, "install/a"), "1");
        ASSERT_TRUE(config.SetString("install/b", "2") && config.SaveAll());
        EXPECT_EQ(OnDisk("install/a") + OnDisk("install/b"), "12");
        EXPECT_EQ(ReadWholeFile(folder / (".~install.damaged-" + number)), "junk " + number);
        // The file exists in the folder, yet a name of this kind cannot be reached as a key.
        EXPECT_FALSE(config.Exists((".~install.damaged-" + number).c_str()));
    }
}

// Each writer sets its own keys and deletes one section that all had loaded: nothing of the others may be lost.
TEST_F(FolderConfig, KeepsTheChangesOfProcessesThatSaveAtOnce)
{
    constexpr int kWriters = 8, kKeys = 150;
    for (int writer = 0; writer < kWriters; ++writer)
        SaveElsewhere(("install/gone" + std::to_string(writer) + "/a").c_str(), "old");
    std::vector<pid_t> writers;
    for (int writer = 0; writer < kWriters; ++writer) {
        if (const pid_t child = fork(); child != 0) {
            writers.push_back(child);
            continue;
        }
        cWIAppConfig own;
        bool saved = own.Open(folder.Path().c_str());
        saved = saved && own.DeleteKey(("install/gone" + std::to_string(writer)).c_str());
        for (int key = 0; key < kKeys; ++key) {
            const std::string name = "install/w" + std::to_string(writer) + "/" + std::to_string(key);
            // Saving after each key gives 8 * 150 = 1200 saves that interleave. The first failure
            // skips the rest and ends up in the exit code.
            saved = saved && own.SetString(name.c_str(), "set") && own.SaveAll();
        }
        // Leaves without running destructors, so the child does not tear down the fixture and the
        // folder that the parent still uses.
        _exit(saved ? 0 : 1);
    }
    for (const pid_t child : writers) {
        int status = 0;
        EXPECT_TRUE(waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    cWIAppConfig after;
    ASSERT_TRUE(after.Open(folder.Path().c_str()));
    int found = 0;
    for (int writer = 0; writer < kWriters; ++writer) {
        EXPECT_FALSE(after.Exists(("install/gone" + std::to_string(writer)).c_str()));
        for (int key = 0; key < kKeys; ++key)
            found += TextAt(after, "install/w" + std::to_string(writer) + "/" + std::to_string(key)) == "set";
    }
    EXPECT_EQ(found, kWriters * kKeys);
}

TEST_F(FolderConfig, DeletesAndEnumeratesWhileTheTreeChanges)
{
    for (const char* key : {"i/b/x", "i/a", "i/ab", "i/\xc3", "i/B"})
        config.SetU32(key, 1);
    // Names are ordered as unsigned bytes: "B" (0x42) comes before "a" (0x61), and 0xc3 comes
    // last, where a signed comparison would put it first.
    EXPECT_EQ(ChildrenOf(config, "i"), "B a ab b \xc3 ");
    EXPECT_FALSE(config.DeleteKey("i"));
    // The deletion fails but leaves the section "c" behind, as the next list shows.
    EXPECT_FALSE(config.DeleteKey("i/c/missing"));
    EXPECT_TRUE(config.DeleteKey("i/b"));
    EXPECT_EQ(ChildrenOf(config, "i"), "B a ab c \xc3 ");
    ASSERT_TRUE(config.SaveAll());

    std::string seen;
    // Takes the name by value, because the steps below replace or delete the node that it came
    // from.
    std::function<void(std::string)> visit = [&](const std::string& name) {
        seen += name + " ";
        if (name == "B") {
            SaveElsewhere("i/aa", "replaces every node");
            // This access makes the config load the other process's file in the middle of the
            // enumeration, so "aa" turns up after "a".
            config.Exists("i");
        } else if (name == "ab") {
            config.DeleteKey("i/ab");
        }
    };
    const auto call = [](const char* name, void* context) {
        (*static_cast<decltype(visit)*>(context))(name);
        return true;
    };
    EXPECT_TRUE(config.EnumChildren("i", call, &visit));
    // Deleting the current child "ab" ends the enumeration: "c" and "\xc3" are not visited, yet
    // the call returns true.
    EXPECT_EQ(seen, "B a aa ab ");
    EXPECT_FALSE(config.EnumChildren(
        "i", [](const char*, void*) { return false; }, nullptr));
}

TEST_F(FolderConfig, TakesARelativeFolderOnlyWhenItIsPrivate)
{
    // A folder that the group or others may write to, or that is a link, is refused, and the
    // records go to a folder in the home directory instead.
    const struct {
        const char* preparation;
        bool taken;
    } cases[] = {
        {"mkdir -m 755 near", true},
        {"mkdir -m 757 near", false},
        {"mkdir -m 775 near", false},
        {"mkdir -m 755 far && ln -s far near", false},
    };
    const auto before = std::filesystem::current_path();
    for (const auto& c : cases) {
        const cTempFolder working;
        std::filesystem::current_path(working.Path());
        RunTool(c.preparation);
        ASSERT_TRUE(config.Open("near"));
        // Leaving before the first set shows that the relative name was resolved when the config
        // was opened.
        std::filesystem::current_path(before);
        ASSERT_TRUE(config.SetU32("a/b", 1));
        EXPECT_EQ(std::filesystem::exists(working / "near/a"), c.taken) << c.preparation;
        // The removal reports whether the file was there, and also clears it away for the next
        // case.
        EXPECT_EQ(std::filesystem::remove(getenv("HOME") + "/.near/a"s), !c.taken) << c.preparation;
    }
}

TEST_F(FolderConfig, ServesSeveralThreads)
{
    const auto count = [this](const char* key) {
        for (uint32_t value = 1; value <= 50; ++value) {
            EXPECT_TRUE(config.SetU32(key, value) && config.SaveAll());
            // The other thread may save or reload between these calls, and this thread's own key
            // must still hold its value.
            EXPECT_EQ(config.GetU32(key), value);
            ChildrenOf(config, "a");
        }
    };
    const std::jthread other(count, "a/other");
    count("a/main");
}

} // namespace

#include "support/files.h"
#include "support/kernel_place.h"
#include "support/tools.h"
#include "system/files/dir_listing.h"
#include "system/files/direct_path.h"
#include "system/files/paths.h"
#include "system/files/process_views.h"
#include "system/files/wildcard.h"
#include "system/io/file_io.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fnmatch.h>
#include <iostream>
#include <random>

namespace {

struct FileSystem : testing::Test {
    cTempFolder folder;

    std::string Shell(const std::string& commands)
    {
        return RunTool("cd " + ShellQuote(folder.Path()) + " && " + commands);
    }
    // Valid until the next call.
    const char* At(std::string_view name) { return (path = folder / name).c_str(); }
    std::string path;
};

} // namespace

TEST(Wildcard, AgreesWithFnmatch)
{
    std::mt19937 random(1);
    const auto make = [&](std::string_view letters, size_t length) {
        std::string text(length, 0);
        std::ranges::generate(text, [&] { return letters[random() % letters.size()]; });
        return text;
    };
    for (int round = 0; round < 20'000; ++round) {
        const std::string text = make("aaA*", random() % 7), pattern = make("aA**?", 1 + random() % 6);
        ASSERT_EQ(MatchWildcard(text.c_str(), pattern.c_str()), fnmatch(pattern.c_str(), text.c_str(), 0) == 0)
            << text << " " << pattern;
    }
    EXPECT_FALSE(MatchWildcard(std::string(250, 'a').c_str(), "*a*a*a*a*a*a*a*a*a*a*b"));
}

TEST(Wildcard, ListsTakeEmptyPatternsAsEverything)
{
    for (const char* list : {"*.jpg;*.gif", "*.jpg;;*.png", ";*.png", ""})
        EXPECT_TRUE(MatchWildcardList("x.gif", list)) << list;
    for (const char* list : {"*.jpg;*.png", "*.jpg;", "*.GIF"})
        EXPECT_FALSE(MatchWildcardList("x.gif", list)) << list;
    EXPECT_FALSE(MatchWildcardList(nullptr, "*"));
}

TEST(Paths, OnlyTheSlashSeparates)
{
    EXPECT_EQ(JoinPath("/x/", "a").View(), "/x/a");
    EXPECT_EQ(JoinPath("/x\\", "a").View(), "/x\\/a");
    EXPECT_EQ(JoinPath("", "a").View(), "a");
    const std::pair<const char*, const char*> folders[] = {{"/opt/x", "/opt"}, {"/x", "/"},           {"x", "."},
                                                           {"a/x", "a"},       {"/opt/x/", "/opt/x"}, {"", "."}};
    for (const auto& [path, folder] : folders)
        EXPECT_EQ(FolderOf(path), folder) << path;
    char name[5];
    EXPECT_EQ(MakeSafeNameComponent(" \1a/\xE9\tc", name, sizeof name), 4);
    EXPECT_STREQ(name, "a=\xE9 ");
}

// A folder names one place from every process only where neither its text nor, on this machine, its links lead to the
// folders of /proc, in which each process sees itself, and no "." or ".." makes it depend on another folder.
TEST_F(FileSystem, TellsAFolderThatNamesOnePlaceFromEveryProcess)
{
    Shell("mkdir real && ln -s /proc/self/cwd cwd && ln -s /dev/fd fd && ln -s cwd again && ln -s real plain && "
          "ln -s /proc proc && ln -s ../../../../../../../proc up && ln -s loop loop");
    const std::pair<std::string, bool> cases[] = {
        {"/proc/self/cwd/app", false},
        {"/proc/thread-self/cwd", false},
        {"//proc/1/root/opt", false},
        {"/proc", false},
        {"/dev/fd/3/app", false},
        {"/dev/stdin/app", false},
        {"/dev//stderr", false},
        {"/opt/app/..", false},
        {"/opt/./app", false},
        {"/opt/app/.", false},
        {"/opt/../proc/self/cwd", false},
        {"app", false},
        {"", false},
        {folder / "cwd/app", false},
        {folder / "fd/0", false},
        {folder / "again/app", false},
        {folder / "proc", false},
        {folder / "up/self", false},
        {folder / "plain/app", true},
        {folder / "real", true},
        {folder / "missing/app", true},
        {folder / "loop/app", true},
        {"/opt/procfs/dev/fd", true},
        {"/dev/shm/fd", true},
        {"/", true},
    };
    for (const auto& [path, onePlace] : cases)
        EXPECT_EQ(IsFolderOfOnePlace(path.c_str()), onePlace) << path;
}

// Each ".." goes where the kernel's walk goes, as realpath -m takes the names that are missing, and what is left keeps
// the links that no ".." leaves.
TEST_F(FileSystem, GivesADirectPathToWhereTheKernelLeads)
{
    Shell("mkdir -p real/sub other && ln -s real/sub alias && ln -s other/../real/sub odd && ln -s nowhere dangling && "
          "touch file && ln -s file tofile && ln -s alias twice && ln -s / root");
    using enum sDirectPath::eFound;
    constexpr const char* kLeftByALink = "";
    const std::string inner = folder.Path().substr(1);
    const struct {
        std::string path;
        sDirectPath::eFound found;
        const char* direct; // below the folder, where it is found
    } cases[] = {
        {"real/sub/../x", Path, "real/x"},
        {"real//./sub/x", Path, "real/sub/x"},
        {"alias/x", Path, "alias/x"},
        {"alias/sub/../x", Path, "alias/x"},
        {"missing/../x", Path, "x"},
        {"missing/deeper/../../real/x", Path, "real/x"},
        {"alias/../x", Path, kLeftByALink},
        {"twice/../x", Path, kLeftByALink},
        {"odd/../../x", Path, kLeftByALink},
        {"real/missing/../../alias/../x", Path, kLeftByALink},
        {"real/sub/../../../x", Path, kLeftByALink},
        {"root/../" + inner + "/x", Path, "x"},
        {"root/../../" + inner + "/real/sub/../x", Path, "real/x"},
        {"root/x", Path, "root/x"},
        {"file/../x", NoWayBack, nullptr},
        {"tofile/../x", NoWayBack, nullptr},
        {"dangling/../x", NoWayBack, nullptr},
        {"real/x/..", NotAPlace, nullptr},
        {"real/x/.", NotAPlace, nullptr},
        {"real/x/", NotAPlace, nullptr},
    };
    for (const auto& c : cases) {
        const std::string path = folder / c.path;
        const sDirectPath direct = DirectPathOf(path);
        ASSERT_EQ(direct.found, c.found) << path;
        EXPECT_EQ(DisagreementWithTheKernel(path, direct, folder.Path()), "") << path;
        if (c.direct && *c.direct) {
            EXPECT_EQ(direct.path, folder / c.direct) << path;
        }
    }
    EXPECT_EQ(DirectPathOf("real/x").found, NotAPlace);
    EXPECT_EQ(DirectPathOf("/../opt//x"), (sDirectPath{Path, "/opt/x"}));
    EXPECT_EQ(DirectPathOf("/../../x"), (sDirectPath{Path, "/x"}));
}

// Every path of a few names over a tree of links, to the root, to folders, relative ones, chains, a loop, and links to
// nowhere and to a file, is put where the kernel puts it. An install runs as root; run by another user, the test leaves
// out the paths whose way the kernel refuses that user, as through /root, and says how many it compared.
TEST_F(FileSystem, DirectPathsOverATreeOfLinksAgreeWithTheKernel)
{
    Shell("mkdir -p real/sub other && touch file && ln -s / root && ln -s ../../../../../../../../../../.. rootrel && "
          "ln -s real/sub alias && ln -s alias chain && ln -s other/../real/sub odd && ln -s .. up && "
          "ln -s nowhere dangling && ln -s file tofile && ln -s loop loop && ln -s \"$PWD/..\" outside");
    const std::string inner = folder.Path().substr(1);
    const std::vector<std::string> names = {"real",    "sub",     "root",     "rootrel", "alias", "chain",
                                            "odd",     "up",      "dangling", "tofile",  "file",  "loop",
                                            "outside", "missing", "..",       ".",       "",      inner};
    size_t compared = 0, refused = 0;
    for (const std::string& first : names)
        for (const std::string& second : names)
            for (const std::string& third : names) {
                const std::string path = folder / (first + '/' + second + '/' + third + "/x");
                const sDirectPath direct = DirectPathOf(path);
                if (KernelRefusesTheWay(path, direct, folder.Path())) {
                    ++refused;
                    continue;
                }
                ASSERT_EQ(DisagreementWithTheKernel(path, direct, folder.Path()), "") << path;
                ++compared;
            }
    std::cout << "compared " << compared << " paths with the kernel's; it refused the way of " << refused
              << " to this user\n";
    EXPECT_EQ(compared + refused, names.size() * names.size() * names.size());
    // Only the ways through a folder closed to the user, as /root, can be refused: a few of the names lead there.
    EXPECT_LT(refused * 10, compared);
}

// A short spelling may reach a folder whose own path is longer than a path may be: no path without ".." names it.
TEST_F(FileSystem, RefusesADirectPathTooLongToBeHad)
{
    std::string deep = folder.Path();
    while (deep.size() < 3800 - 251)
        deep += '/' + std::string(250, 'd');
    deep += "/end";
    Shell("mkdir -p " + ShellQuote(deep) + " && ln -s " + ShellQuote(deep) + " lnk");
    const std::string path = folder / ("lnk/../" + std::string(250, 'a') + '/' + std::string(100, 'b') + "/x");
    ASSERT_LT(path.size(), 1000u);
    const sDirectPath direct = DirectPathOf(path);
    EXPECT_EQ(direct.found, sDirectPath::eFound::TooLong);
    EXPECT_EQ(DisagreementWithTheKernel(path, direct, folder.Path()), "");
    EXPECT_EQ(KernelPlaceOf(path, folder.Path()).reached, sKernelPlace::eReached::TooLong);
}

// A relative path is walked from the folder that we run in, as the kernel walks it.
TEST_F(FileSystem, WalksARelativePathIntoTheProcessViews)
{
    Shell("mkdir w && ln -s /proc/self/cwd w/cwdlink && ln -s ../w w/up && ln -s /dev/stdin w/in");
    const std::string before = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    const std::pair<const char*, bool> cases[] = {
        {"w/cwdlink/x", true}, {"w/up/cwdlink/x", true}, {"w/in", true},       {"./w/cwdlink", true},
        {"w/x", false},        {"w/up/x", false},        {"missing/x", false}, {"w", false},
    };
    std::vector<std::pair<std::string, bool>> found;
    for (const auto& [path, leads] : cases)
        found.emplace_back(path, LeadsIntoProcessViews(path));
    std::filesystem::current_path(before);
    for (size_t index = 0; index < std::size(cases); ++index)
        EXPECT_EQ(found[index].second, cases[index].second) << found[index].first;
}

TEST_F(FileSystem, MakesFoldersWithTheirParents)
{
    Shell("touch file");
    EXPECT_TRUE(MakeDirectoryTree(At("a/b//c/")) && MakeDirectory(At("a/b/c")));
    EXPECT_FALSE(MakeDirectoryTree(At("file/x")) || MakeDirectory(At("file")) || MakeDirectoryTree("missing/x"));
    EXPECT_TRUE(IsDirectoryEmpty(At("a/b/c")));
    EXPECT_FALSE(IsDirectoryEmpty(At("a")) || IsDirectoryEmpty(At("missing")));
    EXPECT_FALSE(RemoveDirectory(At("a")));
    EXPECT_TRUE(RemoveDirectory(At("a/b/c")) && RemoveDirectory(At("a/b/c")));
    EXPECT_EQ(GetAccessMask(At("a/b/c")), kAccessMissing);
    EXPECT_EQ(GetAccessMask(At("file")), kAccessRead | kAccessWrite);
}

TEST_F(FileSystem, DeleteTreeStaysInsideTheTree)
{
    Shell("mkdir -p keep 'tree\\/sub' stuck && touch keep/f 'tree\\f' 'tree\\/f' 'tree\\/sub/.g' stuck/f && "
          "ln -s ../keep 'tree\\/out' && ln -s nowhere 'tree\\/dangling' && ln -s keep link && mkfifo stuck/fifo");
    EXPECT_TRUE(DeleteTree(At("tree\\"), false));
    EXPECT_TRUE(DeleteTree(At("link/"), false));
    EXPECT_FALSE(DeleteTree(At("stuck"), true));
    EXPECT_EQ(Shell("find . | LC_ALL=C sort"), ".\n./keep\n./keep/f\n./stuck\n./stuck/fifo\n./tree\\f\n");
}

TEST_F(FileSystem, ModesAreNeverSetThroughALink)
{
    Shell("touch file && ln -s file link");
    EXPECT_TRUE(SetFileModeDigits(At("file"), 7, 4, 0));
    EXPECT_FALSE(SetFileModeDigits(At("link"), 7, 7, 7) || MakeSetuidRootExecutable(At("link"), false));
    EXPECT_FALSE(SetFileModeDigits(At("."), 7, 7, 7));
    EXPECT_EQ(Shell("stat -c %a file"), "740\n");
    EXPECT_TRUE(MakeSetuidRootExecutable(At("file"), false));
    EXPECT_EQ(Shell("stat -c %a file"), "4555\n");
}

TEST_F(FileSystem, DiskSizeAgreesWithDf)
{
    uint64_t total = 0, available = 0;
    ASSERT_TRUE(GetDiskSpace(folder.Path().c_str(), total, available));
    EXPECT_EQ(total, std::stoull(Shell("df -B1 --output=size . | tail -n 1")));
    EXPECT_TRUE(available > 0 && available <= total);
    EXPECT_FALSE(GetDiskSpace(At("missing"), total, available));
}

TEST_F(FileSystem, TimesAreLocal)
{
    setenv("TZ", "WEST5", 1);
    tzset();
    Shell("touch a b c");
    cFileIO file;
    EXPECT_TRUE(SetFileDateTime(At("a"), 2040, 2, 29, 12, 30, 15));
    EXPECT_TRUE(SetFileTimeSeconds(At("b"), 86400, 0, 0));
    EXPECT_TRUE(file.Open(At("c"), kFileWrite) && file.SetFileTime(2001, 1, 2, 3, 4, 5));
    EXPECT_FALSE(SetFileTimeSeconds(At("b"), 0, 0, kNoFileTime) || file.SetFileTimeT(kNoFileTime));
    EXPECT_FALSE(SetFileDateTime(At("missing"), 2001, 1, 1, 0, 0, 0));
    EXPECT_EQ(Shell("stat -c %.19y a b c"), "2040-02-29 12:30:15\n1970-01-02 00:00:00\n2001-01-02 03:04:05\n");
    sFileTimes times;
    ASSERT_TRUE(GetFileTimes(At("a"), times));
    EXPECT_EQ(times.modified, (sDateTime{2040, 2, 29, 12, 30, 15}));
    unsetenv("TZ");
    tzset();
}

TEST_F(FileSystem, ListingAgreesWithFind)
{
    Shell("mkdir sub && echo text > .hidden && truncate -s 5G large && mkfifo fifo && ln -s sub link && ln -s no gone");
    for (const bool plainOnly : {false, true}) {
        cDirListing listing;
        ASSERT_TRUE(listing.Read(folder.Path().c_str(), plainOnly));
        std::string lines;
        for (int index = 0; index < listing.GetCount(); ++index) {
            const sDirListingEntry& entry = *listing.GetEntry(index);
            _guardchar<char> entryPath;
            ASSERT_TRUE(listing.GetEntryPath(index, entryPath));
            EXPECT_EQ(entry.hidden, entry.name == ".hidden");
            lines += entryPath.Text() + (" " + std::to_string(entry.size)) + "?fdlbcsp"[int(entry.type)] + "\n";
        }
        EXPECT_EQ(RunTool("sort", lines), Shell("find -L " + ShellQuote(folder.Path()) + " -mindepth 1 -type f,d" +
                                                (plainOnly ? "" : ",p") + " -printf '%p %s%y\\n' | sort"));
        EXPECT_FALSE(listing.Read(At("large"), plainOnly));
        EXPECT_EQ(listing.GetEntry(0), nullptr);
        EXPECT_EQ(listing.GetPath(), folder.Path());
    }
}

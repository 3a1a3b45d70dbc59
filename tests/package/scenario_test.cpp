#include "package/fixtures.h"
#include "support/tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string_view>

namespace {

// Five lines.
const std::string kLeast = "[General]\nlangs = ENG DEU\n[Software]\ncodename = \"tool\"\neula = \"both\"\n";

struct Scenario : testing::Test {
    Scenario()
    {
        WriteWholeFile("page", "Some words");
        WriteWholeFile("both", "ENG = \"page\"\nDEU = \"page\"");
        WriteWholeFile("english", "ENG = \"page\"");
        WriteWholeFile("file", "content");
    }

    // The code and the line.
    std::pair<int, int> Load(const std::string& text)
    {
        // Each call replaces the scenario and loads it into the same package object, so a loading
        // must not depend on what an earlier one left, even one that failed halfway.
        WriteWholeFile("scenario", text);
        int line = 0;
        const int code = static_cast<int>(package.LoadScenario("scenario", line));
        return {code, line};
    }

    // Success has the line -1 as well, so it is the code that tells it from a fault found at the
    // end.
    static constexpr std::pair kAccepted{0, -1};
    // Members are built before the constructor's body runs, so the sources written there land in
    // this folder.
    const cWorkingFolder folder;
    cVUZUVFile package;
};

TEST_F(Scenario, PutsEverySectionIntoThePackage)
{
    // The first script begins with a UTF-8 byte order mark and has a zero byte after "pre", where
    // its text ends. The second is UTF-16 with its own mark and reads "pö". The folder tree/empty
    // holds no file and so adds nothing to the package, while the empty file in tree/sub does.
    RunTool(R"(mkdir -p tree/sub tree/empty && : >tree/sub/nothing && printf '\357\273\277pre\0cut' >pre &&
               printf '\377\376p\0\366\0' >post)");
    const std::string text = R"(
        # A comment
        [General]   # another
        langs = DEUENG DEU
        [Software]
        codename="tool"
        name = "a\"b\\c\n # ü"
        version = "9.9.3.4"
        version = "1.2"
        support_URL = "s"
        publish_URL = "p"
        updates_URL = "u"
        manual_URL = "m"
        welcome = "both"
        readme = "both" , yes # confirmed
        eula = "both"
        icon = "/usr" "icon.png"
        [Strings]
        ENG.hi = "Hi"
        DEU.hi = "Hallo"
        [Install]
        x32."file" = $pgm "a", 751+, unread
        x64. "file" = "/usr""b", , DEU ENG
        "tree" = $pgm "", 644, * # all
        [Menu]
        $hi = $pgm "a", "/usr" "i", 1, "Comment", $name
        $hi=$pgm "b","" "",,$hi
        [Settings]
        "q" = q, "-2"
        "w" = w , "70000"
        "d" = d, "0x10"
        "t" = t, "abc"
        [Run]
        "Comment" = $pgm "a", yes, $hi
        $hi = $pgm "b",
        [Deprecates]
        "any" = *
        "two" = "2" unread
        [Scripts]
        pre = "pre"
        post = "post")";
    ASSERT_EQ(Load(text), kAccepted);
    // The oracle below shows how values are stored. A quoted text gets a numbered name, and "/usr"
    // has the same one, .0000, wherever it is used. The mode 751+ for x32 gives 0x05070501: 1 for
    // the build, 4 for the plus, then the three digits. A mode left out is stored as three eights.
    // The setting "w" keeps 16 bits, so 70000 becomes 4464.
    const std::string bytes = WritePackage(package);
    WithOracle(R"(
found = read(data)
page = found[EULA][0]
assert page.startswith(b"PYXHDOCF")
expected = {
    IDENTITY: (1, 2, 3, 4, "s", "p", "u", "m"),
    STRINGS: [(".0000", "/usr"), (".0001", "Comment"), (".0002", ""), ("codename", "tool"), ("name", 'a"b\\cn # ü'),
              ("post_install_script", "pö"), ("pre_install_script", "pre")],
    LANGUAGES: [(0, [("hi", "Hi")]), (2, [("hi", "Hallo")])],
    ICON: (".0000", "icon.png"),
    MENU: [("hi", "pgm", "a", "name", ".0000", "i", ".0001", 1), ("hi", "pgm", "b", "", ".0002", "", "hi", 0)],
    INSTALL: [(0, 0x05070501, "pgm", "a", []), (1, 0x02080808, ".0000", "b", [2, 0]),
              (2, 0x03060404, "pgm", "sub/nothing", [])],
    RUN: [(1, ".0001", "pgm", "a", "hi"), (0, "hi", "pgm", "b", "")],
    SETTINGS: [("q", struct.pack("<q", -2)), ("w", struct.pack("<H", 4464)), ("d", b"\x10\0\0\0"), ("t", "abc")],
    DEPRECATES: [("any", 65535), ("two", 2)],
    WELCOME: (page,), README: (1, page), EULA: (page,),
    FILES: [(b"content", False), (b"content", False), (b"", False)],
}
assert unseal(data) == pack(expected), found)",
               bytes);

    // iconv puts a byte order mark in front of its UTF-16. The same scenario in that encoding must
    // give the same package, byte for byte.
    ASSERT_EQ(Load(RunTool("iconv -f UTF-8 -t UTF-16", text)), kAccepted);
    EXPECT_TRUE(WritePackage(package) == bytes);

    ASSERT_TRUE(ReadPackage(package, bytes));
    // The documents and the "yes" after the readme have to survive the writing and reading, not
    // just the loading.
    EXPECT_TRUE(package.GetWelcomeDoc() && package.GetReadmeDoc() && package.GetEulaDoc() && package.GetReadmeFlag());
}

TEST_F(Scenario, GivesTheCodeOfAFaultyEntry)
{
    // Sources that cannot be packed: a folder with a link back to itself, which would be walked
    // without end, and a pipe, whose reading would block. "long" has 65536 bytes, one more than a
    // text in a package can hold.
    RunTool("mkdir -p loop/in && ln -s .. loop/in/back && mkfifo pipe && printf ab >short && "
            "head -c 65536 /dev/zero | tr '\\0' x >long");
    // Each entry is loaded alone in its section, with the code it must give. The texts with raw
    // bytes are no valid UTF-8: a Latin-1 letter, an overlong form, half of a surrogate pair, a
    // code point above U+10FFFF and a character that breaks off.
    const struct {
        const char* section;
        std::vector<std::pair<const char*, int>> entries;
    } cases[] = {
        {"General", {{"[ General]", 2}, {"[general]", 2}, {"[Menu]]", 3}, {"lang = ENG", 5}, {"langs ENG", 6}}},
        {"General", {{"langs = ", 9}, {"langs = # none", 16}, {"langs = ENG,DEU", 16}}},
        {"Software", {{R"(title = "x")", 5}, {R"(namex = "x")", 6}, {R"(name = "x\)", 7}, {R"(name = "x" y)", 7}}},
        {"Software", {{R"(version = "3")", 18}, {R"(readme = "both", maybe)", 7}, {R"(eula = "both", yes)", 7}}},
        {"Software", {{R"(version = "-1.0")", 8}, {R"(version = "1.70000")", 8}, {R"(version = "1.2.3.4.5")", 7}}},
        {"Software", {{R"(version = "1.0 beta")", 7}, {R"(version = "1.0.")", 7}, {R"(version = "beta")", 18}}},
        {"Software", {{R"(welcome = "page")", 19}, {R"(readme = "none")", 20}, {R"(eula = "")", 21}}},
        {"Software", {{R"(icon = $pgm"x")", 23}, {R"(icon = $.0000 "x")", 23}, {R"(icon = $pgm "x" y)", 6}}},
        {"Strings", {{R"(EN.a = "")", 16}, {R"(ENG.a.b = "")", 16}, {R"(FRA.a = "")", 16}, {R"(ENGx.a = "")", 16}}},
        {"Strings", {{R"(ENG.= "")", 17}, {R"(= "")", 17}, {R"(key "")", 7}}},
        {"Install", {{R"(x86."file")", 24}, {"'file'", 25}, {R"("file)", 7}, {R"("none")", 26}, {R"("pipe")", 26}}},
        {"Install", {{R"("file" $pgm)", 6}, {R"("file" = $later "")", 23}, {R"("file" = $pgm "" 755)", 6}}},
        {"Install", {{R"("file" = $pgm "", 75)", 27}, {R"("file" = $pgm "", 758)", 27}}},
        {"Install", {{R"("file" = $pgm "", ENG)", 27}, {R"("file" = $pgm "",, FRA)", 16}}},
        {"Install", {{R"("file" = $pgm "",, * ENG)", 16}, {R"("loop" = $pgm "")", 26}}},
        {"Install", {{R"("file = $pgm "")", 7}, {R"("none = $pgm "")", 7}}},
        {"Strings", {{"DEU.comment = \"Notizen f\xFCr sp\xE4ter\"", 7}, {"ENG.a = \"\xC0\xAF\"", 7}}},
        {"Strings",
         {{"ENG.a = \"\xED\xA0\x80\"", 7}, {"ENG.a = \"\xF4\x90\x80\x80\"", 7}, {"ENG.a = \"\xE2\x82\"", 7}}},
        {"Software", {{"name = \"Caf\xE9\"", 7}}},
        {"Menu", {{"name", 7}, {R"("n" "" "")", 6}, {R"("n" = "" "")", 6}, {R"("n" = "" "", "")", 23}}},
        {"Menu", {{R"("n" = "" "", "" "", 9)", 6}, {R"("n" = "" "", "" "", "c")", 6}}},
        {"Menu", {{R"("n" = "" "", "" "", 1,)", 7}, {R"("n" = "" "", "" "",, "c", "a", "x")", 6}}},
        {"Menu",
         {{"\"n\" = \"\" \"\", \"\" \"\",, \"c\", \"a \x01\"", 7},
          {"\"n\" = \"\" \"\", \"\" \"\",, \"c\", \"\x1B[0m\"", 7}}},
        {"Menu",
         {{"\"n\" = \"\" \"\", \"\" \"\",, \"c\", \"a\x7F\"", 7},
          {"\"n\" = \"\" \"\", \"\" \"\",, \"c\", \"\x0B \x0C\"", 7}}},
        {"Run", {{R"("n" = "")", 23}, {R"("n" = "" "", maybe)", 6}, {R"("n" = "" "", , "a")", 6}}},
        {"Run", {{R"("n" = "" "", no, a)", 7}}},
        {"Settings", {{R"("k" = x, "1")", 6}, {R"("" = t, "x")", 6}, {R"("k" = d "1")", 6}, {R"("k" = d, 1)", 7}}},
        {"Settings", {{R"("k" = t, "")", 7}, {R"("k" = d, "-1")", 8}, {R"("k" = d, "1" x)", 6}}},
        {"Deprecates", {{R"("" = *)", 6}, {R"("a/b" = *)", 6}, {R"("a" = * x)", 6}, {R"("a" = 2)", 7}}},
        {"Deprecates", {{R"("a" = "65536")", 8}, {R"("a" = "-2")", 8}}},
        {"Scripts", {{R"(mid = "file")", 5}, {R"(pre = "none")", 1}, {R"(pre = "short")", 28}}},
        {"Scripts", {{R"(post = "long")", 28}}},
    };
    // The section's line is number 5 and the entry's 6. The comment line after the entry shows
    // that loading stops at the fault itself: one found only at the end would have the line -1.
    for (const auto& [section, entries] : cases)
        for (const auto& [entry, code] : entries)
            EXPECT_EQ(Load(kLeast + "[" + section + "]\n" + entry + "\n# more"), std::pair(code, 6)) << entry;
}

// A file's folder that is not absolute would be taken relative to the folder that the installer runs in, or, below
// /proc, to the installer process itself; one with "." or ".." would stop naming its files once a folder on its way
// goes. The uninstall would then delete whatever lies at that path, or leave the files. Each case fails at its last
// line.
TEST_F(Scenario, RefusesAFileWhoseFolderIsNotOnePlaceInAnyLanguage)
{
    // The accepted cases mark the limits of the rule. A relative text does no harm while no file
    // uses it, or while each language has an absolute one of its own. The file's part may contain
    // ".." if the whole leads to a fixed place: "/opt/tool" and "../x" make /opt/x, but "/usr/lib"
    // and "../../dev/fd/3/x" make /dev/fd/3/x. Names count only as whole parts from the root, so
    // /opt/procfs/dev/fd is fine. "pgm" is checked even when no file uses it.
    const std::pair<const char*, bool> cases[] = {
        {"[Install]\n\"file\" = \"shared\" \"x\"", false},
        {"[Install]\n\"file\" = \"./shared\" \"x\"", false},
        {"[Install]\n\"file\" = \"~/apps\" \"x\"", false},
        {"[Install]\n\"file\" = \"\" \"/etc/x\"", false},
        {"[Install]\nx32.\"file\" = \"etc\" \"tool.conf\"", false},
        {"[Install]\nx64.\"file\" = \"etc\" \"tool.conf\", 644", false},
        {"[Strings]\nconf = \"etc\"\n[Install]\n\"file\" = $conf \"x\"", false},
        {"[Strings]\nENG.conf = \"/etc\"\nDEU.conf = \"etc\"\n[Install]\n\"file\" = $conf \"x\"", false},
        {"[Strings]\nENG.pgm = \"shared\"", false},
        {"[Strings]\nDEU.pgm = \"~/apps\"", false},
        {"[Strings]\npgm = \"\"", false},
        {"[Install]\n\"file\" = $pgm \"x\"\n[Strings]\nDEU.pgm = \"./shared\"", false},
        {"[Strings]\nconf = \"/etc\"\n[Install]\n\"file\" = $conf \"x\"\n[Strings]\nDEU.conf = \"etc\"", false},
        {"[Strings]\nENG.pgm = \"/proc/self/cwd/app\"", false},
        {"[Strings]\nDEU.pgm = \"/proc/thread-self/cwd/app\"", false},
        {"[Strings]\npgm = \"/proc/self/fd/3/app\"", false},
        {"[Strings]\npgm = \"/proc/1234/root/opt\"", false},
        {"[Strings]\npgm = \"/proc\"", false},
        {"[Strings]\npgm = \"//proc/self/cwd\"", false},
        {"[Strings]\npgm = \"/dev/fd/3/app\"", false},
        {"[Strings]\npgm = \"/dev/fd\"", false},
        {"[Strings]\npgm = \"/dev/stdin/app\"", false},
        {"[Strings]\npgm = \"/dev//stderr\"", false},
        {"[Strings]\npgm = \"/opt/app/..\"", false},
        {"[Strings]\npgm = \"/opt/../proc/self/cwd\"", false},
        {"[Strings]\npgm = \"/opt/./app\"", false},
        {"[Strings]\npgm = \"/opt/app/.\"", false},
        {"[Install]\n\"file\" = \"/proc/self/cwd\" \"x\"", false},
        {"[Install]\n\"file\" = \"/opt/..\" \"x\"", false},
        {"[Install]\n\"file\" = \"/opt\" \"../proc/self/cwd/x\"", false},
        {"[Install]\n\"file\" = \"/usr/lib\" \"../../dev/fd/3/x\"", false},
        {"[Strings]\nENG.pgm = \"/opt/tool\"\n[Install]\n\"file\" = $pgm \"../../proc/self/cwd/x\"", false},
        {"[Strings]\nENG.pgm = \"/opt/tool\"\nDEU.pgm = \"/opt/werkzeug\"\n[Install]\n\"file\" = $pgm \"../x\"", true},
        {"[Install]\n\"file\" = \"/etc\" \"tool.conf\"\n\"file\" = $pgm \"\"", true},
        {"[Strings]\nconf = \"etc\"\n[Install]\n\"file\" = \"/etc\" \"x\"", true},
        {"[Strings]\nENG.conf = \"/etc\"\nDEU.conf = \"/etc\"\nconf = \"etc\"\n[Install]\n\"file\" = $conf \"x\"",
         true},
        {"[Strings]\npgm = \"/opt/tool/\"\n[Install]\n\"file\" = $pgm \"sub/../x\"", true},
        {"[Strings]\npgm = \"/opt/procfs/dev/fd\"\n[Install]\n\"file\" = \"/dev\" \"shm/fd/x\"", true},
    };
    for (const auto& [lines, accepted] : cases) {
        const int last = static_cast<int>(std::ranges::count(std::string_view(lines), '\n')) + 5;
        EXPECT_EQ(Load(kLeast + lines + "\n# more"), accepted ? kAccepted : std::pair(29, last)) << lines;
    }
}

// Two files at one place would leave one of them lost, and a file where another needs a folder would fail every
// install. They clash only in a build and a language in which both are installed, by any spelling of the place, and
// the later line is refused, or the line of a text or a language given later that makes them clash.
TEST_F(Scenario, RefusesFilesWhosePlacesClash)
{
    // The tree brings the file x/y, so it needs x to be a folder wherever it is unpacked.
    RunTool("mkdir -p tree/x && : >tree/x/y");
    // The number is the line at fault, or 0 where both files may stay. Places are compared after
    // they are simplified: "a//b/./c" and "a/d/../b/c" are both a/b/c, and ".." at the root stays
    // at the root, so "/" with "../opt" is /opt. In the last two cases nothing is known of "pgm"
    // yet, so its files cannot be matched with /opt or with the folder above.
    const std::pair<const char*, int> cases[] = {
        {"\"file\" = $pgm \"same\"\n\"page\" = $pgm \"same\"", 7},
        {"\"file\" = $pgm \"x\"\n\"page\" = $pgm \"x/y\"", 7},
        {"\"file\" = $pgm \"x/y/z\"\n\"page\" = $pgm \"x\"", 7},
        {"\"file\" = $pgm \"a//b/./c\"\n\"page\" = $pgm \"a/d/../b/c\"", 7},
        {"\"file\" = $pgm \"x\"\n\"tree\" = $pgm \"\"", 7},
        {"\"tree\" = $pgm \"t\"\n\"file\" = $pgm \"t/x/y\"", 7},
        {"\"file\" = $pgm \"\"\n\"page\" = $pgm \"a\"", 7},
        {"\"file\" = \"/opt\" \"a\"\n\"page\" = \"/opt/\" \"x/../a\"", 7},
        {"\"file\" = \"/\" \"opt\"\n\"page\" = \"/opt\" \"a\"", 7},
        {"\"file\" = \"/\" \"../opt\"\n\"page\" = \"/opt\" \"\"", 7},
        {"\"file\" = $pgm \"m\", , DEU\n\"page\" = $pgm \"m\", , DEU ENG", 7},
        {"x64.\"file\" = $pgm \"m\"\n\"page\" = $pgm \"m\"", 7},
        {"\"file\" = $pgm \"m\"\n\"file\" = $pgm \"n\"\n\"page\" = $pgm \"m/o\"", 8},
        {"\"file\" = $pgm \"m\", , DEU\n\"page\" = $pgm \"m\", , ENG", 0},
        {"x32.\"file\" = $pgm \"m\"\nx64.\"page\" = $pgm \"m\"", 0},
        {"\"file\" = $pgm \"a/b\"\n\"page\" = $pgm \"a/c\"\n\"tree\" = $pgm \"a\"", 0},
        {"\"file\" = $pgm \"m\"\n\"page\" = \"/opt\" \"m\"", 0},
        {"\"file\" = $pgm \"../m\"\n\"page\" = $pgm \"m\"", 0},
    };
    for (const auto& [lines, line] : cases)
        EXPECT_EQ(Load(kLeast + "[Install]\n" + lines + "\n# more"), line ? std::pair(30, line) : kAccepted) << lines;

    const std::pair<std::string, std::pair<int, int>> afterwards[] = {
        {"[Strings]\nENG.pgm = \"/opt/t\"\n[Install]\n\"file\" = $pgm \"m\"\n\"page\" = \"/opt/t\" \"m\", , ENG",
         {30, 9}},
        {"[Strings]\nd = \"/opt\"\n[Install]\n\"file\" = $d \"m\"\n\"page\" = \"/srv\" \"m\"\n[Strings]\nDEU.d = "
         "\"/srv\"",
         {30, 11}},
        {"[Strings]\nd = \"/opt\"\n[Install]\n\"file\" = $d \"m\"\n[Strings]\nd = \"/srv\"\n[Install]\n"
         "\"page\" = \"/opt\" \"m\"",
         kAccepted},
    };
    for (const auto& [text, result] : afterwards)
        EXPECT_EQ(Load(kLeast + text), result) << text;
    const std::string englishFirst = "[General]\nlangs = ENG\n[Software]\ncodename = \"tool\"\neula = \"both\"\n"
                                     "[Strings]\nENG.d = \"/opt\"\nd = \"/srv\"\n[Install]\n\"file\" = $d \"m\"\n"
                                     "\"page\" = \"/srv\" \"m\"\n";
    // English has its own "d", so the text for all languages, "/srv", puts no file anywhere yet.
    EXPECT_EQ(Load(englishFirst), kAccepted);
    // German has no "d" of its own and takes "/srv", so both files would be /srv/m in it. The line
    // that declares the language is refused, although it names no file.
    EXPECT_EQ(Load(englishFirst + "[General]\nlangs = DEU"), std::pair(30, 12));
}

// A file goes to the last name of its place: one that is empty, "." or ".." names a folder, or nothing, which the
// index of places would read as another place. Where a text given later makes it so, its line is refused.
TEST_F(Scenario, RefusesAFileWhosePlaceEndsInNoName)
{
    // The second value is the line at fault, or 0 for none. A single file needs a last name, but a
    // tree may go to "a/" or ".", as its files bring their own names. "$pgm" with an empty name
    // passes while the text of "pgm" is not known.
    const std::pair<const char*, int> cases[] = {
        {"\"file\" = $pgm \"a/\"", 6},      {"\"file\" = $pgm \".\"", 6},    {"\"file\" = $pgm \"./\"", 6},
        {"\"file\" = $pgm \"..\"", 6},      {"\"file\" = $pgm \"a/..\"", 6}, {"\"file\" = \"/opt/t\" \"a/.\"", 6},
        {"\"file\" = \"/opt/t/\" \"\"", 6}, {"\"file\" = \"/\" \"\"", 6},    {"\"file\" = $pgm \"a/../b\"", 0},
        {"\"file\" = \"/opt/t\" \"\"", 0},  {"\"file\" = $pgm \"\"", 0},     {"\"tree\" = $pgm \"a/\"", 0},
        {"\"tree\" = $pgm \".\"", 0},
    };
    RunTool("mkdir -p tree && : >tree/x");
    for (const auto& [lines, line] : cases)
        EXPECT_EQ(Load(kLeast + "[Install]\n" + lines), line ? std::pair(23, line) : kAccepted) << lines;
    // Nor does a name longer than a file system takes, anywhere in the place.
    const std::string longest(NAME_MAX, 'n'), tooLong = longest + 'n';
    // NAME_MAX is 255 on Linux, so `longest` just fits and `tooLong` is one byte over. The limit
    // holds for folders on the way and for the text before the file's part, not only for the last
    // name.
    const std::pair<std::string, bool> longNames[] = {
        {"$pgm \"" + longest + "/x\"", true},
        {"$pgm \"" + tooLong + "\"", false},
        {"$pgm \"a/" + tooLong + "/x\"", false},
        {"\"/opt/" + tooLong + "\" \"x\"", false},
    };
    for (const auto& [place, accepted] : longNames)
        EXPECT_EQ(Load(kLeast + "[Install]\n\"file\" = " + place), accepted ? kAccepted : std::pair(23, 6)) << place;
    EXPECT_EQ(Load(kLeast + "[Strings]\nd = \"/opt\"\n[Install]\n\"file\" = $d \"\"\n[Strings]\nd = \"/opt/\""),
              std::pair(23, 10));
}

// What is known only at the end: a language declared after a place, which takes the global text, and the folder below
// /usr/lib that the installer proposes where a language has no target folder.
TEST_F(Scenario, RefusesAtTheEndAPlaceThatNamesNoOnePlaceInSomeLanguage)
{
    const std::string kEnglishFirst = "[General]\nlangs = ENG\n[Software]\ncodename = \"tool\"\neula = \"both\"\n";
    // In the first case the file is fine while English is the only language. German then takes
    // "etc", which is relative, but a later line could still give it a text of its own, as the
    // case with DEU.conf does. So the fault is certain only after the last line. The proposed
    // folder is joined to /usr/lib, which makes /proc/self/cwd of "../../proc/self/cwd". It does
    // not matter once "pgm" has a text for all languages.
    const std::pair<std::string, bool> cases[] = {
        {kEnglishFirst +
             "[Strings]\nENG.conf = \"/etc\"\nconf = \"etc\"\n[Install]\n\"file\" = $conf \"x\"\n[General]\n"
             "langs = DEU",
         false},
        {kEnglishFirst + "[Strings]\nENG.pgm = \"/opt/tool\"\npgm = \"/opt/app/..\"\n[General]\nlangs = DEU", false},
        {kLeast + "folder = \"../../proc/self/cwd\"", false},
        {kLeast + "folder = \"tool/..\"", false},
        {kLeast + "folder = \"tool/.\"", false},
        {kEnglishFirst +
             "[Strings]\nENG.conf = \"/etc\"\nconf = \"etc\"\n[Install]\n\"file\" = $conf \"x\"\n[General]\n"
             "langs = DEU\n[Strings]\nDEU.conf = \"/etc\"",
         true},
        {kLeast + "folder = \"tool/..\"\n[Strings]\npgm = \"/opt/tool\"", true},
        {kLeast + "folder = \"tool\"", true},
        {kLeast, true},
    };
    // No single line is to blame here, as the line is -1 for each refused text.
    for (const auto& [text, accepted] : cases)
        EXPECT_EQ(Load(text), accepted ? kAccepted : std::pair(29, -1)) << text;
}

// The fuzzer starts from these, and finds its way through the sections only from a scenario that passes each. It turns
// every '/' into '_', and has the sources that the seeds name beside the scenario.
TEST_F(Scenario, AcceptsTheFuzzersSeeds)
{
    // "index" has the form of the fixture's "both": it names a document for each language.
    RunTool(R"(mkdir seeds tree && : >tree/empty && printf 'ENG = "file"\nDEU = "file"' >index && )" +
            ShellQuote(ProjectPath("tests/fuzz/seeds/scenario")) + " seeds");
    for (const char* const seed : {"every_section", "wide"}) {
        std::string text = ReadWholeFile(std::string("seeds/") + seed);
        std::ranges::replace(text, '/', '_');
        EXPECT_EQ(Load(text), kAccepted) << seed;
    }
}

// A menu entry's arguments go into its Exec key, which takes no control character, whichever language gives them.
TEST_F(Scenario, RefusesControlCharactersInTheArgumentsOfAMenuEntry)
{
    const std::string entry = "[Menu]\n\"n\" = \"\" \"\", \"\" \"\",, \"c\", $args\n";
    // A tab is let through, unlike the other control characters tried here.
    EXPECT_EQ(Load(kLeast + "[Strings]\nargs = \"--a\t--b\"\n" + entry), kAccepted);
    // English comes first and is fine, so the check has to look at each language's text. The
    // entry's line is refused, not the line of the text.
    EXPECT_EQ(Load(kLeast + "[Strings]\nENG.args = \"-a\"\nDEU.args = \"-\x01\"\n" + entry), std::pair(7, 9));
    // A language's own text, given later, takes the place of the one for all.
    EXPECT_EQ(Load(kLeast + "[Strings]\nargs = \"-a\"\n" + entry + "[Strings]\nDEU.args = \"-\x01\"\n"),
              std::pair(7, -1));
}

TEST_F(Scenario, TakesTextsInUtf8)
{
    // Covers characters of two bytes and one of four, which lies outside the range that a single
    // UTF-16 unit can express.
    EXPECT_EQ(Load(kLeast + "[Strings]\nENG.comment = \"Notes\"\nDEU.comment = \"Notizen f\xC3\xBCr sp\xC3\xA4ter "
                            "\xF0\x9F\x93\x9D\"\n"),
              kAccepted);
}

TEST_F(Scenario, ChecksTheWholeAfterTheLastLine)
{
    // The codes show the order of the checks: languages, codename, licence, then the languages
    // that each document covers, and last the texts. The appended lines continue the [Software]
    // section of kLeast, so a second codename replaces the first. A text given for German alone
    // fails because English finds none, and a text for all languages mends it. $early may be used
    // before anything defines it, so its absence counts only at the end.
    const std::pair<std::string, int> cases[] = {
        {"# nothing", 9},
        {"[General]\nlangs = INV", 10},
        {kLeast + R"(codename = "")", 10},
        {kLeast + R"(codename = "a\"b")", 10},
        {kLeast + "codename = \"a\tb\"", 10},
        {kLeast + "codename = \"" + std::string(255, 'a') + '"', 0},
        {kLeast + "codename = \"" + std::string(256, 'a') + '"', 10},
        {kLeast + "[Strings]\nDEU.codename = \"a/b\"", 10},
        {"[General]\nlangs = ENG\n[Strings]\ncodename = \"a\"", 11},
        {kLeast + R"(eula = "english")", 12},
        {kLeast + R"(welcome = "english")", 13},
        {kLeast + R"(readme = "english")", 14},
        {kLeast + "[Strings]\nDEU.a = \"\"", 15},
        {kLeast + "[Strings]\nDEU.a = \"\"\na = \"\"", 0},
        {"[Run]\n$early = $pgm \"a\"\n" + kLeast, 15},
    };
    for (const auto& [text, code] : cases)
        EXPECT_EQ(Load(text), std::pair(code, -1)) << text;
}

TEST_F(Scenario, NeverTakesAFaultForTheEndOfTheText)
{
    EXPECT_EQ(Load("langs = ENG"), std::pair(4, 0));
    // A line of 5001 characters is too long even as a comment. Were it taken for the end of the
    // text, the result would be success and the section after it would be lost unnoticed.
    EXPECT_EQ(Load(kLeast + "#" + std::string(5000, 'x') + "\n[Install]"), std::pair(6, 5));
    int line = 0;
    EXPECT_EQ(package.LoadScenario("none", line), eScenarioResult::CannotRead);
    // A folder can be opened like a file on Linux, but reading from it fails, so the reading has
    // to be checked as well as the opening.
    EXPECT_EQ(package.LoadScenario(".", line), eScenarioResult::CannotRead);
}

TEST_F(Scenario, PacksARealTree)
{
    // The links lead to a folder, to another link and to nothing. The last name has a leading dot,
    // a space, a dollar sign and a character outside the basic plane, so it goes wrong if a shell
    // or a narrower encoding gets hold of it.
    RunTool("mkdir tree && ln -s /usr/include/linux/netfilter tree/once && ln -s once tree/again && "
            "ln -s nowhere tree/dangling && echo hidden >'tree/.a $b 😀'");
    ASSERT_EQ(Load(kLeast + "[Install]\n\"tree/\" = $pgm \"tree\""), kAccepted);
    // The oracle walks the same folder, follows links and leaves out what does not exist, so a
    // dangling link has to be skipped without an error. Files reached through both links count
    // twice, once for each path. The minimum of 100 keeps two empty lists from passing as equal.
    WithOracle(R"(
package = read(data)
packed = {path: package[FILES][block][0] for block, _, _, path, _ in package[INSTALL]}
paths = [f"{folder}/{name}" for folder, _, names in os.walk("tree", followlinks=True) for name in names]
assert len(packed) > 100 and packed == {path: open(path, "rb").read() for path in paths if os.path.exists(path)})",
               WritePackage(package));
}

TEST_F(Scenario, LoadsTheExample)
{
    // The example names its sources relative to its own folder, so the test moves there. The
    // fixture's folder is no longer current, but its destructor changes to "/" in any case.
    std::filesystem::current_path(ProjectPath("examples/hello"));
    int line = 0;
    EXPECT_EQ(package.LoadScenario("hello.scenario", line), eScenarioResult::Done) << "line " << line;
    // Thirteen is the number of sections in the table that the test of every section expects, so
    // the example uses each of them.
    WithOracle("assert len(read(data)) == 13", WritePackage(package));
}

} // namespace

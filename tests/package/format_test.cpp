/*
 * Checks how cVUZUVFile reads, looks up and writes packages that Python builds from kSample. The
 * SamplePackage tests start from that sample freshly read, and then set texts or the language to
 * see what the lists of files, menu entries and programs make of them. The PackageFile tests vary
 * the sample or its bytes and expect each variant to be taken or refused as a whole. kSample is
 * Python source: each expression is appended to it and run by WithOracle.
 */
#include "package/fixtures.h"
#include "system/threads/job.h"

#include <gtest/gtest.h>

namespace {

// All sections but the documents, in the order in which they are written.
const std::string kSample = R"(
sample = {
    IDENTITY: (1, 70000, 3, 4, "support", "", "updates", "manual"),
    STRINGS: [("abs", "/etc/"), ("args", "-x"), ("blank", "global"), ("name", "Tool"), ("root", "")],
    LANGUAGES: [(0, []), (5, [("blank", ""), ("name", "Outil")])],
    ICON: ("pgm", "tool.png"),
    MENU: [("name", "pgm", "", "args", "", "", "missing", 3), ("name", "root", "/bin/x", "", "abs", "x.png", "blank", 2)],
    INSTALL: [(0, 0x03080808, "pgm", "empty", []), (1, 0x07070501, "abs", "one", [0, 5]), (2, 0x03080808, "pgm", "fr", [5]),
              (3, 0x01080808, "pgm", "x32", []), (3, 0x02080808, "pgm", "x64", [])],
    RUN: [(1, "name", "pgm", "run", "args")],
    SETTINGS: [("key", b"\0\1")],
    DEPRECATES: [("old", 2)],
    FILES: [(b"", False), (b"1", False), (b"ab" * 32768, True), (b"c" * 65537, False)],
}
)";

// A null text gives "null;" and an empty one ";", so the two stay apart in the joined strings that
// the tests compare.
std::string Describe(const _guardchar<char>& text)
{
    return text.IsNull() ? "null;" : std::string(text.View()) + ";";
}

struct SamplePackage : testing::Test {
    void SetUp() override { ASSERT_TRUE(ReadPackage(package, WithOracle(kSample + "out = seal(pack(sample))"))); }

    // A failure is put in front of the targets instead of replacing them, so "failed;" alone also
    // says that the list was left empty.
    std::string Targets() const
    {
        _chainlist<sVUZUVInstallItem> items;
        std::string targets = package.GetInstallItems(items) ? "" : "failed;";
        for (const auto& item : items)
            targets += Describe(item.target);
        return targets;
    }

    cVUZUVFile package;
};

TEST_F(SamplePackage, IsWrittenBackAsItCameWhateverTheOrderOfItsSections)
{
    // The sections come in reverse, with bytes after the last one inside the body and more after
    // the sealed package. Neither addition may stop the reading.
    const std::string shuffled = WithOracle(kSample + "out = seal(pack(dict(reversed(sample.items()))) + b'rest', 0)");
    ASSERT_TRUE(ReadPackage(package, shuffled + "what follows in the file"));
    // What is written has the fixed order of the sample again and holds nothing of the trailing
    // bytes.
    WithOracle(kSample + "assert unseal(data) == pack(sample)", WritePackage(package));
}

TEST_F(SamplePackage, LooksTextsUpInTheCurrentLanguageFirst)
{
    EXPECT_STREQ(package.GetString("name"), "Tool");
    EXPECT_TRUE(package.SetLanguage(5));
    // Language 3 is not in the package. The refusal leaves 5 in place, as the next lookup shows.
    EXPECT_FALSE(package.SetLanguage(3));
    EXPECT_STREQ(package.GetString("name"), "Outil");
    // An empty text of the current language counts as found and hides "global", the text for all
    // languages.
    EXPECT_STREQ(package.GetString("blank"), "");
    EXPECT_STREQ(package.GetString("args"), "-x");
    package.RemoveString("name");
    // Removal takes both "Outil" and "Tool". If it took only the language's own text, the lookup
    // would fall back to the other.
    EXPECT_EQ(package.GetString("name"), nullptr);

    _guardchar<char> version;
    package.GetVersionText(version, false);
    EXPECT_EQ(version, "1.70000.3");
    // 70000 is 0x11170, and the combined number shows only its low 16 bits, 0x1170. The text form
    // above gives the number in full.
    EXPECT_EQ(package.GetVersion(), 0x0001'1170'0003'0004u);
    EXPECT_STREQ(package.GetUpdatesUrl(), "updates");
}

TEST_F(SamplePackage, ListsTheFilesOfThisBuildAndLanguage)
{
    const std::string ownBuild = Is64BitBuild() ? "/opt/x64;" : "/opt/x32;";
    // "pgm" has no text in the sample, so no target can be made until the next line sets one.
    EXPECT_EQ(Targets(), "failed;");
    package.SetLangString(cVUZUVFile::kAllLanguages, "pgm", "/opt");
    // The file for language 5 alone is missing, while the one for 0 and 5 is there: language 0 is
    // current until another is set.
    EXPECT_EQ(Targets(), "/opt/empty;/etc/one;" + ownBuild);
    package.SetLanguage(5);
    EXPECT_EQ(Targets(), "/opt/empty;/etc/one;/opt/fr;" + ownBuild);

    _chainlist<sVUZUVInstallItem> items;
    package.GetInstallItems(items);
    const sVUZUVInstallItem& second = *++items.begin();
    EXPECT_TRUE(second.setUserId);
    // The second file has the flags 0x07070501. Their low three bytes are the permissions 7, 5 and
    // 1. In the top byte, 1 and 2 stand for the 32-bit and the 64-bit build and 4 for the
    // set-user-ID bit.
    EXPECT_EQ(second.mode.Permissions(), 0751u);
    EXPECT_EQ(StringOf(second.digest), WithOracle("out = hashlib.sha256(b'1').digest()"));

    // The four files listed in language 5 have 0, 1, 65536 and 65537 bytes. Rounded up to whole
    // units of 65536 they take 0, 1, 1 and 2 units, together 262144 bytes. A unit of 0 means no
    // rounding and gives the plain sum, 131074.
    EXPECT_EQ(package.GetInstallSize(65536), 262144u);
    EXPECT_EQ(package.GetInstallSize(0), 131074u);
    EXPECT_EQ(ReadBlock(package, 0), "");
    EXPECT_EQ(ReadBlock(package, 2), WithOracle("out = b'ab' * 32768"));
    // The sample has blocks 0 to 3, so 4 is the first index past the end.
    EXPECT_EQ(package.OpenFileData(4), nullptr);
}

TEST_F(SamplePackage, TellsAnAbsentMenuTextFromAnEmptyOne)
{
    package.SetLangString(cVUZUVFile::kAllLanguages, "pgm", "/opt");
    package.SetLanguage(5);
    _chainlist<sVUZUVMenuItem> menu;
    ASSERT_TRUE(package.GetMenuItems(menu));
    std::string seen;
    for (const auto& item : menu)
        seen += Describe(item.name) + Describe(item.program) + Describe(item.arguments) + Describe(item.icon) +
                Describe(item.comment) + (item.asRoot ? "root\n" : "user\n");
    // A text without a name is null, and so is the comment "missing", whose name has no text.
    // "blank" has an empty text in language 5 and comes out empty. The last number decides about
    // root by its lowest bit: 3 is root, 2 is not.
    EXPECT_EQ(seen, "Outil;/opt;-x;null;null;root\nOutil;/bin/x;null;/etc/x.png;;user\n");

    _chainlist<sVUZUVRunItem> run;
    ASSERT_TRUE(package.GetRunItems(run));
    EXPECT_EQ(Describe(run.begin()->label) + Describe(run.begin()->program) + Describe(run.begin()->arguments),
              "Outil;/opt/run;-x;");
}

TEST_F(SamplePackage, RefusesToWriteATextThatDoesNotFit)
{
    package.SetLangString(5, "name", std::string(65535, 'x').c_str());
    // 65535 bytes is the most that a 16-bit length can express. One byte more must fail the
    // writing and not be cut short.
    EXPECT_NE(WritePackage(package), "");
    package.SetLangString(5, "name", std::string(65536, 'x').c_str());
    EXPECT_EQ(WritePackage(package), "");
}

TEST(PackageFile, AcceptsOnlySoundPackages)
{
    // patched() overwrites bytes of the sealed package in place, so its header or digests no
    // longer fit. changed() seals anew after replacing one section, so only that section's content
    // can be at fault. large() uses data that does not compress, four blocks of 1 MiB.
    const std::string helpers = kSample + R"(
good = seal(pack(sample))
def patched(offset, new): return good[:offset] + new + good[offset + len(new):]
def changed(tag, content): return seal(pack({**sample, tag: content}))
def large(): return changed(FILES, [(hashlib.shake_128().digest(1 << 20), False)] * 4)
def installing(block=0, flags=0x03080808, folder="pgm", languages=()):
    return changed(INSTALL, [(block, flags, folder, "x", languages)])
out = )";
    const std::pair<const char*, bool> cases[] = {
        {"seal(b'\\0')", true},
        {"good[:-4] + bytes(4)", true}, // the Adler-32
        {"installing(flags=0xFB080808, languages=[13])", true},
        {"seal(pack({ICON: ('undefined without languages', 'x')}))", true},
        {"large()", true}, // digested on a second thread
        {"large()[:-200] + bytes(200)", false},
        {"good[:-1]", false},
        {"b'junk' * 20", false},
        {"patched(8, b'\\2')", false},
        {"patched(9, struct.pack('<I', len(pack(sample)) + 1))", false},
        {"patched(9, b'\\xff' * 4)", false},
        {"patched(13, b'\\xff' * 4)", false},
        {"patched(17, bytes(32))", false},
        {"patched(90, bytes(8))", false},
        {"seal(b'\\16\\0')", false},
        {"seal(bytes([MENU, 2, 0]))", false},
        {"seal(bytes([FILES]) + struct.pack('<II', 7, 0) + b'\\0')", false},
        {"seal(bytes([FILES]) + struct.pack('<II', 0, 0xFFFFFFFF) + bytes(50))", false},
        {"seal(bytes([EULA]) + b'\\xff' * 20)", false},
        {"changed(WELCOME, (b'',))", false},
        {"changed(EULA, (b'not a compiled document',))", false},
        {"changed(SETTINGS, [('key', '')])", false},
        {"changed(SETTINGS, [('', 'value')])", false},
        {"changed(STRINGS, sample[STRINGS] * 2)", false},
        {"changed(LANGUAGES, [(0, []), (0, [])])", false},
        {"changed(LANGUAGES, [(14, [])])", false},
        {"changed(RUN, [(0, 'undefined', 'pgm', 'x', '')])", false},
        {"installing(flags=0x03090808)", false},
        {"installing(flags=0x03080705)", false},
        {"installing(block=4)", false},
        {"installing(folder='undefined')", false},
        {"installing(languages=[14])", false},
    };
    cVUZUVFile package;
    // One object reads all the cases in turn, so nothing that a refused package leaves behind may
    // affect the next.
    for (const auto& [expression, sound] : cases)
        EXPECT_EQ(ReadPackage(package, WithOracle(helpers + expression)), sound) << expression;
}

TEST(PackageFile, RefusesABodyThatEndsAnywhereBeforeItsEnd)
{
    const cWorkingFolder folder;
    // Each shortened body is sealed by itself, so size and digest in its header are right and only
    // the reading of the sections can notice the cut. Small blocks keep the body short, and one
    // run of Python writes all the files.
    const int count = std::stoi(WithOracle(kSample + R"(
body = pack({**sample, FILES: [(b"x", True)] * 4})
for size in range(len(body) + 1):
    open(str(size), "wb").write(seal(body[:size]))
out = b"%d" % len(body))"));
    cVUZUVFile package;
    // The file numbered count holds the whole body and is the only one to be accepted. Size 0, a
    // body without a single byte, is refused as well.
    for (int size = 0; size <= count; ++size)
        EXPECT_EQ(ReadPackage(package, ReadWholeFile(std::to_string(size))), size == count) << size;
}

} // namespace

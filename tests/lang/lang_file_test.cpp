/*
 * Checks the language file format from both sides, with Python as the second implementation.
 * Python-built files, sound and damaged, go through LoadFile, and files from BuildLangFile are
 * taken apart by Python. Further tests cover the limits of the writer, the making of tables from
 * ids, and the search for saved packs in a folder.
 */
#include "lang/lang_file.h"
#include "support/files.h"
#include "support/tools.h"

#include <gtest/gtest.h>

namespace {

// Python is the independent writer. `expression` gives a whole file.
std::string MakeFile(const std::string& expression)
{
    // The expression becomes the argument of the final write, so it can use head, good, record and
    // file. `extra` falsifies the stated length of the unpacked data, and `magic` replaces its
    // first eight bytes. The record `good` holds three texts: length 0xFFFF marks an absent one, 0
    // an empty one, and 3 the text "new".
    return RunPython(R"(
import sys, zlib
from struct import pack
head = b'WISPLAFIWISPBASEXYZ\x04Name'
def sized(b): return pack('<I', len(b)) + b
def record(key, value): return sized(key) + sized(value)
good = record(b'first\0\0\0', pack('<4H', 3, 0xFFFF, 0, 3) + b'new')
def file(records, extra=0, magic=b'WISPLANG'):
    return head + pack('<I', len(magic + records) + extra) + zlib.compress(magic + records)
sys.stdout.buffer.write()" +
                     expression + ")");
}

cStringTable TableOf(std::initializer_list<_guardchar<char>> texts)
{
    return cStringTable(std::span(texts));
}

TEST(LangFile, TellsAbsentTextsFromEmptyOnes)
{
    cLangStringSet set;
    // The second record states a text of three bytes, a, zero and b, with five more bytes behind
    // it. The surplus is accepted, and reading the text as a C string stops at the zero.
    ASSERT_TRUE(set.LoadFile(BytesOf(MakeFile("file(good + record(b'odd', pack('<2H', 1, 3) + b'a\\0bextra'))"))));
    const cStringTable* const table = set.FindSection("first");
    // Index 0 is marked absent, and 3 and -1 lie outside the table, so these give null. The zero
    // length at index 1 gives an empty text instead.
    EXPECT_EQ(GetTableString(table, 0), nullptr);
    EXPECT_STREQ(GetTableString(table, 1), "");
    EXPECT_STREQ(GetTableString(table, 2), "new");
    EXPECT_EQ(GetTableString(table, 3), nullptr);
    EXPECT_EQ(GetTableString(table, -1), nullptr);
    EXPECT_STREQ(GetTableString(set.FindSection("odd"), 0), "a");
    EXPECT_STREQ(set.GetCode().data(), "XYZ");
    EXPECT_EQ(set.GetName(), "Name");
}

TEST(LangFile, RefusesDamage)
{
    // Damage to the header, the compressed data, its stated length or its inner magic must be
    // found before any record is applied. Damage in a later record is found after the good one has
    // taken effect. The last three cases are a table of no texts, a table of two texts with one
    // length, and lengths of 1 + 2 bytes with two bytes of text.
    const struct {
        const char* file;
        bool firstRecordApplied;
    } cases[] = {
        {"head[:20]", false},
        {"head + b'abc'", false},
        {"b'X' + file(good)[1:]", false},
        {"file(good)[:-1]", false},
        {"file(good)[:-1] + bytes([file(good)[-1] ^ 1])", false},
        {"file(good, 1)", false},
        {"file(good + b'x', -1)", false},
        {"file(good + record(b'k', pack('<2H', 1, 0) + bytes(4 << 20)))", false},
        {"file(good, magic=b'WISPLANX')", false},
        {"file(b'')", false},
        {"file(good + b'xx')", true},
        {"file(good + pack('<I', 0xFFFFFFFF) + good)", true},
        {"file(good + sized(b'k') + pack('<I', 0xFFFFFFFF) + good)", true},
        {"file(good + record(b'k', pack('<2H', 0, 0)))", true},
        {"file(good + record(b'k', pack('<2H', 2, 0)))", true},
        {"file(good + record(b'k', pack('<3H', 2, 1, 2) + b'ab'))", true},
    };
    for (const auto& c : cases) {
        cLangStringSet set;
        // The old text at index 2 shows whether the first record replaced the section before
        // loading failed.
        set.SetSection("first", TableOf({"0", "1", "old"}));
        EXPECT_FALSE(set.LoadFile(BytesOf(MakeFile(c.file)))) << c.file;
        EXPECT_STREQ(GetTableString(set.FindSection("first"), 2), c.firstRecordApplied ? "new" : "old") << c.file;
        // The code stays empty even where a record was applied, so it cannot be taken as a sign of
        // partial loading.
        EXPECT_STREQ(set.GetCode().data(), "") << c.file;
    }
}

TEST(LangFile, PythonReadsWhatWeWrite)
{
    cLangStringSet set;
    set.Reset("DEU", "Deutsch");
    set.SetSection("zwei", TableOf({"x"}));
    // This section is added second but written first, as the expected bytes show.
    set.SetSection("eins.", TableOf({nullptr, "", "ab"}));
    _typebuf<unsigned char> file;
    ASSERT_TRUE(BuildLangFile("LIB", set, file));
    // The header is 8 bytes of magic, 8 of library name padded with spaces, 3 of code, a length
    // byte and the name, here up to byte 27. Four bytes of unpacked size follow, then the zlib
    // data. Keys are padded with zeros to a multiple of four, so "eins." is written with length 8,
    // but values are not padded.
    EXPECT_EQ(RunPython(R"(
import sys, zlib
file = sys.stdin.buffer.read()
data = zlib.decompress(file[31:])
assert int.from_bytes(file[27:31], 'little') == len(data)
print(file[:19].decode(), file[19], file[20:27].decode(), data[:8].decode(), data[8:].hex(), end=''))",
                        StringOf(file.Span())),
              "WISPLAFILIB     DEU 7 Deutsch WISPLANG "
              "0800000065696e732e0000000a0000000300ffff000002006162"
              "040000007a776569050000000100010078");
}

TEST(LangFile, WritesNothingThatItCouldNotRead)
{
    // Lengths take 16 bits and 0xFFFF means absent, so 65,534 is the longest text that can be
    // stored.
    const _guardchar<char> longest(std::string(65534, 'x')), tooLong(std::string(65535, 'x'));
    // 65 texts of 65,534 bytes make 4,259,710 bytes, more than 4 << 20 (4,194,304). Each text is
    // valid by itself, so the refusal comes from the total.
    cStringTable tooLarge(65);
    std::ranges::fill(tooLarge, longest);

    _typebuf<unsigned char> file;
    cLangStringSet set;
    // A set without sections is refused, just as the reader refuses a file without records.
    EXPECT_FALSE(BuildLangFile("LIB", set, file));
    // In turn: no texts, a count that does not fit in 16 bits, a text whose length would read as
    // absent, and too much data.
    for (const cStringTable& table : {cStringTable(), cStringTable(65536), TableOf({tooLong}), tooLarge}) {
        set.SetSection("key", table);
        EXPECT_FALSE(BuildLangFile("LIB", set, file)) << table.count;
    }
    set.SetSection("key", TableOf({longest}));
    EXPECT_TRUE(BuildLangFile("LIB", set, file) && set.LoadFile(file.Span()));
}

TEST(LangFile, BuildsATableFromIds)
{
    _ordtree<int, _guardchar<char>> texts;
    cStringTable table;
    EXPECT_FALSE(BuildStringTable(table, texts));
    // The highest id sets the size, so id 2 alone gives three entries, the first two absent. A
    // negative id has no place in the table and makes the build fail.
    texts[2] = "two";
    EXPECT_TRUE(BuildStringTable(table, texts));
    EXPECT_EQ(table, TableOf({nullptr, nullptr, "two"}));
    texts[-1] = "outside";
    EXPECT_FALSE(BuildStringTable(table, texts));
}

TEST(LangFile, FindsTheSavedPacksOfOneLibrary)
{
    const cTempFolder folder;
    cLangStringSet set;
    set.Reset("POL", "Polski");
    set.SetSection("key", TableOf({"tekst"}));
    ASSERT_TRUE(SaveLangFile("A long library name", (folder / "pl.lawi").c_str(), set));
    ASSERT_TRUE(SaveLangFile("A long library name", (folder / "pl.other").c_str(), set));
    ASSERT_TRUE(SaveLangFile("Other", (folder / "other.lawi").c_str(), set));
    // The header needs 26 bytes with the name "Polski", so 23 bytes end in the middle of the name.
    WriteWholeFile(folder / "cut.lawi", ReadWholeFile(folder / "pl.lawi").substr(0, 23));
    EXPECT_FALSE(SaveLangFile("Other", (folder / "no/such.lawi").c_str(), set));

    _ordtree<int, sLangPackInfo> packs;
    ASSERT_TRUE(ScanLangPacks(folder.Path().c_str(), "A long library name", packs));
    // One file remains: the others have another extension, another library or a cut header.
    ASSERT_EQ(packs.Count(), 1u);
    EXPECT_STREQ(packs[0].code.data(), "POL");
    EXPECT_EQ(packs[0].name, "Polski");
    cLangStringSet loaded;
    ASSERT_TRUE(LoadLangFileFromDisk(packs[0].path.text, loaded));
    EXPECT_STREQ(GetTableString(loaded.FindSection("key"), 0), "tekst");

    // The path names a file, not a folder, so the scan fails. It must also drop the entry left in
    // `packs` by the scan before.
    EXPECT_FALSE(ScanLangPacks((folder / "pl.lawi").c_str(), "Other", packs));
    EXPECT_TRUE(packs.IsEmpty());
}

} // namespace

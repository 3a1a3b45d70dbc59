/*
 * Puts compiled documents together byte by byte and checks which of them the loader accepts and
 * what it holds afterwards. Record and Nested make the records of one language, Packed compresses
 * them behind their size, and sDocument joins the tables in the order in which the loader reads
 * them. A test replaces a single table and keeps the others valid, so a refusal can be put down to
 * that table.
 */
#include "sidoc/loader.h"

#include "sidoc/format.h"
#include "sidoc/test_page.h"
#include "xwin/ui_fonts.h"

#include <gtest/gtest.h>
#include <zlib.h>

using namespace std::string_literals;

namespace {

const std::string kEnd = "\xFF";
// Stands in a record where the style goes, with nothing set.
const std::string kNoStyle(6, '\xFF');

std::string Block(const std::string& bytes)
{
    cByteWriter out;
    out.U32(bytes.size());
    return StringOf(out.Span()) + bytes;
}

std::string Packed(const std::string& bytes)
{
    // compressBound gives the largest size the result can have, and compress then sets size to the
    // real one. Even empty input gives some bytes, so a part that inflates to nothing differs from
    // an empty part.
    uLongf size = compressBound(bytes.size());
    std::vector<unsigned char> packed(size);
    compress(packed.data(), &size, BytesOf(bytes).data(), bytes.size());
    return Block(StringOf({packed.data(), size}));
}

std::string Record(eSiDocRecord kind, const std::string& tail)
{
    cByteWriter out;
    sSiDocRecordHead().Write(out, kind);
    return StringOf(out.Span()) + tail;
}

struct sDocument {
    // The s suffix keeps the zero byte; as a plain C string "\0" would be empty.
    std::string languages = "\0"s + Packed(kEnd);
    std::string fonts = {};
    std::string links = "\1\0a"s;
    // An empty entry takes no index: the sample is picture 0, and picture 1 is unknown.
    std::string images = Block("") + Block(SamplePng());

    std::string Bytes() const { return "PYXHDOCF" + languages + kEnd + Packed(fonts) + Packed(links) + Block(images); }
};

std::string WithRecords(const std::string& records)
{
    return sDocument{.languages = "\0"s + Packed(records)}.Bytes();
}

std::string Nested(int depth)
{
    // Every container needs its own end mark and the root needs one more, hence depth + 1.
    return Repeated(Record(eSiDocRecord::Container, kNoStyle + '\0'), depth) + Repeated(kEnd, depth + 1);
}

bool Load(cSiDocLoader& loader, const std::string& bytes)
{
    return loader.Load(bytes.data(), std::ssize(bytes));
}

} // namespace

TEST(SiDocLoader, JudgesDocuments)
{
    using enum eSiDocRecord;
    const std::string empty = Packed(kEnd);
    std::string badChecksum = empty;
    // The last byte belongs to the checksum that closes the zlib stream, so the compressed data
    // itself stays intact.
    badChecksum.back() ^= 1;
    // A font takes 8 bytes, so 12 are one and a half. The 45 bytes of half a picture reach past
    // the PNG signature and header, which take 33, so the header alone must not be enough.
    const struct {
        const char* what;
        std::string bytes;
        bool loads;
    } cases[] = {
        {"bytes after the tables", sDocument().Bytes() + "more", true},
        {"bytes after the root", WithRecords(kEnd + "more"), true},
        {"a bad checksum", sDocument{.languages = '\0' + badChecksum}.Bytes(), true},
        {"a link run without a target", WithRecords(Record(Link, kNoStyle + "\1\0\xFF\xFFx"s) + kEnd), true},
        {"the picture after an empty entry", WithRecords(Record(ImageLink, "\0\0\0\0"s) + kEnd), true},
        {"the deepest nesting", WithRecords(Nested(kSiDocMaxDepth)), true},
        {"deeper nesting", WithRecords(Nested(kSiDocMaxDepth + 1)), false},
        {"another magic", "Q" + sDocument().Bytes().substr(1), false},
        {"no language", sDocument{.languages = ""}.Bytes(), false},
        {"an empty part", sDocument{.languages = '\0' + Block("")}.Bytes(), false},
        {"a part that inflates to nothing", WithRecords(""), false},
        {"a language twice", sDocument{.languages = '\2' + empty + '\2' + empty}.Bytes(), false},
        {"half a font", sDocument{.fonts = std::string(12, 0)}.Bytes(), false},
        {"a link cut short", sDocument{.links = "\2\0a"s}.Bytes(), false},
        {"stray bytes after a picture", sDocument{.images = Block(SamplePng()) + '\0'}.Bytes(), false},
        {"no picture", sDocument{.images = Block("plain text")}.Bytes(), false},
        {"half a picture", sDocument{.images = Block(SamplePng().substr(0, 45))}.Bytes(), false},
        {"an unknown kind", WithRecords(Record(eSiDocRecord{5}, "\0\0"s) + kEnd), false},
        {"an unknown link", WithRecords(Record(Link, kNoStyle + "\0\0\1\0"s) + kEnd), false},
        {"an unknown picture", WithRecords(Record(Image, "\1\0"s) + kEnd), false},
        {"a picture link without a target", WithRecords(Record(ImageLink, "\0\0\xFF\xFF"s) + kEnd), false},
    };
    // One loader takes all the cases, so what an earlier load left behind must not let a faulty
    // document pass.
    cSiDocLoader loader;
    for (const auto& c : cases)
        EXPECT_EQ(Load(loader, c.bytes), c.loads) << c.what;
}

TEST(SiDocLoader, RefusesWhatIsCutAnywhere)
{
    using enum eSiDocRecord;
    // The link's text is two 0xFF bytes, the value that also ends a list of records, so only its
    // length tells it from an end mark.
    const std::string records = Record(Container, kNoStyle + '\0') + Record(Link, kNoStyle + "\2\0\0\0\xFF\xFF"s) +
                                Record(ImageLink, "\0\0\0\0"s) + kEnd + kEnd;
    const std::string whole = WithRecords(records);
    cSiDocLoader loader;
    ASSERT_TRUE(Load(loader, whole));
    for (size_t size = 0; size < whole.size(); ++size)
        EXPECT_FALSE(Load(loader, whole.substr(0, size))) << size;
    // Here the cut records are packed anew, so the compressed part is sound and the reader of the
    // records has to notice the missing end.
    for (size_t size = 0; size < records.size(); ++size)
        EXPECT_FALSE(Load(loader, WithRecords(records.substr(0, size)))) << size;
}

TEST(SiDocLoader, KeepsEarlierLanguagesUntilTheNextLoad)
{
    cSiDocLoader loader;
    // Language 5 has faulty records and fails the load, yet language 2, which follows it in the
    // bytes, is there.
    EXPECT_FALSE(Load(loader, sDocument{.languages = '\5' + Packed("?") + '\2' + Packed(kEnd)}.Bytes()));
    EXPECT_TRUE(loader.GetDocument(2));

    const cTempFolder folder;
    WriteWholeFile(folder / "page", sDocument().Bytes());
    EXPECT_TRUE(loader.LoadFile((folder / "page").c_str()));
    EXPECT_TRUE(loader.GetDocument(0));
    EXPECT_FALSE(loader.GetDocument(2));
    EXPECT_FALSE(loader.LoadFile((folder / "none").c_str()));
    EXPECT_FALSE(loader.GetDocument(0));
}

TEST(SiDocLoader, ResolvesItsFonts)
{
    cSiDocLoader loader;
    // The escapes are octal, so \20 is the height of 16. The second font names a face that is not
    // known: the load succeeds, but index 1 gives no font, just like the indexes outside the
    // table.
    ASSERT_TRUE(Load(loader, sDocument{.fonts = "\1\0\6\0\20\0\5\0"s + "\7\0\6\0\20\0\0\0"s}.Bytes()));
    ASSERT_TRUE(loader.GetFont(0));
    EXPECT_EQ(loader.GetFont(0)->key, (sFontKey{6, 16, GetUIMonoFaceName(), true, true, false}));
    for (const int index : {-1, 1, 2})
        EXPECT_FALSE(loader.GetFont(index));
}

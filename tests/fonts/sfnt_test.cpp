/*
 * Exercises sfnt fonts through the probe, the load and the glyph calls. Installed fonts are
 * compared with what fontTools reads; the other tests start from sTinyFont, swap a table or a
 * glyph for a crafted one and pass the bytes to cLoadedFace, which is false when the probe or the
 * load refuses them. The broken tables tried here make the whole face fail, while a broken glyph
 * leaves the face usable and just empties its own outline.
 */
#include "test_fonts.h"

#include "base/text/wide_literal.h"
#include "support/files.h"
#include "support/tools.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

std::string FontWithCmap(const std::vector<sCmapSubtable>& subtables)
{
    return sTinyFont().With("cmap", CmapTable(subtables)).Bytes();
}

// Each component is a glyph index, moved by (1, 0).
std::string Composite(const std::vector<int>& components)
{
    std::string glyph = Words({-1, -9, 0, -1, 9});
    // Flag 0x20 says that another component follows. The last one is told by its address, not its
    // value, as the indices may all be equal.
    for (const int& component : components)
        glyph += Words({&component == &components.back() ? 0 : 0x20, component, 0x0100});
    return glyph;
}

std::vector<sPathPoint> UnitsOf(const sGlyphOutline& outline)
{
    // Outlines are in ems. Multiplying by 1024, a power of two, restores the units without
    // rounding, so points can be compared exactly.
    std::vector<sPathPoint> points;
    for (const sPathPoint& point : outline.points)
        points.push_back({point.x * 1024, point.y * 1024, point.kind});
    return points;
}

} // namespace

TEST(Sfnt, NamesStylesAndMetricsAgreeWithFontTools)
{
    for (const auto& path :
         {kDejaVu + "DejaVuSans-BoldOblique.ttf", kDejaVu + "DejaVuSerif.ttf", kMicroHeiCollection}) {
        const std::string bytes = ReadWholeFile(path);
        std::ostringstream ours;
        for (int index = 0; const sFoundFace& found : ProbeBytes(bytes)) {
            const cLoadedFace face(bytes, index++);
            ASSERT_TRUE(face) << path;
            ours << found.familyName.Text() << '|' << face->GetPostScriptName() << ' ' << found.bold << found.italic
                 << ' ' << found.ranges.low << ' ' << found.ranges.high << ' ' << face->GetGlyphCount();
            // The script prints raw font units, so the factor 2048 suits only fonts with 2048
            // units to the em. The descent is positive here but negative in the table, hence its
            // sign.
            for (const float em :
                 {face->GetAscent(), -face->GetDescent(), face->GetUnderlinePosition(), face->GetUnderlineThickness()})
                ours << ' ' << std::lround(em * 2048);
            ours << '\n';
        }
        EXPECT_EQ(ours.str(), RunPython(R"(
from fontTools.ttLib import TTCollection, TTFont
path = input()
for font in TTCollection(path) if path.endswith('ttc') else [TTFont(path)]:
    os2, post, name = font['OS/2'], font['post'], font['name']
    print(f"{name.getName(1, 1, 0)}|{name.getName(6, 3, 1)} {os2.fsSelection >> 5 & 1}{os2.fsSelection & 1}",
          os2.ulUnicodeRange1 | os2.ulUnicodeRange2 << 32, os2.ulUnicodeRange3 | os2.ulUnicodeRange4 << 32,
          font['maxp'].numGlyphs, os2.sTypoAscender, os2.sTypoDescender, post.underlinePosition, post.underlineThickness)
)",
                                        path));
    }
}

TEST(Sfnt, ChoosesAndReadsCmapSubtables)
{
    const std::string bytes7 = Words({0, 262, 0}) + std::string(256, 7);
    const auto toGlyph = [](int glyph) { return SegmentSubtable('A', 'A', glyph - 'A'); };
    // With range offset 2 the lookup begins at the first array entry: 'B' finds 7 and adds the
    // delta 5 to give 12, 'A' finds 0, which stays 0, and 'C' lies past the array. Code 0xFFFF
    // plus the delta 3 wraps to 2. Glyph 12 exceeds the three glyphs of the font, so the mapping
    // is not held to their count. The subtable that is nothing but the format number 12 does not
    // displace the one before it.
    const struct {
        const char* what;
        std::vector<sCmapSubtable> subtables;
        int code, glyph;
    } cases[] = {
        {"Macintosh alone", {{1, 0, bytes7}}, 'B', 7},
        {"Windows hides Macintosh", {{1, 0, bytes7}, {3, 1, toGlyph(2)}}, 'B', 0},
        {"also with only glyph 0", {{1, 0, bytes7}, {3, 1, toGlyph(0)}}, 'B', 0},
        {"platform 0", {{0, 3, toGlyph(2)}}, 'A', 0},
        {"the later wins", {{3, 1, toGlyph(2)}, {3, 10, toGlyph(3)}, {3, 10, Words({12})}}, 'A', 3},
        {"glyph array", {{3, 1, SegmentSubtable('A', 'Z', 5, 2, {0, 7})}}, 'B', 12},
        {"no delta for 0", {{3, 1, SegmentSubtable('A', 'Z', 5, 2, {0, 7})}}, 'A', 0},
        {"past the array", {{3, 1, SegmentSubtable('A', 'Z', 5, 2, {0, 7})}}, 'C', 0},
        {"the last code", {{3, 1, SegmentSubtable(0xFFF0, 0xFFFF, 3, 1)}}, 0xFFFF, 2},
        {"trimmed", {{3, 1, Words({6, 14, 0, 'A', 2, 4, 5})}}, 'B', 5},
        {"trimmed up to the end", {{3, 1, Words({6, 12, 0, 0xFFFF, 1, 4})}}, 0xFFFF, 0},
    };
    for (const auto& c : cases) {
        const cLoadedFace face(FontWithCmap(c.subtables));
        ASSERT_TRUE(face) << c.what;
        EXPECT_EQ(face->MapCharToGlyph(c.code), c.glyph) << c.what;
    }
}

TEST(Sfnt, ShiftsSingleCodesOnlyInSymbolFonts)
{
    EXPECT_EQ(cLoadedFace(sTinyFont().With("OS/2", Os2Table('A')).Bytes())->MapCharToGlyph('A'), 1);
    // The symbol cmap has its character at 0xF041, so 'A', 0x41, is found when asked for alone but
    // gives glyph 0 within a text. This holds with and without an OS/2 table, which the empty
    // string removes.
    const std::string symbols = CmapTable({{3, 0, SegmentSubtable(0xF041, 0xF041, 2 - 0xF041)}});
    for (const std::string& os2 : {Os2Table(0xF041), std::string()}) {
        const cLoadedFace face(sTinyFont().With("cmap", symbols).With("OS/2", os2).Bytes());
        EXPECT_EQ(face->MapCharToGlyph('A'), 2);
        _typebuf<unsigned short> glyphs;
        ASSERT_TRUE(face->MapTextToGlyphs(u"A\uF041"_w, -1, glyphs));
        EXPECT_EQ(std::vector(glyphs.begin(), glyphs.end()), (std::vector<unsigned short>{0, 2}));
    }
}

TEST(Sfnt, RefusesBrokenFonts)
{
    // 8000 segments of all codes, in 16 subtables.
    const std::vector<int> zeros(8000, 0), lastCodes(8000, 0xFFFF);
    // A header of 14 bytes, 2 of padding and four arrays of 16000 make up the 64016 of the length
    // field. Every segment spans 0 to 0xFFFF, so expanding them all would take 16 * 8000 * 65536,
    // over 8 billion, entries.
    const std::string overlapping = Words({4, 64016, 0, 16000, 0, 0, 0}) + Words(lastCodes) + Words({0}) +
                                    Words(zeros) + Words(zeros) + Words(zeros);
    // The inner collection sits at 16, and its only offset, 16, leads to itself. Three glyphs need
    // four long offsets, 16 bytes, so 12 are too few for loca. The subtable that is cut off claims
    // 22 of its 24 bytes, which leaves the range offset outside.
    const std::pair<const char*, std::string> cases[] = {
        {"text", "This is not a font, though it is long enough to hold the header of any of the formats."},
        {"collection of itself", "ttcf" + Words({1, 0, 0, 1, 0, 16}) + "ttcf" + Words({1, 0, 0, 1, 0, 16})},
        {"four billion faces", "ttcf" + Words({1, 0, -1, -1})},
        {"no glyf", sTinyFont().With("glyf", "").Bytes()},
        {"maxp version", sTinyFont().With("maxp", Words({1, 1, 3})).Bytes()},
        {"short loca", sTinyFont().With("loca", std::string(12, 0)).Bytes()},
        {"head magic", sTinyFont().With("head", std::string(54, 1)).Bytes()},
        {"empty family name", sTinyFont().With("name", Words({0, 1, 18, 1, 0, 0, 1, 0, 0})).Bytes()},
        {"segment backwards", FontWithCmap({{3, 1, SegmentSubtable('B', 'A', 0)}})},
        {"glyph array outside", FontWithCmap({{3, 1, SegmentSubtable('A', 'B', 0, 2)}})},
        {"last range offset cut off", FontWithCmap({{3, 1, Words({4, 22, 0, 2, 0, 0, 0, 65, 0, 65, 0, 0})}})},
        {"billions of entries", FontWithCmap(std::vector<sCmapSubtable>(16, {3, 1, overlapping}))},
    };
    for (const auto& [what, bytes] : cases)
        EXPECT_FALSE(cLoadedFace(bytes)) << what;
    EXPECT_FALSE(cLoadedFace(sTinyFont().Bytes(), 1));
}

TEST(Sfnt, ProbeGivesUpOnACollectionThatRepeatsItsWork)
{
    // All face offsets lead to the same font, so the work grows with faces times tables but the
    // bytes only with their sum: 60000 faces of 60008 tables mean 3.6 billion directory entries.
    const auto collection = [](int faces, int nameTables) {
        sTinyFont font;
        font.tables.insert(font.tables.end(), nameTables, font.tables.back());
        const int offset = 12 + 4 * faces;
        std::string bytes = "ttcf" + Words({1, 0, 0, faces});
        for (int face = 0; face < faces; ++face)
            bytes += Words({offset >> 16, offset});
        return bytes + font.Bytes(offset);
    };
    EXPECT_EQ(ProbeBytes(collection(1000, 1)).size(), 1000u);
    EXPECT_TRUE(ProbeBytes(collection(60000, 60000)).empty());
}

TEST(Sfnt, SettlesAdvances)
{
    // The hmtx table has the two advances 900 and 512, and hhea a maximum of 768. Glyph 0 is cut
    // to 768 / 1024 = 0.75, and glyph 3, past the entries, takes 512 / 1024 = 0.5.
    const std::vector<std::string> glyphs = {"", "", sTinyFont::Triangle(), ""};
    const cLoadedFace face(sTinyFont(glyphs).Bytes());
    EXPECT_EQ(face->GetGlyph(0).width, 0.75f) << "clamped to the widest";
    EXPECT_EQ(face->GetGlyph(3).width, 0.5f) << "the last one repeats";
    EXPECT_EQ(face->GetGlyph(4).width, 0);

    const cLoadedFace bare(sTinyFont(glyphs).With("hmtx", "").With("OS/2", Os2Table(0)).Bytes());
    EXPECT_EQ(bare->GetGlyph(2).width, 0.5f) << "the right edge";
    EXPECT_FLOAT_EQ(bare->GetGlyph(3).width, 700.0f / 1024);
    EXPECT_FALSE(bare->SetGlyphAdvanceEm(0, 1));
    EXPECT_TRUE(bare->SetCharAdvance('A', 2));
    // The default does not override the advance already set for 'A', which is glyph 1. 'B' takes
    // the default, and 'Z', which the cmap lacks, gives -1.
    bare->SetDefaultAdvance(3);
    EXPECT_EQ(bare->GetGlyph(1).width, 2);
    EXPECT_EQ(bare->GetCharAdvance('B'), 3);
    EXPECT_EQ(bare->GetCharAdvance('Z'), -1);
}

TEST(Sfnt, EveryLoadStartsAfresh)
{
    const std::string named = sTinyFont().Bytes(), nameless = sTinyFont().With("name", "").Bytes();
    const cLoadedFace face(named);
    EXPECT_STREQ(face->GetFullName(), "Tiny");
    cBufWrapperIO file(BytesOf(nameless));
    ASSERT_TRUE(face->Load(&file, false, 0));
    EXPECT_EQ(face->GetFullName(), nullptr);
    EXPECT_FLOAT_EQ(face->GetUnderlinePosition(), -100.0f / 1024);
    // There is no face 1, and the failed load also drops the face loaded before it.
    EXPECT_FALSE(face->Load(&file, false, 1));
    EXPECT_FALSE(face->IsLoaded());
}

TEST(TrueType, TransformsComponentsWithoutTheFile)
{
    // The matrix is in 2.14 fixed point: 0, 0.5, -1, 0. With the offset (10, -20), x becomes 10 -
    // y and y becomes x / 2 - 20, so the corner (512, 0) lands on (10, 236).
    const std::string turned = Words({-1, 0, 0, 9, 9, 0x81, 1, 10, -20, 0, 0x2000, -0x4000, 0});
    const cLoadedFace face(sTinyFont({"", sTinyFont::Triangle(), turned}).Bytes(), 0, true);
    const std::vector<sPathPoint> expected = {
        {10, -20, kPathMove}, {10, 236, kPathLine}, {-502, -20, kPathLine}, {10, -20, kPathLine}};
    EXPECT_EQ(UnitsOf(face->GetGlyph(2)), expected);
}

TEST(TrueType, BrokenGlyphsHaveNoOutline)
{
    const std::string triangle = sTinyFont::Triangle();
    // In 0x3903 the flag 0x39 is repeated three more times, which makes four flags for three
    // points. Flag 0x08 within 0x09 announces a scale that is not there.
    const std::pair<const char*, std::string> cases[] = {
        {"cut off", triangle.substr(0, triangle.size() - 1)},
        {"65536 points", Words({1, 0, 0, 9, 9, 0xFFFF, 0}) + std::string(600, 0x39)},
        {"contours backwards", Words({2, 0, 0, 9, 9, 5, 2, 0}) + std::string(9, 0x31)},
        {"too many repeats", Words({1, 0, 0, 9, 9, 2, 0, 0x3903})},
        {"component cut off", Words({-1, 0, 0, 9, 9, 0x09, 1, 0, 0})},
        {"made of itself", Composite({2})},
    };
    for (const auto& [what, glyph] : cases)
        EXPECT_TRUE(cLoadedFace(sTinyFont({"", triangle, glyph}).Bytes())->GetGlyph(2).points.IsEmpty()) << what;
}

TEST(TrueType, LimitsComposites)
{
    // Glyph n is made of fanOut copies of glyph n - 1 and so has 4 * fanOut^n points. One copy
    // tries the depth alone, at 30 and 29999 levels; with four, glyph 18 would hold 4^18, almost
    // 69 billion, triangles. Glyph 2 must still come out whole after those refusals.
    for (const int fanOut : {1, 4}) {
        std::vector<std::string> glyphs = {sTinyFont::Triangle()};
        while (glyphs.size() < 30000)
            glyphs.push_back(Composite(std::vector<int>(fanOut, glyphs.size() - 1)));
        const cLoadedFace face(sTinyFont(glyphs).Bytes());
        EXPECT_TRUE(face->GetGlyph(29999).points.IsEmpty());
        EXPECT_TRUE(face->GetGlyph(15 + 15 / fanOut).points.IsEmpty());
        EXPECT_EQ(face->GetGlyph(2).points.count, 4 * fanOut * fanOut);
    }
}

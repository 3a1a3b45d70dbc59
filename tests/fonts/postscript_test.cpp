// What the comparison with FreeType does not reach: bare CFF, glyph names, probes and hostile charstrings.
#include "fonts/providers/postscript/charstring.h"
#include "fonts/providers/postscript/glyph_names.h"
#include "fonts/providers/postscript/tokens.h"
#include "fonts/test_fonts.h"
#include "support/files.h"
#include "support/tools.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

std::string CffTableOf(const std::string& path)
{
    // fontTools' reader returns the table as it lies in the file, without parsing and rewriting
    // it.
    return RunPython("import sys, fontTools.ttLib\nsys.stdout.buffer.write(fontTools.ttLib.TTFont('" + path +
                     "').reader['CFF '])");
}

std::string AccentsFont()
{
    return RunTool("t1asm -b " + ShellQuote(ProjectPath("tests/fonts/accents.t1asm")));
}

// Byte 28 announces a 16-bit big-endian operand, so a number takes three bytes whatever its size:
// 9 becomes 1C 00 09.
std::string Numbers(std::initializer_list<int> numbers)
{
    std::string bytes;
    for (const int number : numbers)
        bytes += "\x1C" + Words({number});
    return bytes;
}

// Subroutine n calls subroutine n - 1 twenty times.
struct sBranchingFont : cPDFType1CharStringProvider {
    sBranchingFont()
    {
        // Subroutine 0 stays empty. Running subroutine 9 to its end would take 20^9, some 500
        // billion, calls of subroutine 0, so the interpreter has to give up for the test to end.
        for (size_t level = 1; level < subrs.size(); ++level)
            for (int call = 0; call < 20; ++call)
                subrs[level] += Numbers({int(level) - 1}) + "\x0A";
    }
    int64_t GetCharStringCount() const override { return 0; }
    cFontBytes GetCharString(uint16_t) override { return {}; }
    cFontBytes GetCharStringForCode(uint16_t) override { return {}; }
    cByteReader GetSubr(int number) const override { return cByteReader(BytesOf(subrs.at(number)), std::endian::big); }

    std::array<std::string, 10> subrs;
};

// The last point that the charstring draws before its contour is closed.
std::string EndOf(const std::string& charString)
{
    sBranchingFont font;
    const auto outline = InterpretCharString(font, 2, cByteReader(BytesOf(charString), std::endian::big));
    if (!outline)
        return "failed";
    // The contour ends with a line back to its start, hence the last point but one. An outline of
    // fewer than two points makes at() throw.
    const sPathPoint end = outline->points.at(outline->points.size() - 2);
    return std::to_string(int(end.x)) + " " + std::to_string(int(end.y));
}

} // namespace

TEST(GlyphNames, KnowTheListsAndTheUniForm)
{
    // A suffix after a dot is dropped, "uni" needs four hexadecimal digits, and a name for several
    // characters, such as dalethatafpatah, gives the first of them.
    const std::pair<const char*, int> cases[] = {
        {"A", 0x41},
        {"a", 0x61},
        {"a1", 0x2701},
        {"Alphaasper", 0x1F09},
        {"f_t", 0xE039},
        {"digamma", 0x3DD},
        {"uni20AC.alt", 0x20AC},
        {"uni12", 0},
        {"dalethatafpatah", 0x5D3},
        {"uniXYZW", 0},
        {".notdef", 0},
        {"omegaiotasubaspertilde", 0x1FA7},
    };
    for (const auto& [name, code] : cases)
        EXPECT_EQ(GlyphNameToCode(name), code) << name;
}

TEST(Cff, ReadsRealNumbers)
{
    // Each byte holds two nibbles: A is the point, C a negative exponent, E the minus sign and F
    // the end, so E2 A2 5F reads -2.25. The cases without a value have a reserved D, a second
    // point, and no end.
    const std::pair<std::string, std::optional<float>> cases[] = {
        {"\x1A\x5F", 1.5f}, {"\xE2\xA2\x5F", -2.25f}, {"\x1C\x3F", 0.001f},
        {"\x1D\xFF", {}},   {"\x1A\xAF", {}},         {"\x12", {}},
    };
    for (const auto& [bytes, value] : cases) {
        cByteReader in(BytesOf(bytes));
        EXPECT_EQ(ParseCffReal(in), value) << testing::PrintToString(bytes);
    }
}

TEST(Cff, ABareFontHasTheOutlinesOfItsOpenTypeFile)
{
    const std::string path = kUrwOpenType + "NimbusSans-BoldItalic.otf";
    const std::string table = CffTableOf(path);
    const FoundFaces faces = ProbeBytes(table);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_STREQ(faces[0].familyName.Text(), "NimbusSans-BoldItalic");
    EXPECT_TRUE(faces[0].bold && faces[0].italic);

    const cLoadedFace bare(table, 0, true), whole(ReadWholeFile(path));
    ASSERT_TRUE(bare && whole);
    for (const char16_t code : std::u16string_view(u"AgéЖ€"))
        EXPECT_EQ(bare->GetGlyph(bare->MapCharToGlyph(code)).points,
                  whole->GetGlyph(whole->MapCharToGlyph(code)).points);
    // An index past the last glyph yields the very object of glyph 0, hence the comparison of
    // addresses.
    EXPECT_EQ(&bare->GetGlyph(bare->GetGlyphCount()), &bare->GetGlyph(0));
    // The table is cut at multiples of 997 bytes, beginning with nothing at all.
    for (size_t length = 0; length < table.size(); length += 997)
        EXPECT_FALSE(cLoadedFace(table.substr(0, length))) << length;
}

TEST(Type1, IsProbedAndUsesItsEncodingForSingleCodesOnly)
{
    const std::string bytes = AccentsFont();
    const FoundFaces faces = ProbeBytes(bytes);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_STREQ(faces[0].familyName.Text(), "Accents");
    EXPECT_TRUE(faces[0].bold && faces[0].italic);

    const cLoadedFace font(bytes);
    const unsigned short encoded = 1;
    _typebuf<unsigned short> glyphs;
    ASSERT_TRUE(font && font->MapTextToGlyphs(&encoded, 1, glyphs));
    // Code 1 has a glyph only through the font's own encoding, which MapCharToGlyph consults and
    // text mapping leaves aside.
    EXPECT_EQ(glyphs[0], 0);
    EXPECT_EQ(font->MapCharToGlyph(encoded), font->MapCharToGlyph(u'à'));
    font->Unload();
    EXPECT_FALSE(font->IsLoaded() || font->MapCharToGlyph(encoded));
}

TEST(CharStrings, DrawFlexesAndRefuseHostilePrograms)
{
    const std::string start = Numbers({50, 100, 0}) + "\x15";
    // The start sets the width 50 and moves to (100, 0). The first two flexes add 1 + 2 + 3 + 4 +
    // 5 + 6 = 21 to x and return to the old y. The third sums to 15 across and 300 up, so its last
    // operand, 7, goes to y and x returns to 100. 100 + 32668 wraps to -32768. The 0E after 13 is
    // the mask of three stems, not an endchar. The first three failures are a missing mask, a
    // division by zero and a 49th operand on a stack of 48.
    const std::pair<std::string, const char*> cases[] = {
        {start + Numbers({1, 2, 10, 3, 4, 5, 6}) + "\x0C\x22", "121 0"},
        {start + Numbers({1, 1, 2, 2, 3, 4, 5, 5, 6}) + "\x0C\x24", "121 0"},
        {start + Numbers({1, 60, 2, 60, 3, 60, 4, 60, 5, 60, 7}) + "\x0C\x25", "100 307"},
        {start + Numbers({32668}) + "\x06", "-32768 0"},
        {Numbers({1, 1, 1, 1}) + "\x01" + Numbers({1, 1}) + "\x13\x0E" + start + Numbers({5}) + "\x07", "100 5"},
        {Numbers({1, 1}) + "\x13", "failed"},
        {start + Numbers({1, 0}) + "\x0C\x0C\x06", "failed"},
        {std::string(49, '\x8B'), "failed"},
        {Numbers({9}) + "\x0A", "failed"},
    };
    for (const auto& [charString, end] : cases)
        EXPECT_EQ(EndOf(charString), end) << testing::PrintToString(charString);
}

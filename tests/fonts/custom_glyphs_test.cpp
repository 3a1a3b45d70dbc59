/*
 * Loads small fonts assembled in memory to check how glyph records are decoded, which damaged
 * tables are refused and how a fallback fills the gaps of another face, then checks the faces
 * built into the registry. In the number lists given to CustomFont, the size in bytes of glyph 0
 * comes first, then runs of first code, count and one size per glyph, so sizes and records have to
 * be edited together. A cLoadedFace converts to false when its font was refused. The registry
 * tests reach a provider through the font object they request.
 */
#include "test_fonts.h"

#include "base/text/wide_literal.h"
#include "fonts/font_registry.h"
#include "fonts/providers/custom_glyphs_provider.h"
#include "support/files.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace std::string_literals;

namespace {

// Glyphs without points, told apart by their advance.
std::string Blank(char advance)
{
    // Two bytes: the advance in hundredths and a count of no points. That is why a Blank takes a
    // size of 2 in the tables.
    return {advance, 0};
}

} // namespace

TEST(CustomGlyphs, DecodesPoints)
{
    const std::string three = "\x32\x03\x9C\xF5"s + "\x19\x19" + "\x4B" + "\x64";
    // The count byte 0xFF hands over to a 16-bit count, low byte first: 0x2C 0x01 is the 300
    // checked below. With these 4 bytes in front, the 150 that follow make up the 154 in the
    // table.
    const std::string many = "\x32\xFF\x2C\x01"s + std::string(150, 0x11);
    const cLoadedFace face(CustomFont({2, 'A', 3, 8, 7, 154}, {Blank(1), three, three.substr(0, 7), many}));
    ASSERT_TRUE(face);
    const sGlyphOutline& glyph = face->GetGlyph(face->MapCharToGlyph('A'));
    const sPathPoint expected[] = {{0.25f, -0.25f, kPathMove}, {0.75f, -0.25f, kPathLine}, {0.75f, 0.5f, kPathLine}};
    EXPECT_TRUE(std::ranges::equal(glyph.points, expected));
    EXPECT_EQ((std::vector{glyph.width, glyph.left, glyph.right, glyph.ascent, glyph.descent}),
              (std::vector{0.5f, 0.25f, 0.75f, 0.5f, 0.25f}));
    // This record lost its last byte, so the glyph keeps its advance of 0.5 but none of its three
    // points.
    EXPECT_TRUE(face->GetGlyph(2).points.IsEmpty());
    EXPECT_EQ(face->GetGlyph(2).width, 0.5f);
    EXPECT_EQ(face->GetGlyph(3).points.count, 300);

    _typebuf<unsigned short> glyphs;
    // The zero ends the text before the stated length of 5, which leaves 2 glyphs. A length of 0
    // returns false.
    EXPECT_TRUE(face->MapTextToGlyphs(u"AB\0CD"_w, 5, glyphs));
    EXPECT_EQ(glyphs.count, 2);
    EXPECT_FALSE(face->MapTextToGlyphs(u"AB"_w, 0, glyphs));
}

TEST(CustomGlyphs, RefusesBrokenFonts)
{
    const std::vector two = {Blank(1), Blank(2)};
    ASSERT_TRUE(cLoadedFace(CustomFont({2, 'A', 1, 2}, two)));
    EXPECT_FALSE(cLoadedFace(CustomFont({2}, two))) << "table too short";
    EXPECT_FALSE(cLoadedFace(CustomFont({2, 'A', 2, 2}, {"", "", ""}))) << "run past the table";
    EXPECT_FALSE(cLoadedFace(CustomFont({2, 'A', 2, 2, 2}, two))) << "more glyphs than the header has";
    EXPECT_FALSE(cLoadedFace(CustomFont({2, 'A', 1, 3}, two), 0, true)) << "data missing";
    // 1e-44f is above zero, yet its reciprocal is too large for a float.
    for (const float scale : {0.0f, 1e-44f, NAN, INFINITY})
        EXPECT_FALSE(cLoadedFace(CustomFont({2, 'A', 1, 2}, two, scale))) << scale;
}

TEST(CustomGlyphs, BorrowsAroundItsOwnCodes)
{
    const cLoadedFace fallback(
        CustomFont({2, 'A', 5, 2, 2, 2, 2, 2}, {Blank(0), Blank(1), Blank(2), Blank(3), Blank(4), Blank(5)}));
    const cLoadedFace face(CustomFont({2, 'B', 1, 2, 'D', 1, 2}, {Blank(99), Blank(20), Blank(40)}));
    ASSERT_TRUE(
        dynamic_cast<cCustomGlyphsProvider&>(*face).MergeFallback(dynamic_cast<cCustomGlyphsProvider*>(&*fallback)));
    // 'A', 'C' and 'E' come from the fallback, 'B' and 'D' keep the face's own 20 and 40, and 'F',
    // which neither font has, gets the face's glyph 0 with 99.
    for (uint16_t code = 'A'; const int advance : {1, 20, 3, 40, 5, 99})
        EXPECT_FLOAT_EQ(face->GetGlyph(face->MapCharToGlyph(code++)).width, advance / 100.0f);
    EXPECT_EQ(face->GetCharAdvance('A'), -1);
}

TEST(BuiltInFaces, HaveAnOutlineForEveryCharacterOfTheTranslations)
{
    std::string texts = ReadWholeFile(ProjectPath("tests/fonts/languages.txt"));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ProjectPath("resources")))
        if (entry.is_regular_file() && entry.path().string().starts_with(ProjectPath("resources/lang/")))
            texts += ReadWholeFile(entry.path());
    const auto units = WideFromUtf8(texts.c_str());

    cFontRegistry registry;
    for (const bool bold : {false, true}) {
        // The second pass registers the face again in the same registry, and that has to succeed
        // too.
        ASSERT_TRUE(registry.RegisterBuiltInFace());
        ASSERT_TRUE(registry.HasStyle(kBuiltInFaceName, bold, false));
        auto& face = registry.GetFontObject(kBuiltInFaceName, bold, false, false, 13, 13)->GetProvider();
        // Both figures are whole multiples of 1/2048, so a float holds them exactly and EXPECT_EQ
        // can compare them.
        EXPECT_EQ(face.GetAscent(), 0.8779296875f);
        EXPECT_EQ(face.GetDescent(), 0.20654296875f);
        EXPECT_FALSE(face.GetGlyph(0).points.IsEmpty());
        for (const uint16_t unit : units.Span()) {
            // Units are looked up one by one, so half of a surrogate pair would need a glyph of
            // its own. Glyph 0 has an outline as well, hence the separate test against 0.
            const uint16_t glyph = face.MapCharToGlyph(unit);
            const bool isSpace = std::u16string_view(u" \u00A0\u2009\u202F\u3000").find(unit) != std::string::npos;
            EXPECT_TRUE(unit < ' ' || (glyph != 0 && face.GetGlyph(glyph).points.IsEmpty() == isSpace))
                << "U+" << std::hex << unit;
        }
    }
}

TEST(BuiltInFaces, SymbolsAreATrueTypeFace)
{
    cFontRegistry registry;
    ASSERT_TRUE(registry.RegisterBuiltInSymbolFace());
    auto& face = registry.GetFontObject(kBuiltInSymbolFaceName, false, false, false, 13, 13)->GetProvider();
    EXPECT_EQ(face.GetFormat(), eFontFormat::TrueType);
    EXPECT_STREQ(face.GetFamilyName(), kBuiltInSymbolFaceName);
    EXPECT_NE(face.MapCharToGlyph(u'✓'), 0);
}

TEST(BuiltInFaces, APackedFaceMustFillItsSize)
{
    const std::string font = CustomFont({2, 'A', 1, 2}, {Blank(1), Blank(2)}) + "surplus";
    std::vector<unsigned char> packed(1000);
    uLongf packedSize = packed.size();
    ASSERT_EQ(compress(packed.data(), &packedSize, BytesOf(font).data(), font.size()), Z_OK);

    cFontRegistry registry;
    // The stream is one byte short of this size, so nothing is registered and the name stays free.
    // Seven bytes fewer than it holds cut off just "surplus" and leave the font whole.
    EXPECT_FALSE(registry.RegisterPackedFace(packed, font.size() + 1, "packed", false));
    EXPECT_FALSE(registry.HasFace("packed"));
    EXPECT_TRUE(registry.RegisterPackedFace(packed, font.size() - 7, "packed", false));
    EXPECT_FALSE(registry.RegisterPackedFace(packed, font.size(), "packed", false)) << "the style is taken";
}

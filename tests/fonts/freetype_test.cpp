// Compares every provider with FreeType, unscaled and unhinted.
#include "test_fonts.h"

#include "fonts/font_registry.h"
#include "raster/draw_target.h"
#include "support/files.h"
#include "support/tools.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include <gtest/gtest.h>

namespace {

using Path = std::vector<sPathPoint>;

// Owns a FreeType library and one face in it. It converts to FT_Face, so that it can be passed
// straight to FreeType's functions.
class cFreeTypeFace
{
public:
    explicit cFreeTypeFace(const std::string& path, int index = 0)
    {
        // FreeType returns 0 for success, and the face is opened only if the library could be
        // started.
        if (FT_Init_FreeType(&m_library) || FT_New_Face(m_library, path.c_str(), index, &m_face))
            throw std::runtime_error("FreeType can't open " + path);
    }
    // Closing the library also frees the face that was opened in it.
    ~cFreeTypeFace() { FT_Done_FreeType(m_library); }

    operator FT_Face() const { return m_face; }
    FT_Face operator->() const { return m_face; }

    // The outline of the loaded glyph, in design units.
    Path Outline() const
    {
        using Point = const FT_Vector*;
        // FreeType works out the midpoint between two control points in whole numbers: between 1
        // and 2 it would get 1. Doubled, the points are 2 and 4 and the midpoint is 3, which Add
        // halves to 1.5. The lambdas capture nothing, as FreeType takes plain function pointers,
        // and so the path travels as a void pointer.
        const FT_Outline_Funcs steps = {[](Point to, void* path) { return Add(path, kPathMove, {to}); },
                                        [](Point to, void* path) { return Add(path, kPathLine, {to}); },
                                        [](Point a, Point to, void* path) {
                                            return Add(path, kPathQuadratic, {a, to});
                                        },
                                        [](Point a, Point b, Point to, void* path) {
                                            return Add(path, kPathCubic, {a, b, to});
                                        },
                                        1, // doubled, which keeps implied midpoints exact
                                        0};
        Path path;
        FT_Outline_Decompose(&m_face->glyph->outline, &steps, &path);
        return path;
    }

private:
    static int Add(void* path, unsigned char kind, std::initializer_list<const FT_Vector*> points)
    {
        // Every point of a segment carries the kind of that segment, so a quadratic adds two
        // entries and a cubic three.
        for (const FT_Vector* point : points)
            static_cast<Path*>(path)->push_back({point->x / 2.0f, point->y / 2.0f, kind});
        // Any other value would make FreeType stop the walk.
        return 0;
    }

    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

bool IsNear(const sPathPoint& a, const sPathPoint& b, float tolerance)
{
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

// Without lines of no length and contours of one point, which the two sides keep or drop differently.
Path Normalised(std::span<const sPathPoint> points, float scale, float shift)
{
    Path path;
    // A dropped line can leave its contour with just the starting point, which the next move then
    // removes. Move (0, 0), line (0, 0), move (5, 5), line (9, 5) becomes move (5, 5), line (9,
    // 5). The limit of 0.01 applies after scaling, so callers bring both sides to design units
    // first.
    for (const sPathPoint& original : points) {
        const sPathPoint point{original.x * scale + shift, original.y * scale, original.kind};
        if (point.kind == kPathMove && !path.empty() && path.back().kind == kPathMove)
            path.pop_back();
        if (point.kind != kPathLine || path.empty() || !IsNear(point, path.back(), 0.01f))
            path.push_back(point);
    }
    // No further move follows the last contour, so a lone starting point at the end is removed
    // here.
    if (!path.empty() && path.back().kind == kPathMove)
        path.pop_back();
    return path;
}

struct sComparedFont {
    std::string path;
    int faceIndex;
    eFontFormat format;
    // In design units. FreeType rounds the points of scaled components.
    float tolerance;
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stay beside
// the struct. Failures then name the font's path.
void PrintTo(const sComparedFont& font, std::ostream* out)
{
    *out << font.path;
}

const sComparedFont kComparedFonts[] = {
    {kDejaVu + "DejaVuSans.ttf", 0, eFontFormat::TrueType, 1},
    {kDejaVu + "DejaVuSerif-BoldItalic.ttf", 0, eFontFormat::TrueType, 1},
    {kDejaVu + "DejaVuSansMono.ttf", 0, eFontFormat::TrueType, 1},
    {kMicroHeiCollection, 1, eFontFormat::TrueType, 1},
    {kUrwOpenType + "NimbusSans-Regular.otf", 0, eFontFormat::OpenTypeCff, 0.01f},
    {kUrwOpenType + "Z003-MediumItalic.otf", 0, eFontFormat::OpenTypeCff, 0.01f},
    {kUrwOpenType + "P052-Bold.otf", 0, eFontFormat::OpenTypeCff, 0.01f},
    {kUrwType1 + "NimbusRoman-Italic.t1", 0, eFontFormat::Type1, 0.01f},
    {kUrwSegmented + "NimbusSans-Regular.pfb", 0, eFontFormat::Type1, 0.01f},
};

class FreeType : public testing::TestWithParam<sComparedFont>
{
};

} // namespace

TEST_P(FreeType, AgreesOnIndexesAdvancesAndOutlines)
{
    const sComparedFont& font = GetParam();
    const cFreeTypeFace theirs(font.path, font.faceIndex);
    const cLoadedFace ours(ReadWholeFile(font.path), font.faceIndex);
    ASSERT_TRUE(ours);
    EXPECT_EQ(ours->GetFormat(), font.format);
    EXPECT_EQ(ours->GetGlyphCount(), theirs->num_glyphs);

    int movedGlyphs = 0;
    const float unitsPerEm = theirs->units_per_EM;
    // The counter is wider than 16 bits, as a uint16_t would wrap at 0xFFFF and the loop would
    // never end.
    for (uint32_t code = 0; code <= 0xFFFF; ++code) {
        const uint16_t glyph = ours->MapCharToGlyph(code);
        // For Type 1, FreeType knows more name forms, and lets a glyph stand in for a few related characters.
        if (glyph != 0 || font.format != eFontFormat::Type1 || (code >= ' ' && code <= '~')) {
            // A Type 1 code outside printable ASCII that has no glyph here is passed over. The
            // other formats have to agree on missing characters as well.
            ASSERT_EQ(glyph, FT_Get_Char_Index(theirs, code)) << code;
        }
        if (glyph == 0)
            continue;
        // Fills the glyph slot that Outline reads below. Without scaling, the points stay in
        // design units, and ours are multiplied by the units per em to match.
        ASSERT_EQ(FT_Load_Glyph(theirs, glyph, FT_LOAD_NO_SCALE), 0);
        const sGlyphOutline& outline = ours->GetGlyph(glyph);
        // The font's own figure: a loaded composite may have taken over that of a component.
        FT_Fixed advance;
        ASSERT_EQ(FT_Get_Advance(theirs, glyph, FT_LOAD_NO_SCALE, &advance), 0);
        // Widths are compared only where FreeType reports an advance above zero.
        if (advance > 0) {
            ASSERT_NEAR(outline.width * unitsPerEm, advance, 0.01) << code;
        }

        // FreeType moves the few TrueType glyphs whose stated side bearing is not their left edge.
        const Path expected = Normalised(theirs.Outline(), 1, 0);
        // The shift lines up the first points: if FreeType starts at 120 and ours at 100, ours
        // moves right by 20. It affects x alone, so the shape and the heights still have to match.
        // Should ours be empty while FreeType's is not, at() throws and the test fails.
        const float shift = font.format == eFontFormat::TrueType && !expected.empty()
                                ? expected[0].x - Normalised(outline.points, unitsPerEm, 0).at(0).x
                                : 0;
        // A shift of up to 2 units may come from rounding and isn't counted.
        movedGlyphs += std::abs(shift) > 2;
        ASSERT_TRUE(std::ranges::equal(Normalised(outline.points, unitsPerEm, shift), expected, [&](auto a, auto b) {
            return a.kind == b.kind && IsNear(a, b, font.tolerance);
        })) << code;
    }
    // Keeps the shift from hiding a general offset. The count goes by character, so a moved glyph
    // with two codes counts twice, and the division drops fractions: 5950 glyphs allow at most 58.
    EXPECT_LT(movedGlyphs, theirs->num_glyphs / 100);
}

INSTANTIATE_TEST_SUITE_P(Fonts, FreeType, testing::ValuesIn(kComparedFonts));

TEST(Type1, DrawsFlexesAndAccentedLettersAsFreeTypeDoes)
{
    // FreeType goes on reading the file while the face is open. The folder is declared first and
    // so outlives the face.
    const cTempFolder folder;
    RunTool("t1asm -b " + ShellQuote(ProjectPath("tests/fonts/accents.t1asm")) + " " + ShellQuote(folder / "font.pfb"));
    const cFreeTypeFace theirs(folder / "font.pfb");
    const cLoadedFace ours(ReadWholeFile(folder / "font.pfb"));
    ASSERT_TRUE(ours);
    for (const char16_t code : u" aà?") {
        const uint16_t glyph = ours->MapCharToGlyph(code);
        ASSERT_EQ(glyph, FT_Get_Char_Index(theirs, code));
        ASSERT_EQ(FT_Load_Glyph(theirs, glyph, FT_LOAD_NO_SCALE), 0);
        const sGlyphOutline& outline = ours->GetGlyph(glyph);
        // Loaded without scaling, the slot's advance is in design units too, here 1000 to the em.
        EXPECT_NEAR(outline.width * 1000, theirs->glyph->advance.x, 0.01) << int(code);
        EXPECT_TRUE(std::ranges::equal(Normalised(outline.points, 1000, 0), Normalised(theirs.Outline(), 1, 0),
                                       [](auto a, auto b) { return a.kind == b.kind && IsNear(a, b, 0.01f); }))
            << int(code);
    }
}

// Ç, ş and the Hangul syllables have overlapping contours. The sizes take the mask route and the outline route.
TEST(BuiltInFaces, LookLikeTheirSourcesWithoutHoles)
{
    constexpr int kSide = 160, kPenX = 20, kPenY = 120;
    const struct {
        std::string source;
        bool bold;
        std::u16string_view characters;
    } cases[] = {
        {kDejaVu + "DejaVuSansCondensed.ttf", false, u"gÇşЖ@"},
        {kDejaVu + "DejaVuSansCondensed-Bold.ttf", true, u"gÇşЖ@"},
        {kDroidFallback, true, u"한국뷁語ぱ鬱"},
    };
    cFontRegistry registry;
    ASSERT_TRUE(registry.RegisterBuiltInFace());
    for (const auto& [source, bold, characters] : cases) {
        const cFreeTypeFace theirs(source);
        for (const int size : {40, 100}) {
            for (const unsigned short character : characters) {
                std::vector<uint8_t> drawn(kSide * kSide), expected(kSide * kSide);
                cRasterDrawTarget8 target(drawn.data(), kSide, kSide);
                const sAffineMatrix rowsDownward{.d = -1, .e = kPenX, .f = kPenY};
                // The length of 1 is needed, since the text is a single character without a
                // terminator.
                registry.GetFontObject(kBuiltInFaceName, bold, false, false, size, size)
                    ->DrawTextRun(&target, &character, 1, 0, 0, {.colour = 255, .colourKind = kColourGrey},
                                  &rowsDownward);

                FT_Set_Pixel_Sizes(theirs, size, size);
                // Hinting and embedded bitmaps are switched off, so that FreeType renders the
                // plain outline at this size.
                ASSERT_EQ(FT_Load_Char(theirs, character, FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP), 0);
                const FT_GlyphSlotRec& slot = *theirs->glyph;
                // The bitmap holds just the glyph's own box, with bitmap_top counted up from the
                // baseline and bitmap_left from the pen. A top of 30 puts its first row at 120 -
                // 30 = 90. The source advances by the pitch, which can be larger than the width.
                for (int row = 0; row < static_cast<int>(slot.bitmap.rows); ++row)
                    std::copy_n(slot.bitmap.buffer + row * slot.bitmap.pitch, slot.bitmap.width,
                                &expected[(kPenY - slot.bitmap_top + row) * kSide + kPenX + slot.bitmap_left]);

                // Every pixel lies within what FreeType has around it, give or take a quarter.
                int strays = 0;
                // Two rows are left out at the top and at the bottom, so the neighbours one row
                // away stay inside the buffer.
                for (int at = 2 * kSide; at < kSide * (kSide - 2); ++at) {
                    int darkest = 0, lightest = 255;
                    for (const int dy : {-kSide, 0, kSide})
                        for (const int dx : {-1, 0, 1}) {
                            darkest = std::max<int>(darkest, expected[at + dy + dx]);
                            lightest = std::min<int>(lightest, expected[at + dy + dx]);
                        }
                    // In a solid area the lightest neighbour is 255: a level of 191 still passes,
                    // and 190 counts as a hole.
                    strays += drawn[at] + 64 < lightest || drawn[at] > darkest + 192;
                }
                EXPECT_EQ(strays, 0) << "U+" << std::hex << character << std::dec << " at " << size;
                // Two blank pictures would have no strays either, so the glyph must also show a
                // fair amount of ink.
                EXPECT_GT(std::ranges::count_if(drawn, [](uint8_t level) { return level > 128; }), size);
            }
        }
    }
}

/*
 * Checks that the face, spacing, alignment and size factors of UI text follow the language and the
 * face, and that fonts are shared and drawn as measured. Language and face name are state of the
 * whole process. That is why one test looks at them in a forked process and the last one changes
 * them from a second thread while fonts are being looked up.
 */
#include "xwin/ui_fonts.h"

#include "base/text/wide_literal.h"
#include "fonts/font_registry.h"
#include "lang/library.h"
#include "raster/picture.h"
#include "xwin/canvas_font.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Looks up the face name anew at each call, so it follows a switch made in the meantime.
cFontObject* DefaultFont()
{
    return GetCanvasFont(kUIFontCharWidth, kUIFontHeight, GetUIFaceName(), false, false, false);
}

// In a process of its own, where no other test has asked for a font yet.
TEST(UIFontsDeathTest, SwitchingTheLanguageReadsNoFont)
{
    // This style forks without running the program anew, so the child inherits what was loaded
    // until then. That is nothing yet, as googletest runs suites named DeathTest before the
    // others.
    GTEST_FLAG_SET(death_test_style, "fast");
    const auto switchLanguage = [] {
        SetCurrentLanguage(kLangSimplifiedChinese);
        const bool left = RequestUIFaceForLanguage() == eTextAlign::Left;
        // The exit code carries the outcome to the parent. _exit skips the clean-up that belongs
        // to the parent's process.
        _exit(left && !cFontRegistry::Global().HasFace("vazod::uni") ? 0 : 1);
    };
    EXPECT_EXIT(switchLanguage(), testing::ExitedWithCode(0), "");
}

TEST(UIFonts, SpacingAndAlignmentFollowTheLanguage)
{
    const struct {
        int language;
        eTextAlign align;
        double spacing;
    } cases[] = {
        {kLangKorean, eTextAlign::Left, 1.0},
        {kLangGerman, eTextAlign::Justified, 1.2},
        {kLangSimplifiedChinese, eTextAlign::Left, 1.0},
        {kLangEnglish, eTextAlign::Justified, 1.2},
    };
    for (const auto& c : cases) {
        SetCurrentLanguage(c.language);
        // No case expects Right, so an alignment that was never written would be noticed.
        eTextAlign align = eTextAlign::Right;
        const std::string face = SelectUIFaceForLanguage(&align);
        // Simplified Chinese may get another face, depending on the fonts of the system.
        EXPECT_TRUE(face == "vazod::uni" || c.language == kLangSimplifiedChinese) << face;
        EXPECT_EQ(align, c.align);
        EXPECT_EQ(GetUIFontScale(), c.spacing);
    }
}

TEST(UIFonts, SizesDependOnTheFace)
{
    const struct {
        const char* face;
        bool bold;
        float horizontal, vertical;
    } cases[] = {
        {"vazod::uni", false, 22.464f, 8.64f}, {"vazod::uni", true, 21.411f, 8.235f},
        {"dejavu SANS", false, 21.15f, 9},     {"Courier New", false, 16.2f, 9},
        {"Anything", false, 23.4f, 9},         {"Droid Sans Fallback", false, 25.038f, 9.63f},
    };
    for (const auto& c : cases) {
        // Starting from 10 shows the factors directly. An unknown face gets 2.34 and 0.9;
        // "vazod::uni" takes 0.96 of both, which gives 22.464 and 8.64, and 0.915 when bold. The
        // odd case of "dejavu SANS" does not keep it from being recognised.
        float horizontal = 10, vertical = 10;
        FaceSizeFactors(horizontal, vertical, c.face, c.bold);
        EXPECT_NEAR(horizontal, c.horizontal, 1e-3) << c.face;
        EXPECT_NEAR(vertical, c.vertical, 1e-3) << c.face;
    }
}

TEST(UIFonts, FontsAreSharedAndRenderUprightAtTheirMeasuredSize)
{
    cFontObject* const font = GetCanvasFont(10, 26, GetUIFaceName(), false, false, false);
    ASSERT_TRUE(font);
    EXPECT_EQ(font, GetCanvasFont(10, 26, GetUIFaceName(), false, false, false));
    EXPECT_FALSE(GetCanvasFont(10, 26, "no such face", false, false, false));

    // Starts with a size other than zero, to show that a failed measurement clears it.
    sSize size{1, 1};
    EXPECT_FALSE(font->MeasureText("", -1, size));
    EXPECT_EQ(size, sSize{});
    ASSERT_TRUE(font->MeasureText("T", -1, size));
    cPicture picture;
    ASSERT_TRUE(RenderTextToPicture(*font, picture, MakeColour(255, 0, 0), kWhite, u"T"_w, -1, true));
    EXPECT_EQ((sSize{picture.GetWidth(), picture.GetHeight()}), size);

    int ink[2] = {};
    // at / width is the pixel's row, so ink[0] counts the upper half and ink[1] the lower. Only
    // strong red counts: the white ground fails the limit on blue.
    for (int at = 0; const unsigned int pixel : picture.Pixels())
        ink[at++ / size.width >= size.height / 2] += (pixel & 0xFF0000) >= 0xFE0000 && (pixel & 0xFF) < 0x80;
    EXPECT_GT(ink[1], 0);
    EXPECT_GT(ink[0], ink[1]) << "the bar of a T is at its top";
}

TEST(UIFonts, NamesOutliveSwitchesOnOtherThreads)
{
    // Keeps replacing the face name while the loop below uses it. A name freed or half written
    // during a lookup would make a font go missing. The thread is joined when the test ends.
    std::jthread switcher([] {
        for (int round = 0; round < 200; ++round) {
            SetCurrentLanguage(round % kLanguageCount);
            SetUIFaceName("VAZOD::UNI");
            RequestUIFaceForLanguage();
        }
    });
    for (int round = 0; round < 2000; ++round)
        ASSERT_TRUE(DefaultFont());
}

} // namespace

#include "app/language/app_language.h"
#include "app/look/fonts.h"
#include "lang/languages.h"
#include "support/test_window.h"
#include "xwin/ui_fonts.h"

#include <gtest/gtest.h>

namespace {

// Calls the check on the GUI thread in each language, with a canvas to measure on.
void InEveryLanguage(void (*check)(cCanvas&))
{
    CreateAppLanguageLibrary();
    cWindowMaker& maker = TestWindowMaker();
    OnGui([&] {
        const auto canvas = maker.CreateOffscreenCanvas(500, 500);
        for (int language = 0; language < kLanguageCount; ++language) {
            ASSERT_EQ(IsUILanguageAvailable(language), language != kLangRussian);
            SCOPED_TRACE(GetLangCode3(language));
            ASSERT_TRUE(SetUILanguage(language));
            check(*canvas);
        }
    });
}

TEST(AppTexts, LinesFitTheirPlaces)
{
    InEveryLanguage([](cCanvas& canvas) {
        const struct {
            const char* section;
            std::vector<int> ids;
            cFontObject* font;
            int width;
        } places[] = {
            {"zera::langs", {0}, GetHeadlineFont(), 370},
            {"zera::langs", {1}, GetSmallFont(), 370},
            {"zera::langs", {2}, GetBoldFont(), 96},
            {"zera::instw", {1, 14}, GetBoldFont(), 96},
            {"zera::instw", {2, 3, 4, 5, 6, 7, 18}, GetBoldFont(), 140},
            {"zera::instw", {8, 9, 10, 11, 12, 13, 19}, GetTitleFont(), 416},
            {"zera::instw", {16, 17}, GetTextFont(), 410},
            {"zera::fsel", {0}, GetBoldFont(), 78},
            {"zera::fin", {0, 1}, GetBoldFont(), 385},
        };
        for (const auto& place : places) {
            canvas.SelectFont(place.font);
            for (const int id : place.ids) {
                const char* const text = GetAppString(place.section, id);
                sSize size;
                ASSERT_TRUE(canvas.MeasureText(text, -1, size)) << place.section << id;
                EXPECT_LE(size.width, place.width) << text;
            }
        }
    });
}

TEST(AppTexts, TheFinishPagesExplanationsFitAboveItsCheckBoxes)
{
    InEveryLanguage([](cCanvas& canvas) {
        constexpr sSize kRoom{390, 70};
        canvas.SetFont(kUIFontCharWidth, kUIFontHeight, GetUIFaceName(), false, false, false);
        for (int id = 2; id <= 13; ++id) {
            const char* const text = GetAppString("zera::fin", id);
            sSize size;
            ASSERT_TRUE(canvas.DrawTextEx(0, 0, kRoom.width, kRoom.height, eTextAlign::Left, 0, text, &size, true));
            EXPECT_LE(size.width, kRoom.width) << text;
            EXPECT_LE(size.height, kRoom.height) << text;
        }
    });
}

} // namespace

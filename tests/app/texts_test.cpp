#include "app/language/app_language.h"
#include "app/look/fonts.h"
#include "app/look/name_fitting.h"
#include "app/look/package_heading.h"
#include "app/wizard/target_page.h"
#include "app/wizard/wizard_look.h"
#include "lang/languages.h"
#include "support/test_window.h"
#include "system/files/paths.h"
#include "xwin/ui_fonts.h"

#include <gtest/gtest.h>

#include <string>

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

// The room of the finish page's text below its title, and the font that the page writes in.
constexpr sSize kFinishPagesRoom{390, 230};

void UseTheFinishPagesFont(cCanvas& canvas)
{
    canvas.SetFont(kUIFontCharWidth, kUIFontHeight, GetUIFaceName(), false, false, false);
}

TEST(AppTexts, TheFinishPagesExplanationsFitAboveItsCheckBoxes)
{
    InEveryLanguage([](cCanvas& canvas) {
        UseTheFinishPagesFont(canvas);
        for (int id = 2; id <= 13; ++id) {
            const char* const text = GetAppString("zera::fin", id);
            sSize size;
            ASSERT_TRUE(canvas.DrawTextEx(0, 0, kFinishPagesRoom.width, kFinishPagesRoom.height, eTextAlign::Left, 0,
                                          text, &size, true));
            EXPECT_LE(size.width, kFinishPagesRoom.width) << text;
            EXPECT_LE(size.height, kFinishPagesRoom.height) << text;
        }
    });
}

// The sentence's words on either side of its "%s".
std::pair<std::string, std::string> AroundTheName(const char* format)
{
    const std::string_view sentence = format;
    const size_t at = sentence.find("%s");
    return {std::string(sentence.substr(0, at)), std::string(sentence.substr(at + 2))};
}

// The paths that the finish page's messages name: a short one, one of 124 characters, and one of 235 whose folders
// can't all be shown.
constexpr const char* kFailurePaths[] = {
    "/opt/tool/README",
    "/usr/share/doc/scientific-spreadsheet-workbench/examples/configuration/laboratory-measurements-with-units.conf",
    "/usr/share/doc/scientific-spreadsheet-workbench-professional-edition/examples/configuration/laboratories/"
    "measurements/with/units/and/their/conversions/between/systems/laboratory-measurements-with-units.conf",
};

// Where an install failed, its message has the room of the page below the title, shows the words around the path
// whole, breaks the path at its slashes, and lets only the middle of the path give way, never its file's name.
TEST(AppTexts, TheFinishPagesMessagesShowThePathAndTheWordsAroundIt)
{
    InEveryLanguage([](cCanvas& canvas) {
        UseTheFinishPagesFont(canvas);
        for (int id = 14; id <= 18; ++id) {
            const char* const format = GetAppString("zera::fin", id);
            const auto [before, after] = AroundTheName(format);
            for (const char* const path : kFailurePaths) {
                const std::string shown = FitPathInSentence(canvas, kFinishPagesRoom, 0, format, path, "other").Text();
                SCOPED_TRACE(shown);
                EXPECT_TRUE(canvas.FitsTextEx(kFinishPagesRoom.width, kFinishPagesRoom.height, 0, shown.c_str()));
                ASSERT_TRUE(shown.starts_with(before));
                const std::string_view name = LastNameOf(path);
                const size_t nameAt = shown.find(name);
                ASSERT_NE(nameAt, shown.npos);
                EXPECT_TRUE(shown.substr(nameAt + name.size()).ends_with(FormatText(after.c_str(), "other").Text()));
                if (path != kFailurePaths[2]) {
                    EXPECT_EQ(shown.find("..."), shown.npos);
                }
            }
        }
    });
}

// The folders between the first and the last name give way from the middle, and each slash may end a line.
TEST(AppTexts, AShownPathLeavesOutItsMiddle)
{
    const std::string kBreak = "\xE2\x80\x8B";
    const struct {
        const char* path;
        size_t leftOut;
        const char* shown; // with "|" for each break
    } cases[] = {
        {"/a/b/c/d/e", 0, "/|a/|b/|c/|d/|e"}, {"/a/b/c/d/e", 1, "/|a/|b/|.../|d/|e"},
        {"/a/b/c/d/e", 2, "/|a/|.../|d/|e"},  {"/a/b/c/d/e", 3, "/|a/|.../|e"},
        {"/a/b/c/d/e", 9, "/|a/|.../|e"},     {"/a/b", 1, "/|a/|b"},
        {"shared/x", 1, "shared/|x"},
    };
    for (const auto& c : cases) {
        std::string expected = c.shown;
        for (size_t at; (at = expected.find('|')) != expected.npos;)
            expected.replace(at, 1, kBreak);
        EXPECT_EQ(ShownPath(c.path, c.leftOut), expected) << c.path << " " << c.leftOut;
    }
}

// Latin with spaces, one long word, Japanese, Chinese and Korean.
constexpr const char* kLongNames[] = {
    "Scientific Spreadsheet Workbench Professional Edition 2026 for Laboratories and Schools",
    "Supercalifragilisticexpialidociousandmoresupercalifragilisticexpialidociousandmoresupe",
    "表計算ワークベンチプロフェッショナル二〇二六",
    "科学电子表格工作台专业版二〇二六年度特别发行版本",
    "과학 스프레드시트 워크벤치 프로페셔널 에디션 이천이십육",
};

TEST(AppTexts, NamesGiveWayToTheSentencesAroundThem)
{
    InEveryLanguage([](cCanvas& canvas) {
        const sSize heading{350, kHeadingHeight};
        const struct {
            const char* section;
            int id;
            cFontObject* font;
            sSize box;
            double lineFactor;
        } places[] = {
            {"zera::updi", 1, GetTitleFont(), cPackageHeading::TextBox({470, kHeadingHeight}), 1},
            {"zera::fsel", 2, GetTextFont(), {cFileSelectPanel::IntroductionRoom(kWizardPageRect.width).width, 44}, 0},
            {nullptr, 0, GetTitleFont(), cPackageHeading::TextBox(heading), 1},
        };
        for (const auto& place : places) {
            canvas.SelectFont(place.font);
            const char* const format = place.section ? GetAppString(place.section, place.id) : "%s";
            const auto [before, after] = AroundTheName(format);
            for (const char* const name : kLongNames) {
                const std::string fitted = FitNameInSentence(canvas, place.box, place.lineFactor, format, name).Text();
                SCOPED_TRACE(fitted);
                EXPECT_TRUE(canvas.FitsTextEx(place.box.width, place.box.height, place.lineFactor, fitted.c_str()));
                ASSERT_TRUE(fitted.starts_with(before) && fitted.ends_with(after));
                const std::string shown = fitted.substr(before.size(), fitted.size() - before.size() - after.size());
                if (shown == name)
                    continue;
                ASSERT_TRUE(shown.ends_with("..."));
                EXPECT_GE(shown.size(), 4u);
                EXPECT_TRUE(std::string_view(name).starts_with(shown.substr(0, shown.size() - 3)));
            }
        }
    });
}

TEST(AppTexts, HeadingsHaveRoomForTwoLinesOfTheirFont)
{
    InEveryLanguage([](cCanvas& canvas) {
        canvas.SelectFont(GetTitleFont());
        const sSize box = cPackageHeading::TextBox({350, kHeadingHeight});
        for (const char* const lines :
             {"Scientific Spreadsheet\nWorkbench Edition", "表計算ワークベンチ\nプロフェッショナル",
              "科学电子表格\n工作台专业版", "과학 스프레드시트\n워크벤치 에디션"})
            EXPECT_TRUE(canvas.FitsTextEx(box.width, box.height, 1, lines)) << lines;
    });
}

} // namespace

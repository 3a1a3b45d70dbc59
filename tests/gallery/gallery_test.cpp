/*
 * Runs every registered page through two checks. One shoots it in a real window and requires each
 * other language to change the English picture; the other paints it into a fake window and looks
 * for pixels that nothing painted. The pages register themselves during static initialisation, so
 * no list is kept here.
 */
#include "gallery/gallery.h"

#include "lang/library.h"
#include "support/fake_window.h"
#include "support/test_window.h"
#include "xwin/ui_fonts.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

void SwitchLanguage(int language)
{
    OnGui([&] {
        SetCurrentLanguage(language);
        RequestUIFaceForLanguage();
    });
}

// The page must be registered: for another name, operator[] would add an empty maker, and calling
// it throws. The language stays switched afterwards.
sScreenshot Shoot(const std::string& page, int language)
{
    // Must come before the page is built, because pages fetch their texts in OnCreate.
    SwitchLanguage(language);
    const cTestWindow window(std::make_unique<cGalleryForm>(GalleryPages()[page]()), kGallerySize.width,
                             kGallerySize.height);
    // Out of the way, in the title band.
    window.MoveTo(1, 1);
    if (const char* const folder = getenv("PKGDECK_GALLERY")) {
        std::filesystem::create_directories(folder);
        window.SaveScreenshot(std::string(folder) + "/" + page + "-" + GetLangCode3(language) + ".png");
    }
    return window.Screenshot();
}

} // namespace

TEST(Gallery, EveryPageFollowsTheLanguage)
{
    for (const auto& [page, make] : GalleryPages()) {
        const sScreenshot english = Shoot(page, kLangEnglish);
        for (const int language : {kLangGerman, kLangUkrainian, kLangJapanese, kLangSimplifiedChinese})
            EXPECT_FALSE(Shoot(page, language).pixels == english.pixels) << page << " " << language;
    }
}

TEST(Gallery, NoPixelIsLeftUnpainted)
{
    for (const auto& [page, make] : GalleryPages()) {
        cGalleryForm form(make());
        cFakeWindow window(form, kGallerySize.width, kGallerySize.height);
        const sPainting painting = window.Paint();
        // Without a hole this equals the pixel count. Otherwise it is a row-major index: 1530 is
        // reported as 10, 2 at a width of 760.
        const auto hole = std::ranges::find(painting.pixels, sPainting::kUnpainted) - painting.pixels.begin();
        EXPECT_EQ(hole, std::ssize(painting.pixels))
            << page << " at " << hole % kGallerySize.width << ", " << hole / kGallerySize.width;
    }
}

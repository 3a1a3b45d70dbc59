// The file and folder dialogs in real windows. With PKGDECK_GALLERY set, pictures of them are left in that folder.
#include "controls/dialogs/file_choose.h"
#include "controls/dialogs/folder_choose.h"
#include "lang/library.h"
#include "support/files.h"
#include "support/test_window.h"
#include "support/tools.h"
#include "xwin/ui_fonts.h"

#include <gtest/gtest.h>

namespace {

class ChoosersOnScreen : public testing::TestWithParam<int>
{
protected:
    ChoosersOnScreen()
    {
        RunTool("cd " + ShellQuote(folder.Path()) + "; mkdir -p alpha/inner Beta; seq -f file%g.txt 30 | xargs touch");
        OnGui([] {
            SetCurrentLanguage(GetParam());
            RequestUIFaceForLanguage();
        });
    }

    void Shoot(const std::string& name) const
    {
        if (const char* const shots = getenv("PKGDECK_GALLERY"))
            owner.SaveScreenshot(std::string(shots) + "/" + name + "-" + GetLangCode3(GetParam()) + ".png");
    }

    // A row of the file list shows by its icon.
    void AwaitSecondRow(
        bool shown, const std::function<void()>& attempt = [] {}) const
    {
        const auto deadline = std::chrono::steady_clock::now() + kTestPatience;
        while ((owner.Screenshot().At(kSecondRow.x, kSecondRow.y) != kWhite) != shown) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline);
            attempt();
        }
        Settle();
    }

    static constexpr sPoint kSecondRow{17, 106};

    cTempFolder folder;
    cTestWindow owner{std::make_unique<cChildElement>(), 100, 100};
};

} // namespace

TEST_P(ChoosersOnScreen, AFileIsSavedInAFolderOpenedByADoubleClick)
{
    sFileChooseDesc descriptor;
    descriptor.folder = folder.Path().c_str();
    auto accepted = StartOnGui([&] { return ShowFileSaveDialog(&owner.Form(), "Save", descriptor); });
    owner.AwaitChildren(1);
    Settle();
    AwaitSecondRow(true);
    owner.Keys("Home");
    Shoot("file-dialog");

    owner.MoveTo(kSecondRow.x, kSecondRow.y);
    // On a busy machine two clicks may arrive too far apart to count as a double one.
    AwaitSecondRow(false, [] { Xdotool("click --repeat 2 --delay 30 1"); });
    owner.Keys("Tab");
    owner.Type("notes");
    owner.Keys("Return");
    EXPECT_TRUE(Await(std::move(accepted)));
    EXPECT_EQ(descriptor.name.Text(), folder / "alpha/notes");
}

TEST_P(ChoosersOnScreen, AFolderIsCreatedBelowATypedPath)
{
    _guardchar<char> path = "/usr";
    auto accepted = StartOnGui([&] { return ShowFolderChooseDialog(&owner.Form(), "Folder", path); });
    owner.AwaitChildren(1);
    Shoot("folder-dialog");
    owner.Keys("ctrl+a");
    owner.Type(folder.Path());
    owner.Keys("Return Down Down");
    Shoot("folder-dialog-typed");

    owner.Click(30, 15);
    owner.AwaitChildren(2);
    Shoot("new-folder");
    owner.Type("fresh");
    owner.Keys("Return");
    owner.AwaitChildren(1);
    owner.Keys("Return");
    EXPECT_TRUE(Await(std::move(accepted)));
    EXPECT_EQ(path.Text(), folder / "alpha/fresh");
}

INSTANTIATE_TEST_SUITE_P(Languages, ChoosersOnScreen, testing::Values(kLangGerman, kLangSimplifiedChinese));

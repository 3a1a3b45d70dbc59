// Tool bar, property sheet, message and progress forms in real windows. With PKGDECK_GALLERY set, pictures of them are
// left in that folder.
#include "controls/descendants.h"
#include "controls/dialogs/message_form.h"
#include "controls/dialogs/progress_form.h"
#include "controls/properties/extended_sheet.h"
#include "controls/standard/host_form.h"
#include "controls/theme_pictures.h"
#include "lang/library.h"
#include "support/test_window.h"
#include "toolkit/theme.h"
#include "xwin/ui_fonts.h"

#include <gtest/gtest.h>

namespace {

// Runs its tests once for each language in the list at the end. The constructor sets the language
// and asks for its font before a test body creates a window, so that captions and fonts match. The
// test runs beside the GUI thread, so controls are touched through OnGui, and what a click or key
// brings about has to be awaited.
class ControlsOnScreen : public testing::TestWithParam<int>
{
protected:
    ControlsOnScreen()
    {
        OnGui([] {
            SetCurrentLanguage(GetParam());
            RequestUIFaceForLanguage();
        });
    }

    // Does nothing unless the folder is set. The language code in the name keeps the runs of
    // different languages from overwriting each other's pictures.
    static void Shoot(const cTestWindow& window, const std::string& name)
    {
        if (const char* const shots = getenv("PKGDECK_GALLERY"))
            window.SaveScreenshot(std::string(shots) + "/" + name + "-" + GetLangCode3(GetParam()) + ".png");
    }

    // Any text in the current language will do.
    static const char* Text(const cTestWindow& window, int id)
    {
        return GetTableString(window.Form().FetchSectionStrings("wisp::filechoose"), id);
    }

    // Looks the element up and measures it in one go on the GUI thread. The click is relative to
    // the front window, which may be a dialog: an element at {110, 60} of size 40 x 20 has its
    // centre at {130, 70}, and with the front window at {100, 50} the click goes to {30, 20}.
    static void Click(const cTestWindow& window, const std::function<cChildElement&()>& find)
    {
        const sPoint centre = OnGui([&] {
            cChildElement& element = find();
            const sPoint origin = element.GetScreenOrigin();
            return sPoint{origin.x + element.GetWidth() / 2, origin.y + element.GetHeight() / 2};
        });
        const sRect front = window.FrontRect();
        window.Click(centre.x - front.x, centre.y - front.y);
    }
};

// Reports the same progress until OnProgress returns false, and then hands back a number that the
// test can recognise.
class cHalfDoneWork : public cStdBasicProgressForm
{
public:
    // The thread is joined here because Run belongs to this class and must have ended before this
    // part of the object is gone.
    ~cHalfDoneWork() override { StopAndJoin(); }

    int Run() override
    {
        while (OnProgress(50))
            SleepMs(1);
        return 42;
    }
};

} // namespace

TEST_P(ControlsOnScreen, TheOverflowMenuStandsInForButtons)
{
    using cForm = cHostForm<cToolBarChild>;
    const cTestWindow window(std::make_unique<cForm>(sRect{10, 10, 150, 24}), 300, 100);
    cForm& form = window.Form<cForm>();
    OnGui([&] {
        form.detail = [](cChildAction& action) {
            // The cast relies on the form asking for details only for the bar's own action codes.
            return ":" + std::to_string(static_cast<cToolBarChild::cTbButtonAction&>(action).id);
        };
        form.control.SetStateImageList(kButtonNormal, &ThemePictures());
        form.control.SetOverflowMode(eOverflowMode::FirstFit);
        form.control.SetFixedButtonWidth(120);
        for (int id = 0; id < 12; ++id)
            form.control.SetButton(id, Text(window, 4 + id % 3), kImageHome + id % 3);
    });
    // The bar starts at x 10 and is 150 wide, so one button of 120 fits and ends at 130; the click
    // at 138 lands behind it, on the part that opens the menu. Waiting for the popup keeps the
    // next keys and clicks from going to the wrong window.
    const auto openMenu = [&] {
        window.Click(138, 22);
        window.AwaitChildren(1);
    };

    window.Click(50, 22);
    Shoot(window, "tool-bar");
    openMenu();
    window.Keys("Down Down");
    Shoot(window, "overflow");
    window.Keys("Return");
    window.AwaitChildren(0);

    openMenu();
    // Button 5 is the wheel turned down in X. The coordinates are now those of the menu, and after
    // the scroll button 2 lies at y 12, so this choice gives the same note as the keys did. Escape
    // adds none.
    window.Click(40, 60, 5);
    Shoot(window, "overflow-scrolled");
    window.Click(40, 12);
    window.AwaitChildren(0);

    openMenu();
    window.Keys("Escape");
    window.AwaitChildren(0);
    EXPECT_EQ(OnGui([&] { return form.TakeNotes(); }), "7:0 7:2 7:2");
}

TEST_P(ControlsOnScreen, APropertySheetIsEditedAndDescribed)
{
    using cForm = cHostForm<cPropSheetExChild>;
    const cTestWindow window(std::make_unique<cForm>(sRect{0, 0, 300, 260}), 300, 260);
    cPropSheetExChild& view = window.Form<cForm>().control;
    cPropSheetChild& sheet = view.sheet;
    OnGui([&] {
        // Three texts in a row make the description too long for its area, so that there is
        // something to scroll.
        const std::string description = std::string(Text(window, 19)) + " " + Text(window, 20) + " " + Text(window, 21);
        for (const int section : {0, 1}) {
            sheet.AddSection(section, Text(window, 4 + section));
            for (unsigned kind = 0; kind < kPropKindCount; ++kind)
                sheet.AddItem(section, kind, Text(window, 7 + kind), description.c_str(), Text(window, 16), kind);
        }
        for (const int choice : {0, 1})
            sheet.AddItemChoice(0, kPropKindChoice, choice, 0, Text(window, 17 + choice), choice == 0);
    });
    const auto clickValue = [&](ePropKind kind) {
        Click(
            window, [&]() -> auto& { return *sheet.GetItemControl(0, kind); });
    };

    // Below the first header, this selects a row by its label, and Down goes on to the next. The
    // description is laid out later, hence the wait.
    window.Click(40, 28);
    window.Keys("Down");
    EXPECT_TRUE(Eventually([&] { return view.displayArea.GetContentHeight() > view.displayArea.GetHeight(); }));
    Shoot(window, "sheet");
    window.Click(100, 230, 5);
    EXPECT_TRUE(Eventually([&] { return view.displayArea.GetScrollY() > 0; }));

    clickValue(kPropKindEdit);
    // Selecting everything first makes the typed 42 replace the old value.
    window.Keys("ctrl+a 4 2 Return");
    EXPECT_EQ(OnGui([&] { return sheet.GetItemNumber(0, kPropKindEdit); }), 42);
    Shoot(window, "sheet-edited");

    clickValue(kPropKindChoice);
    window.AwaitChildren(1);
    Shoot(window, "sheet-choices");
    // Choice 0 was set as the current one, so one Down leads to choice 1.
    window.Keys("Down Return");
    window.AwaitChildren(0);
    EXPECT_EQ(OnGui([&] { return sheet.GetItemChoice(0, kPropKindChoice); }), 1);

    // A click on the first section's header folds it, and the controls of its rows are then no
    // longer shown.
    window.Click(9, 9);
    EXPECT_FALSE(OnGui([&] { return sheet.GetItemControl(0, kPropKindText)->IsShown(); }));
    Shoot(window, "sheet-collapsed");
}

// Yes has the focus when the box opens; Return and space press the button that has it.
TEST_P(ControlsOnScreen, OnlyYesConfirms)
{
    const cTestWindow owner(std::make_unique<cChildElement>(), 100, 100);
    // AskConfirm does not return before it is answered, so it is started on the GUI thread while
    // this thread waits for the box, answers it and then collects the result.
    const auto confirms = [&](const std::function<void()>& answer) {
        auto confirmed = StartOnGui([&] { return AskConfirm(&owner.Form(), Text(owner, 19)); });
        owner.AwaitChildren(1);
        answer();
        return Await(std::move(confirmed));
    };

    EXPECT_TRUE(confirms([&] { owner.Keys("Return"); }));
    EXPECT_FALSE(confirms([&] { owner.Keys("Escape"); }));
    EXPECT_FALSE(confirms([&] { owner.RequestClose(); }));
    // This spot near the lower right corner belongs to the button that declines.
    EXPECT_FALSE(confirms([&] { owner.Click(owner.FrontRect().width - 30, owner.FrontRect().height - 20); }));
    EXPECT_TRUE(confirms([&] {
        // Lets the box finish drawing before its picture is taken.
        Settle();
        Shoot(owner, "message");
        owner.Keys("space");
    }));
    EXPECT_FALSE(confirms([&] { owner.Keys("Tab Return"); }));
}

TEST_P(ControlsOnScreen, TheStopButtonEndsAProgressForm)
{
    const cTestWindow owner(std::make_unique<cChildElement>(), 100, 100);
    auto* const work = new cHalfDoneWork;
    auto result = StartOnGui([&] { return work->RunModalOver(&owner.Form(), "Work"); });
    owner.AwaitChildren(1);
    // The reported 50 percent shows as 500. Waiting for it proves that the job is running before
    // it is stopped.
    EXPECT_TRUE(Eventually([&] { return Descendant<cProgressChild>(*work).GetShownValue() == 500; }));
    Shoot(owner, "progress");
    Click(
        owner, [&]() -> auto& { return Descendant<cButtonChild>(*work); });
    // The form's result is what Run returned, so the job has left its loop by itself.
    EXPECT_EQ(Await(std::move(result)), 42);
}

INSTANTIATE_TEST_SUITE_P(Languages, ControlsOnScreen, testing::Values(kLangGerman, kLangSimplifiedChinese));

/*
 * Checks how a window shows itself to the window manager, repaints, closes and gives up its form.
 * State is changed on the GUI thread through OnGui, and the effect is mostly read from outside, by
 * xprop, a screenshot or the result of the window's run. The last tests go past the fixture to the
 * window maker and its holders, to pin down who owns a form.
 */
#include "noting_form.h"

#include "support/tools.h"
#include "xwin/window_holder.h"
#include "xwin/window_request_target.h"

namespace {

constexpr sColour kOrange = MakeColour(255, 128, 0);

testing::AssertionResult HasProperty(const cTestWindow& window, const std::string& text)
{
    Settle();
    // The UTF-8 locale makes xprop print a title's Cyrillic letters as they are instead of
    // escaped. A failed check shows the whole output.
    const std::string properties = RunTool("LC_ALL=C.UTF-8 xprop -id " + window.FrontId());
    return testing::AssertionResult(properties.find(text) != std::string::npos) << properties;
}

TEST_F(FormWindow, TellsTheWindowManagerItsTitleAndLimits)
{
    // The line break at the start keeps the pattern from matching inside _NET_WM_NAME.
    EXPECT_TRUE(HasProperty(window, "\nWM_NAME(UTF8_STRING) = \"Вікно\""));
    EXPECT_TRUE(HasProperty(window, "WM_DELETE_WINDOW"));
    EXPECT_FALSE(HasProperty(window, "maximum size"));
    OnGui([&] {
        form.SetWindowTitle(nullptr);
        form.SetMinSize(100, 80);
    });
    EXPECT_FALSE(HasProperty(window, "\nWM_NAME(UTF8_STRING) = \"Вікно"));
    // With only a minimum set, the maximum given is the size of the screen.
    EXPECT_TRUE(HasProperty(window, "minimum size: 100 by 80\n\t\tprogram specified maximum size: 1280 by 1024"));

    Xdotool("windowsize " + window.Id() + " 50 500");
    // The width of 50 is raised to the minimum of 100, while the height of 500 is within the
    // limits and stays.
    EXPECT_TRUE(Eventually([&] { return form.GetWidth() == 100 && form.GetHeight() == 500; }));
}

TEST(FixedWindow, IsCentredAndCutToTheScreen)
{
    const cTestWindow window(std::make_unique<cNotingForm>(), 200, 3000);
    // On a screen 1280 wide, (1280 - 200) / 2 gives 540. The height of 3000 is cut to 1024, which
    // leaves 0 as the top, and equal limits below keep the size fixed.
    EXPECT_TRUE(HasProperty(window, "location: 540, 0"));
    EXPECT_TRUE(HasProperty(window, "minimum size: 200 by 1024\n\t\tprogram specified maximum size: 200 by 1024"));
}

TEST_F(FormWindow, MergesInvalidationsIntoOnePaintOfJustTheirAreas)
{
    // Both areas are invalidated in one call on the GUI thread, so no paint can come between them.
    // OnPaint fills the whole form, yet only 2 x 25 = 50 pixels may change, as painting is clipped
    // to the two areas.
    OnGui([&] {
        form.paints = 0;
        form.colour = kOrange;
        form.Invalidate({10, 10, 5, 5});
        form.Invalidate({100, 100, 5, 5});
    });
    const sScreenshot shot = window.Screenshot();
    EXPECT_EQ(OnGui([&] { return form.paints; }), 1);
    EXPECT_EQ(std::ranges::count(shot.pixels, kOrange), 50);
    EXPECT_EQ(shot.At(104, 104), kOrange);

    OnGui([&] {
        form.SetDoubleBuffered(true);
        form.Invalidate();
    });
    EXPECT_EQ(std::ranges::count(window.Screenshot().pixels, kOrange), 400 * 300);
}

TEST_F(FormWindow, ClosesOnlyWhenTheFormAgrees)
{
    OnGui([&] { form.mayClose = false; });
    window.RequestClose();
    form.ExpectNotes("close");
    OnGui([&] { form.mayClose = true; });
    window.RequestClose();
    EXPECT_EQ(window.Result(), 0);
}

TEST_F(FormWindow, EndsWhenAnotherClientDestroysIt)
{
    // The form would refuse to close, but a window that is already destroyed must end its run all
    // the same.
    OnGui([&] { form.mayClose = false; });
    Xdotool("windowclose " + window.Id());
    EXPECT_EQ(window.Result(), 0);
}

TEST_F(FormWindow, IgnoresForgedMessages)
{
    // The form's real address is among the values, so even one that matches a living element must
    // have no effect. It is sent as two halves, as the items of such a message carry 32 bits each.
    const auto address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&form));
    for (const long code : {0xAC1104L, 0xAC11040L, 0xAC11041L, static_cast<long>(0xF1AA112E)})
        for (const uint64_t value : {uint64_t{0}, uint64_t{1}, uint64_t{0xDEADBEEF}, address})
            SendClientMessage(window.Id(), nullptr, {code, static_cast<long>(value), static_cast<long>(value >> 32)});
    window.Keys("a");
    form.ExpectNotes("65 'a'");
}

TEST(ModalWindow, MayEndWhileItIsCreated)
{
    struct cHastyForm : cChildElement {
        // The end is asked for before the window's run has begun, and the result must not be lost.
        void OnCreate() override { EndModal(5); }
    };
    EXPECT_EQ(cTestWindow(std::make_unique<cHastyForm>(), 50, 50).Result(), 5);
    EXPECT_EQ(OnGui([] { return TestWindowMaker().RunModalWindow("", 50, 50, nullptr); }), kModalFailed);
}

TEST_F(FormWindow, HoldersOwnTheirElementUnlessToldToForgetIt)
{
    OnGui([&] {
        // This form lives on the stack. Release(true) makes the holder forget it, as deleting it
        // there would be an error.
        cNotingForm hint;
        form.CreatePopup(0, 0, 20, 20, &hint, false)->Release(true);
        EXPECT_FALSE(hint.GetWindow());

        auto modeless = std::make_unique<cNotingForm>();
        // Taken before the move below empties the pointer. The reference turns false when the
        // element dies, which is how the test sees that Close keeps it and ReleaseWindow deletes
        // it.
        const cElementRef known(modeless.get());
        cWindowMaker& maker = TestWindowMaker();
        cWindowHolder* const holder = maker.CreateWindow("", 50, 50, std::move(modeless), nullptr, false, -1, -1);
        holder->Close();
        EXPECT_TRUE(known);
        EXPECT_FALSE(holder->GetRequestTarget()->PostNotification(known.Get()));
        maker.ReleaseWindow(holder);
        EXPECT_FALSE(known);
    });
}

} // namespace

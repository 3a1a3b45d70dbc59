/*
 * Drives a custom form through a fake window to check the order of its hooks, the layout of its
 * bands and their colours, and then checks which theme images are opaque. The dialog's hooks write
 * into the same log as the probe inside its client panel, so one string shows who saw a key first.
 * The theme is shared by the tests, so the fixture puts the built-in one back after each.
 */
#include "toolkit/widgets/custom_form.h"
#include "toolkit/widgets/widget_fixture.h"

namespace {

class cDialog : public cCustomForm
{
public:
    void OnCreate() override
    {
        cCustomForm::OnCreate();
        GetClientPanel()->AttachChild(&control, 0, 0, 10, 10);
        control.Focus();
    }
    bool OnInit() override { return Note("init;", true); }
    bool OnOK() override { return Note("ok;", true); }
    // False lets the key go on to the focused control: Escape logs "cancel;" and then "key 283;",
    // while the Enter that OnOK accepts leaves no key entry.
    bool OnCancel() override { return Note("cancel;", false); }

    cProbe control;

private:
    bool Note(const char* hook, bool handled)
    {
        control.log += hook;
        return handled;
    }
};

class Form : public testing::Test
{
    void TearDown() override
    {
        const sThemeDescriptor builtIn = BuiltInThemeDescriptor();
        SetTheme(&builtIn);
    }
};

} // namespace

TEST_F(Form, CallsItsHooksBeforeTheFocusedControl)
{
    cDialog form;
    cFakeWindow window(form, 400, 300);
    form.control.PostCode(cCustomForm::kActionInit);
    window.Pump();
    window.Key(kKeyEnter);
    window.Key(kKeyEscape);
    // With the extra argument Enter passes OnOK by, so no second "ok;" stands before "key 397;".
    window.Key(kKeyEnter, true);
    EXPECT_EQ(form.control.log, "init;ok;cancel;key 283;key 397;");
}

TEST_F(Form, KeepsItsPanelInsideTheBands)
{
    cDialog form;
    form.SetTitleBarHeight(0);
    form.SetBottomMargin(70);
    cFakeWindow window(form, 400, 300);
    // The title height of 0 is raised to 16, and the panel ends at 16 + 244 = 260, which is 40
    // above the bottom in spite of the margin asked for before the window existed.
    EXPECT_EQ(form.GetClientPanel()->GetRect(), (sRect{5, 16, 390, 244}));
    form.SetTitleBarHeight(1000);
    form.SetBottomMargin(70);
    window.Resize(200, 500);
    // The title height of 1000 is cut to 100. The margin set now does count: 100 + 330 = 430,
    // which is 70 above the bottom of 500.
    EXPECT_EQ(form.GetClientPanel()->GetRect(), (sRect{5, 100, 190, 330}));

    const sPainting painting = window.Paint();
    const std::pair<int, sRect> images[] = {
        {kImageTitleMiddle, {5, 0, 190, 30}},    {kImageTitleRight, {195, 0, 5, 30}},
        {kImageFrameRight, {195, 30, 5, 430}},   {kImageBottomLeft, {0, 460, 8, 40}},
        {kImageBottomMiddle, {8, 460, 184, 40}},
    };
    for (const auto& [image, place] : images) {
        ASSERT_TRUE(painting.FindPicture(ThemeImage(image))) << image;
        EXPECT_EQ(painting.FindPicture(ThemeImage(image))->box, place);
    }
    // The bottom images start at 460 and the panel ends at 430, so this row lies between them and
    // shows the band's plain colour.
    EXPECT_EQ(painting.At(100, 440), ThemeColour(kColourFormBottom));
}

TEST_F(Form, PaintsPlainBandsWithoutImagesAlsoBehindTransparentChildren)
{
    sThemeDescriptor plain = BuiltInThemeDescriptor();
    std::fill_n(plain.images.begin(), 8, sThemeImage{});
    for (const int band : {kColourFormTitle, kColourFormBottom, kColourFormSide})
        plain.colours[band] = band;
    // Each band's colour is now its own index, so a pixel tells which band painted it.
    SetTheme(&plain);

    cDialog form;
    cProbe onBands;
    cFakeWindow window(form, 400, 300);
    // The probe covers rows 250 to 269 and so crosses the edge at 260 between side and bottom
    // band; both must show through it.
    form.AttachChild(&onBands, 395, 250, 5, 20);
    onBands.SetTransparent(true);
    const sPainting painting = window.Paint();
    const std::pair<sPoint, int> pixels[] = {
        {{399, 29}, kColourFormTitle}, {{4, 30}, kColourFormSide},      {{395, 259}, kColourFormSide},
        {{394, 259}, kColourPanel},    {{395, 260}, kColourFormBottom}, {{0, 299}, kColourFormBottom},
    };
    for (const auto& [at, colour] : pixels)
        EXPECT_EQ(painting.At(at.x, at.y), ThemeColour(colour)) << at.x << ", " << at.y;
}

TEST(Skin, ImagesThatAreDrawnUnblendedAreOpaqueAndIconsAreNot)
{
    const auto isOpaque = [](int image) {
        // The top byte is the alpha value. An image without pixels would count as opaque here.
        return std::ranges::all_of(ThemeImage(image)->Pixels(), [](unsigned pixel) { return pixel >> 24 == 0xFF; });
    };
    for (const auto& [first, last] : {std::pair{0, 7}, {23, 27}, {30, 31}, {86, 144}})
        for (int image = first; image <= last; ++image)
            EXPECT_TRUE(isOpaque(image)) << image;
    for (const auto& [first, last] :
         {std::pair{28, 29}, {42, 44}, {48, 48}, {60, 60}, {63, 63}, {66, 78}, {80, 84}, {145, 146}, {157, 158}})
        for (int image = first; image <= last; ++image)
            EXPECT_FALSE(isOpaque(image)) << image;
}

#include "toolkit/widgets/button.h"
#include "toolkit/widgets/check_box.h"
#include "toolkit/widgets/widget_fixture.h"

TEST(Button, ClicksOnlyWhenReleasedOverItself)
{
    sShown<cButtonChild> button(80, 24);
    button.Drag({10, 10}, {80, 10});
    EXPECT_EQ(button.TakeActions(), "");
    EXPECT_FALSE(button.window.captured);

    button.Drag({200, 10}, {10, 10});
    button.window.Click({10, 10}, kRightButton);
    EXPECT_EQ(button.TakeActions(), "");

    button.Drag({10, 10}, {79, 23});
    for (const int key : {kKeyEnter, kKeySpace, int{'A'}})
        button.window.Key(key);
    EXPECT_EQ(button.TakeActions(), "0;0;0;");
}

TEST(Button, NeverKeepsThePointerWhenItsReleaseCannotCount)
{
    const std::function<void(cButtonChild&)> interruptions[] = {
        [](cButtonChild& button) { button.Disable(true); },
        [](cButtonChild& button) { button.Hide(true); },
        [](cButtonChild& button) { button.SetLocked(true, true); },
    };
    for (const auto& interrupt : interruptions) {
        sShown<cButtonChild> button(80, 24);
        button.window.Press({10, 10});
        ASSERT_TRUE(button.window.captured);
        interrupt(button.widget);
        EXPECT_FALSE(button.window.captured || button->IsPressed());
        button.window.Release({10, 10});
        button.window.Key(kKeySpace);
        EXPECT_EQ(button.TakeActions(), "");
    }

    sShown<cButtonChild> button(80, 24);
    button.window.Press({10, 10});
    button.window.Key(kKeySpace);
    button.window.Release({200, 10});
    EXPECT_FALSE(button.window.captured);
}

TEST(Button, PlacesItsTextAndPicture)
{
    const struct {
        ePictureLayout layout;
        eTextAlign align;
        sPoint text, picture;
        sSize preferred;
    } cases[] = {
        {ePictureLayout::LeftOfText, eTextAlign::Left, {26, 13}, {5, 12}, {52, 22}},
        {ePictureLayout::AboveText, eTextAlign::Centre, {40, 21}, {42, 3}, {30, 37}},
        {ePictureLayout::AboveText, eTextAlign::Right, {74, 21}, {81, 3}, {30, 37}},
        {ePictureLayout::Corner, eTextAlign::Left, {5, 3}, {0, 0}, {30, 0}},
    };
    sShown<cButtonChild> button(100, 40);
    button->SetText("Stop");
    button->StatePictureSlot(kButtonNormal).Borrow(ThemeImage(kImagePause));
    for (const auto& c : cases) {
        button->SetPictureLayout(c.layout, true);
        button->SetTextAlign(c.align, true);
        const sPainting painting = button.window.Paint();
        ASSERT_TRUE(painting.FindText("Stop") && painting.FindPicture(ThemeImage(kImagePause)));
        EXPECT_EQ(painting.FindText("Stop")->box, (sRect{c.text.x, c.text.y, 20, 13}));
        EXPECT_EQ(painting.FindPicture(ThemeImage(kImagePause))->box, (sRect{c.picture.x, c.picture.y, 16, 16}));
        EXPECT_EQ((sSize{button->GetPreferredWidth(), button->GetPreferredHeight()}), c.preferred);
    }
}

TEST(Button, FallsBackThroughItsPicturesAndGreysASolidFace)
{
    cPicture normal, hover;
    sShown<cButtonChild> button(80, 24);
    button->StatePictureSlot(kButtonNormal).Borrow(&normal);
    EXPECT_EQ(button->GetPicture(kButtonPressed), &normal);
    button->StatePictureSlot(kButtonFocused).Borrow(&hover);
    EXPECT_EQ(button->GetPicture(kButtonPressed), &hover);
    EXPECT_EQ(button->GetPicture(kButtonDisabled), &normal);

    button->StatePictureSlot(kButtonNormal).Init();
    button->SetFrameStyle(eButtonFrame::SolidAtRest, true);
    button->SetFrameColour(0x00FF00, true);
    button->SetStateFillColours(kButtonDisabled, 0x010101, kNoColour);
    button->Disable(true);
    const sPainting painting = button.window.Paint();
    EXPECT_EQ(painting.At(1, 1), 0x40BF40u);
    EXPECT_EQ(painting.At(0, 5), 0x010101u);
    EXPECT_EQ(painting.At(79, 5), ThemeColour(kColourButtonDisabledFrame + 1));
}

TEST(CheckBox, ItsBoxFollowsEveryChange)
{
    sShown<cCheckBoxChild> box(80, 20);
    const auto shows = [&](int image) { return box.window.Paint().FindPicture(ThemeImage(image)) != nullptr; };
    EXPECT_TRUE(shows(kImageCheckOff));
    box.window.Click(box.widget);
    EXPECT_TRUE(shows(kImageCheckOnFocused));
    box.window.Key(kKeySpace);
    box.window.Key(kKeyEnter);
    EXPECT_TRUE(shows(kImageCheckOffFocused));
    EXPECT_EQ(box.TakeActions(), "0;0;");

    box.window.Click({300, 300});
    box->SetChecked(false, true);
    box->SetChecked(true, false);
    EXPECT_TRUE(shows(kImageCheckOn));
    box.form.Disable(true);
    EXPECT_TRUE(shows(kImageCheckOnDisabled));
    EXPECT_EQ(box.TakeActions(), "");
}

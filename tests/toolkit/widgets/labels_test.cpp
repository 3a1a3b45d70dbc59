/*
 * Shows labels, links, panels, pictures and selectable elements one at a time in a fake window and
 * checks where they draw and which actions they send. Painted results are looked up by text or
 * picture, and actions are compared as a string of codes that TakeActions empties, so each check
 * sees just what happened since the last one.
 */
#include "toolkit/widgets/link_element.h"
#include "toolkit/widgets/panel.h"
#include "toolkit/widgets/picture_element.h"
#include "toolkit/widgets/selectable.h"
#include "toolkit/widgets/widget_fixture.h"

TEST(Label, KeepsItsPictureBeforeItsText)
{
    const struct {
        eStaticStyle style;
        eTextAlign align;
        int width, textX, pictureX;
    } cases[] = {
        {eStaticStyle::Boxed, eTextAlign::Left, 100, 26, 3},
        {eStaticStyle::Boxed, eTextAlign::Right, 100, 77, 54},
        {eStaticStyle::Clipped, eTextAlign::Centre, 100, 52, 29},
        {eStaticStyle::Clipped, eTextAlign::Right, 100, 75, 56},
        {eStaticStyle::Clipped, eTextAlign::Right, 40, 24, 3},
        {eStaticStyle::MultiLine, eTextAlign::Left, 100, 26, 3},
    };
    for (const auto& c : cases) {
        sShown<cStaticElement> label(c.width, 21);
        label->SetStyle(c.style);
        label->SetPadding(2);
        label->SetPicture(ThemeImage(kImagePause), true);
        label->SetText("Stop", c.align, true);
        const sPainting painting = label.window.Paint();
        // Both lookups give a null pointer when nothing was painted, so they are checked before
        // they are followed.
        ASSERT_TRUE(painting.FindText("Stop") && painting.FindPicture(ThemeImage(kImagePause)));
        EXPECT_EQ(painting.FindText("Stop")->box.x, c.textX);
        EXPECT_EQ(painting.FindPicture(ThemeImage(kImagePause))->box, (sRect{c.pictureX, 3, 16, 16}));
    }
}

TEST(Label, MeasuresAndLightensItsCaption)
{
    sShown<cStaticElement> label(100, 20);
    label->SetNumber(-123456, false, ',');
    sSize size;
    EXPECT_TRUE(label->GetPreferredSize(size));
    EXPECT_EQ(size, (sSize{46, 15}));
    label->Disable(true);
    const sPainting painting = label.window.Paint();
    ASSERT_TRUE(painting.FindText("-123,456"));
    EXPECT_EQ(painting.FindText("-123,456")->colour, 0x828282u);

    cStaticElement withoutWindow;
    withoutWindow.SetText("Text", eTextAlign::Left, false);
    EXPECT_FALSE(withoutWindow.GetPreferredSize(size));
    // The size still held 46 x 15 from the first label, so this shows that a failed measurement
    // clears it.
    EXPECT_EQ(size, sSize{});
}

TEST(Link, FiresOnALeftRelease)
{
    sShown<cLinkElement> link(100, 20);
    link.window.Click({5, 5}, kRightButton);
    link.window.Press({5, 5});
    // Covers both the whole right click and the left press that has not been released yet.
    EXPECT_EQ(link.TakeActions(), "");
    link.window.Release({5, 5});
    EXPECT_EQ(link.TakeActions(), "0;");
}

TEST(Panel, AnchorsItsCaption)
{
    sShown<cPanelChild> panel(100, 33);
    panel->SetCaption("Stop", -1, true);
    panel->SetCaptionHAnchor(eCaptionAnchor::Far, true);
    panel->SetCaptionXOffset(5, true);
    const sPainting painting = panel.window.Paint();
    ASSERT_TRUE(painting.FindText("Stop"));
    // The far anchor counts the offset inwards from the right: 100 - 5 - 20 = 75. The height is
    // centred: (33 - 13) / 2 = 10.
    EXPECT_EQ(painting.FindText("Stop")->box, (sRect{75, 10, 20, 13}));
}

TEST(PictureElement, KeepsItsPictureUnlessAnotherWasToBeMade)
{
    cPictureElement element;
    ASSERT_TRUE(element.CreateBlank(4, 3));
    cPicture empty;
    EXPECT_FALSE(element.SetPicture(&empty));
    // Setting the element's own picture must not destroy it on the way; its pixels are read right
    // after.
    EXPECT_TRUE(element.SetPicture(element.GetPicture()));
    EXPECT_EQ(element.GetPicture()->Pixels().back(), 0u);
    // The length is passed because the data holds zero bytes: eight bytes and seven letters make
    // 15. Unlike the empty picture above, data that cannot be unpacked costs the element its old
    // picture.
    EXPECT_FALSE(element.SetPackedPicture("\4\0\0\0\3\0\0\0rubbish", 15));
    EXPECT_EQ(element.GetPicture(), nullptr);
}

TEST(PictureElement, TheLowestZoneTakesClicksAndShowsItsHint)
{
    sShown<cPictureElement> picture(100, 100);
    picture.describe = Payload(&cPictureElement::cActiveZoneAction::zone);
    picture->SetActiveZone(5, 0, 0, 20, 20);
    picture->SetActiveZone(2, 10, 10, 20, 20);
    picture->SetHintZone(1, 0, 0, 10, 10, "First", kHintBelow);
    for (const int at : {0, 15, 29, 35})
        picture.window.Click({at, at});
    // Point 0 lies in zone 5 alone, 15 in both zones, where the lower number 2 wins, 29 in zone 2
    // and 35 in neither. Hint zone 1 also covers point 0 but takes no click.
    EXPECT_EQ(picture.TakeActions(), "7:5;7:2;7:2;");

    picture.window.Move({9, 9});
    EXPECT_EQ(picture.window.cursor, kCursorHand);
    // The text is changed between two moves inside the same hint zone; the one popup that follows
    // must show the new text.
    EXPECT_TRUE(picture->SetZoneHint(1, "Second", kHintBelow));
    picture.window.Move({8, 9});
    ASSERT_EQ(picture.window.popups.size(), 1u);
    EXPECT_TRUE(picture.window.popups[0]->Paint().FindText("Second"));
    picture.window.Move({30, 30});
    EXPECT_EQ(picture.window.cursor, kCursorArrow);
    EXPECT_TRUE(picture.window.popups.empty());
}

TEST(Selectable, FollowsThePointerAndTheFocus)
{
    sShown<cSelectableElement> label(100, 20);
    const auto background = [&] { return label->GetColours().background; };
    label->SetPictures(ThemeImage(kImageFile), ThemeImage(kImageFolder), nullptr, true);
    label.window.Move({5, 5});
    EXPECT_EQ(background(), ThemeColour(kColourHover));
    label.window.DoubleClick({5, 5});
    label.window.Key(kKeySpace);
    // The first click selects (7), the double click activates (8), and Space activates once more
    // (8).
    EXPECT_EQ(label.TakeActions(), "7;8;8;");
    label->SetHoverColours(1, 2, 3);
    // While the label is focused the selection colour wins over the hover colours, although the
    // pointer is still on it.
    EXPECT_EQ(background(), ThemeColour(kColourSelection));
    EXPECT_EQ(label->GetPicture(), ThemeImage(kImageFolder));

    label.form.SetFocusTo(&label.form);
    // Without the focus the hover background shows, the second of the three colours set above.
    EXPECT_EQ(background(), 2u);
    label->Focus();
    EXPECT_EQ(label.TakeActions(), "");
    EXPECT_TRUE(label->IsSelected());

    label->SetSelectable(false);
    label.window.Key(kKeyEnter);
    // Switching selection off must also stop Enter from activating and bring back the plain
    // background and the first picture.
    EXPECT_EQ(label.TakeActions(), "");
    EXPECT_EQ(background(), ThemeColour(kColourBackground));
    EXPECT_EQ(label->GetPicture(), ThemeImage(kImageFile));
}

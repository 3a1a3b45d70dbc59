// The popup menu, and the two controls that open one.
#include "controls/combo_box.h"
#include "controls/standard/host_form.h"
#include "controls/tool_bar/tool_bar.h"
#include "support/fake_window.h"

#include <gtest/gtest.h>

namespace {

cTextItems Rows(int count)
{
    cTextItems items;
    for (int id = 0; id < count; ++id)
        items[id] = {.text = ("row " + std::to_string(id)).c_str(), .hint = {}, .height = 20};
    return items;
}

// Finds the text in a fresh painting, so only a row that is painted at that moment can be clicked.
// When the text is missing, ASSERT_TRUE leaves this helper alone and the calling test goes on.
void ClickText(cFakeWindow& window, const char* text)
{
    const sPainting painting = window.Paint();
    const auto* const found = painting.FindText(text);
    ASSERT_TRUE(found) << text;
    window.Click({found->box.x + 1, found->box.y + 1});
}

} // namespace

TEST(PopupMenu, StaysOnTheScreen)
{
    cChildElement form;
    cFakeWindow window(form, 100, 100);
    // The first popup has no room below y 900 and moves up by its asked height, to 700. The second
    // moves left until its right edge is at 1180 + 100 = 1280, and its height is cut. The third is
    // wider than the screen, so it starts at x 0, and it opens above y 600. The 2 on top of 200
    // and 600 show in the heights 202 and 602.
    const struct {
        sRect asked, shown;
    } cases[] = {
        {{10, 900, 100, 200}, {10, 700, 100, 202}},
        {{1250, 300, 100, 900}, {1180, 300, 100, 726}},
        {{10, 600, 2000, 900}, {0, 0, 2000, 602}},
    };
    for (const auto& c : cases) {
        // The handler plays the user while TrackPopup is still running, which is when the popup's
        // rectangle can be read.
        window.onModal = [&](cFakeWindow& menu) {
            EXPECT_EQ(menu.rect, c.shown);
            menu.Key(kKeyEscape);
        };
        EXPECT_EQ(TrackPopup(&form, Rows(3), c.asked), kPopupDismissed);
    }
    // An element without a window gets the same answer as a popup closed with Escape.
    cChildElement windowless;
    EXPECT_EQ(TrackPopup(&windowless, Rows(3), {}), kPopupDismissed);
}

TEST(PopupMenu, EndsByKeyOrPointer)
{
    cChildElement form;
    cFakeWindow window(form, 100, 100);
    const auto run = [&](std::function<void(cFakeWindow&)> user) {
        window.onModal = user;
        // Thirty rows of 20 need 600 in a place 100 high, so the list has to scroll. It opens with
        // row 20 in view and highlighted, which is why the first case can click it and one Down
        // gives 21.
        return TrackPopup(&form, Rows(30), {0, 0, 100, 100}, {.currentId = 20});
    };
    EXPECT_EQ(run([](cFakeWindow& menu) { ClickText(menu, "row 20"); }), 20);
    EXPECT_EQ(run([](cFakeWindow& menu) {
                  menu.Key(kKeyDown);
                  menu.Key(kKeyEnter);
              }),
              21);
    // Tab is not an arrow: it leaves the highlight on the current row.
    EXPECT_EQ(run([](cFakeWindow& menu) {
                  menu.Key(kKeyTab);
                  menu.Key(kKeyTab, true);
                  menu.Key(kKeyTab);
                  menu.Key(kKeyEnter);
              }),
              20);
    // A release outside the menu is ignored, and a press there dismisses it.
    EXPECT_EQ(run([](cFakeWindow& menu) {
                  menu.Release({-5, 5});
                  EXPECT_FALSE(menu.HasEnded());
                  menu.Press({-5, 5});
              }),
              kPopupDismissed);
    // After a press on the scroll bar, here on its upper arrow.
    EXPECT_EQ(run([](cFakeWindow& menu) {
                  menu.Click({92, 5});
                  menu.Paint();
                  // A press on a row does not choose it yet; the release does.
                  menu.Press({20, 50});
                  EXPECT_FALSE(menu.HasEnded());
                  menu.Release({20, 50});
              }) > 0,
              true);
}

TEST(ToolBar, MovesWhatDoesNotFitIntoTheMenu)
{
    cHostForm<cToolBarChild> form({0, 0, 200, 24});
    cToolBarChild& bar = form.control;
    cFakeWindow window(form, 300, 100);
    form.detail = [&](cChildAction& action) { return ":" + std::to_string(*bar.ClickedButton(&bar, &action)); };
    const std::string longText(30, 'x');
    bar.SetButton(0, "first", -1);
    bar.SetButton(1, longText.c_str(), -1);
    bar.SetButton(2, "third", -1);
    bar.SetButton(3, "last", -1);
    const auto shown = [&] {
        std::string ids;
        for (int id = 0; id < 4; ++id)
            ids += bar.GetButton(id)->IsVisible() ? std::to_string(id) : "-";
        return ids;
    };
    EXPECT_EQ(shown(), "0123");
    // Split drops only the long button 1 and keeps the two after it, while FirstFit below hides
    // everything from the first button that does not fit.
    bar.SetOverflowSplit(1);
    bar.SetOverflowMode(eOverflowMode::Split);
    EXPECT_EQ(shown(), "0-23");
    bar.EnableButton(3, false);
    bar.SetOverflowMode(eOverflowMode::FirstFit);
    EXPECT_EQ(shown(), "0---");

    window.onModal = [&](cFakeWindow& menu) {
        // Laying out the bar while its menu is open must leave the menu usable, as the click on
        // "third" then shows. The disabled button 3 is not offered in it.
        bar.Layout();
        EXPECT_FALSE(menu.Paint().FindText("last"));
        ClickText(menu, "third");
    };
    // With only button 0 left, the part that opens the menu begins right behind it. A choice from
    // the menu is reported like a click on the button itself: 7:2, then 7:0.
    window.Click({bar.GetButton(0)->GetWidth() + 3, 10});
    window.Click(*bar.GetButton(0));
    EXPECT_EQ(form.TakeNotes(), "7:2 7:0");

    bar.ShowButton(1, false);
    EXPECT_EQ(shown(), "0-23");
    // Too wide by the fixed width, but not by the measured ones that this mode goes by.
    bar.SetFixedButtonWidth(100);
    bar.SetOverflowMode(eOverflowMode::Split);
    EXPECT_EQ(shown(), "0-23");
    // Button 2 starts where button 0 ends, so the hidden button 1 takes no room.
    EXPECT_EQ(bar.GetButton(2)->GetX(), bar.GetButton(0)->GetWidth());
}

TEST(ComboBox, SelectsByKeysAndFromItsList)
{
    cHostForm<cComboBoxChild> form({0, 0, 120, 20});
    cComboBoxChild& combo = form.control;
    cFakeWindow window(form, 300, 100);
    combo.SetEditable(false);
    // Without items there is no list to open.
    EXPECT_FALSE(combo.DropDown());
    combo.SetItem(5, "five", 50, -1);
    combo.SetItem(2, "two", 20, -1);
    window.Key(kKeyTab);
    EXPECT_TRUE(combo.GetEdit().HasFocus());
    window.Key(kKeyDown);
    // An id that no item has is refused and reports nothing.
    EXPECT_FALSE(combo.Select(3, true));
    EXPECT_EQ(form.TakeNotes(), "");

    window.onModal = [](cFakeWindow& list) {
        EXPECT_EQ(list.rect.width, 120);
        ClickText(list, "two");
    };
    window.Click({10, 10});
    // The last argument is Alt, which opens the list as the click did. The handler picks "two"
    // both times; Down then reaches item 5, which follows item 2 although it was set first.
    window.Key(kKeyDown, false, false, true);
    window.Key(kKeyDown);
    window.Key(kKeyDown);
    EXPECT_STREQ(combo.GetCaption(), "five");
    window.Key(kKeyEscape);
    EXPECT_EQ(form.TakeNotes(), "7 7 7 8");

    combo.DeleteItem(5);
    window.Key(kKeyUp);
    // Once the current item is deleted, Up does not move on to the item that is left.
    EXPECT_EQ(combo.GetSelection(), cComboBoxChild::kNoSelection);
    EXPECT_EQ(form.TakeNotes(), "7");
}

/*
 * Feeds keys, typed letters and pointer clicks to a list view and checks the selection, the
 * actions reported and the painted pixels. The fixture's form logs each action as its code, then a
 * colon and the row, then "<" and the previous row where there is one. Reading the log empties it,
 * so each step in a table sees only its own actions. The steps of a table build on each other and
 * cannot be reordered.
 */
#include "controls/list_view/list_form.h"
#include "controls/list_view/type_ahead.h"
#include "toolkit/theme.h"

TEST_F(ListView, KeysMoveAndExtendTheSelection)
{
    window.Key(kKeyDown);
    window.Key(kKeyEnter);
    EXPECT_EQ(form.TakeLog(), "") << "an empty list";

    Fill({"a", "b", "c", "d", "e"});
    list.SetMultiSelect(true);
    // Ctrl+Up adds row 2 to row 3, while Ctrl+Home leaves row 0 alone. Up on the first row changes
    // nothing and so logs nothing. After Escape there is no current row, and Page Down goes to the
    // last of the five.
    const struct {
        int key;
        bool shift, ctrl;
        const char *selected, *log;
    } steps[] = {
        {kKeyDown, false, false, "0", "8:0<-1 "},  {kKeyUp, false, false, "0", ""},
        {kKeyDown, true, false, "01", "8:1<0 "},   {kKeyEnd, true, false, "01234", "8:4<1 "},
        {kKeyUp, false, false, "3", "8:3<4 "},     {kKeyUp, false, true, "23", "8:2<3 "},
        {kKeyEnter, false, false, "23", "7:2 "},   {'A', false, true, "01234", "8:0<2 "},
        {kKeyEscape, false, false, "", "8:-1<0 "}, {kKeyPageDown, false, false, "4", "8:4<-1 "},
        {kKeyHome, false, true, "0", "8:0<4 "},    {kKeyF5, false, false, "0", "9 "},
        {kKeyBackspace, false, false, "0", "10 "}, {kKeyDelete, false, false, "0", "13 "},
        {kKeySpace, false, false, "0", ""},
    };
    for (const auto& step : steps) {
        window.Key(step.key, step.shift, step.ctrl);
        EXPECT_EQ(Selected(), step.selected) << "step " << &step - steps;
        EXPECT_EQ(form.TakeLog(), step.log) << "step " << &step - steps;
    }
}

TEST_F(ListView, APageIsTheRowsThatFitAndTheViewFollows)
{
    Fill(std::vector<std::string>(100, "row"));
    window.Key(kKeyHome);
    window.Key(kKeyPageDown);
    window.Key(kKeyPageDown);
    // The header takes 18 of the 200 units, and 182 / 17 is 10.7, so a page counts 11 rows: 0, 11,
    // 22.
    EXPECT_EQ(list.GetSelectedRow(), 22) << "182 units take the eleventh row of 17";
    // Unscrolled, row 22 would start at 18 + 22 * 17 = 392, far below the window, so the colour
    // shows that the view has moved.
    EXPECT_EQ(window.Paint().At(90, On(22).y), ThemeColour(kColourSelection));
    window.Click(On(20));
    EXPECT_EQ(list.GetSelectedRow(), 20);
}

TEST_F(ListView, ClicksSelectAndActivate)
{
    Fill({"a", "b", "c", "d"});
    list.SetMultiSelect(true);
    // The two steps that only take rows out of the selection log -1<-1. A right click keeps a
    // selection that contains its row and otherwise selects that row alone.
    const struct {
        int row, button;
        bool ctrl, shift;
        const char *selected, *log;
    } steps[] = {
        {0, kLeftButton, false, false, "0", "8:0<-1 "},  {2, kLeftButton, false, true, "012", "8:2<0 "},
        {1, kRightButton, false, false, "012", ""},      {1, kLeftButton, true, false, "02", "8:-1<-1 "},
        {0, kLeftButton, false, false, "0", "8:-1<-1 "}, {3, kRightButton, false, false, "3", "8:3<0 "},
    };
    for (const auto& step : steps) {
        // Click takes Ctrl before Shift, the reverse of Key.
        window.Click(On(step.row), step.button, step.ctrl, step.shift);
        EXPECT_EQ(Selected(), step.selected) << "step " << &step - steps;
        EXPECT_EQ(form.TakeLog(), step.log) << "step " << &step - steps;
    }
    // Four rows end at 18 + 4 * 17 = 86, so both clicks hit empty space. The first clears the
    // selection, and the second finds nothing to clear and logs nothing.
    window.Click({50, 150});
    window.Click({60, 150});
    window.DoubleClick(On(1));
    EXPECT_EQ(form.TakeLog(), "8:-1<3 8:1<-1 7:1 ");
}

TEST_F(ListView, CheckBoxAndSelectionShowWithTheFirstColumnHidden)
{
    Fill({"a", "b"});
    list.SetCheckBoxes(true);
    list.SetColumnHidden(1, true);
    // At x = 7 the click hits the check box, which ticks the row without selecting it.
    window.Click(On(1, 7));
    EXPECT_EQ(form.TakeLog(), "11:1 ");
    EXPECT_EQ(Selected(), "");

    window.Click(On(1));
    const sPainting painting = window.Paint();
    EXPECT_TRUE(painting.FindPicture(ThemeImage(kImageCheckOn)));
    EXPECT_EQ(painting.At(30, On(1).y), ThemeColour(kColourSelection));
    // Space toggles the selected row, so the tick set by the pointer goes away again.
    window.Key(kKeySpace);
    EXPECT_FALSE(list.IsAnyRowChecked());
}

TEST_F(ListView, TypingFindsRowsByTheirStart)
{
    Fill({"Ґава", "beta", "ґанок"});
    window.Type("ґ");
    EXPECT_EQ(list.GetSelectedRow(), 0) << "the first row counts when none is current";
    // The capital letter continues the prefix regardless of case, and the current row stays as
    // long as it still matches. With the third letter only the last row fits.
    window.Type("А");
    EXPECT_EQ(list.GetSelectedRow(), 0);
    window.Type("н");
    EXPECT_EQ(list.GetSelectedRow(), 2);
}

TEST(TypeAhead, StartsOverAfterAPauseAndKeepsTenCharacters)
{
    cTypeAhead typed;
    EXPECT_TRUE(typed.Add('x', 0));
    // Add returns true when it starts a new prefix. A gap of 401 does so, and the gap of exactly
    // 400 that follows does not.
    EXPECT_TRUE(typed.Add('a', 401));
    for (const char character : std::string_view("bcdefghijZ"))
        EXPECT_FALSE(typed.Add(character, 801));
    // The prefix holds "abcdefghij", as Z came eleventh and was dropped. A text shorter than the
    // prefix cannot match.
    EXPECT_TRUE(typed.Matches("ABCDEFGHIJKLM"));
    EXPECT_FALSE(typed.Matches("abcdefghi"));
}

TEST_F(ListView, PaintsTheSelectionAsAFramedCellOrAsAWholeRow)
{
    list.SetCaption("Nothing here", -1, true);
    EXPECT_TRUE(window.Paint().FindText("Nothing here"));
    Fill({"a", "b", "c"});
    list.SetMultiSelect(true);
    list.SetRowSelected(0, true);
    list.SetRowSelected(1, true);
    list.SetCellBar(2, 2, 50);
    const sColour fill = ThemeColour(kColourBackground), selection = ThemeColour(kColourSelection),
                  line = ThemeColour(kColourSelectionFrame);

    sPainting painting = window.Paint();
    EXPECT_FALSE(painting.FindText("Nothing here"));
    // Every pixel must be covered, including those below the last row and right of the columns.
    EXPECT_EQ(std::ranges::count(painting.pixels, sPainting::kUnpainted), 0);
    EXPECT_EQ(painting.At(50, 19), line);
    EXPECT_EQ(painting.At(50, 19 + kRowHeight - 1), line);
    EXPECT_EQ(painting.At(50, 19 + kRowHeight), selection) << "one line between selected rows";
    // Without full row selection the frame closes at the first column's edge, and the second
    // column keeps the plain background.
    EXPECT_EQ(painting.At(100, On(0).y), line);
    EXPECT_EQ(painting.At(120, On(0).y), fill);
    // The bar has 49 of the 100 units from x = 104, against the right edge.
    EXPECT_EQ(painting.At(154, On(2).y), fill);
    EXPECT_EQ(painting.At(155, On(2).y), 0xC0C0C0u);

    list.SetFullRowSelect(true, true);
    painting = window.Paint();
    // Inside the frame, which the focus makes two lines thick.
    for (const int x : {2, 102, 120, 297})
        EXPECT_EQ(painting.At(x, 19), selection) << x;
    form.KillFocus(false, false);
    EXPECT_EQ(window.Paint().At(250, 19), ThemeColour(kColourInactiveSelection));
}

/*
 * Checks how splitters share their length among panes and how the header lays out columns, resizes
 * them and reports clicks. Panes and columns are placed by number, not in the order they were
 * added, and a divider of 3 pixels follows a column or parts two panes.
 */
#include "toolkit/widgets/header.h"
#include "toolkit/widgets/widget_fixture.h"

TEST(Splitter, SharesItsWidthAndStopsADragAtTheMinimum)
{
    cProbe left, right;
    sShown<cSplitterChild> splitter(400, 50);
    splitter->AddPane(1, &right, 300);
    splitter->AddPane(0, &left, 100);
    // The divider takes 3 of 400. The remaining 397 are shared 1 to 3, and 99.25 and 297.75 are
    // cut to 99 and 297.
    EXPECT_EQ(left.GetRect(), (sRect{0, 0, 99, 50}));
    EXPECT_EQ(right.GetRect(), (sRect{102, 0, 297, 50}));
    const sPainting painting = splitter.window.Paint();
    EXPECT_EQ(painting.At(100, 49), ThemeColour(kColourDividerMiddle));
    EXPECT_EQ(painting.At(101, 49), ThemeColour(kColourDividerOuter));
    EXPECT_EQ(splitter.TakeActions(), "8;8;");

    right.SetMinSize(80, 0);
    splitter.Drag({100, 10}, {600, 10});
    EXPECT_EQ(right.GetWidth(), 80);
    EXPECT_EQ(splitter.TakeActions(), "8;");

    splitter.Drag({399, 10}, {350, 10});
    splitter->SetLocked(true);
    splitter.Drag({left.GetWidth() + 1, 10}, {50, 10});
    // Covers two drags: one from the outer edge, where there is no divider, and one of the divider
    // while it is locked.
    EXPECT_EQ(splitter.TakeActions(), "");
}

TEST(Splitter, LaysOutPanesAddedWithoutAHeightAndForgetsThoseThatGo)
{
    cProbe top, replacement;
    auto bottom = std::make_unique<cProbe>();
    sShown<cVSplitterChild> splitter(50, 0);
    splitter->AddPane(1, &top, 375);
    splitter->AddPane(2, bottom.get(), 125);
    splitter->SetRect(0, 0, 50, 203);
    // Panes added at height 0 keep their proportions: 203 - 3 = 200 is shared 3 to 1 as 150 and
    // 50.
    EXPECT_EQ(bottom->GetRect(), (sRect{0, 153, 50, 50}));

    splitter.window.Press({10, 151});
    // The pane dies while its divider is being dragged, so the splitter must drop it before the
    // next move.
    bottom.reset();
    splitter.window.Move({10, 100});
    splitter.window.Release({10, 100});
    // The number 1 is already taken, so the new pane pushes out the old one and, being alone,
    // fills the height.
    splitter->AddPane(1, &replacement, 10);
    EXPECT_FALSE(splitter->IsChild(&top));
    EXPECT_NEAR(replacement.GetHeight(), 203, 1);
}

TEST(Header, FillsTheViewAndGrowsWithItsColumns)
{
    sShown<cHeaderChild> header(500, 1);
    header.describe = Payload(&cHeaderChild::cResizeRequestAction::length);
    header->SetViewWidth(500);
    header->SetColumn(5, "Size", 100, eTextAlign::Right);
    header->SetColumn(1, "Name", 100, eTextAlign::Left);
    EXPECT_FALSE(header->SetColumn(-1, "None", 100, eTextAlign::Left));
    EXPECT_EQ(header.TakeActions(), "8;8;");
    EXPECT_EQ(header->GetRect(), (sRect{0, 0, 500, 18}));
    // The unused rest is drawn as a disabled button: two columns and their dividers take 206, and
    // the face starts one pixel further in.
    EXPECT_EQ(header.window.Paint().FindPicture(ThemeImage(kImageButtonFace + kButtonDisabled))->box,
              (sRect{207, 1, 292, 16}));

    // A null caption keeps the old one, as the search for "Name" below shows.
    header->SetColumn(1, nullptr, 300, eTextAlign::Left);
    header.Drag({404, 5}, {603, 5});
    EXPECT_EQ(header->GetColumnWidth(5), 300);
    // Two columns of 300 with a divider each need 606, more than the view of 500, so the header
    // asks for more room. With one column hidden, 303 is less than the view and the request falls
    // back to 500.
    EXPECT_EQ(header.TakeActions(), "7:606;8;");
    EXPECT_TRUE(header.window.Paint().FindText("Name"));
    EXPECT_TRUE(header->SetColumnHidden(1, true));
    EXPECT_EQ(header.TakeActions(), "7:500;");
}

TEST(Header, ReportsTheClickedColumn)
{
    sShown<cHeaderChild> header(500, 1);
    header.describe = Payload(&cHeaderChild::cColumnClickAction::column);
    header->SetViewWidth(500);
    for (const int id : {5, 1, 3})
        header->SetColumn(id, "Column", 100, eTextAlign::Left);
    // Drops the actions that setting the columns caused.
    header.TakeActions();
    const auto clickAll = [&] {
        for (const int x : {50, 150, 250, 400})
            header.window.Click({x, 5});
        return header.TakeActions();
    };
    EXPECT_EQ(clickAll(), "9:1;9:3;9:5;");
    EXPECT_TRUE(header->RemoveColumn(3));
    EXPECT_FALSE(header->RemoveColumn(3));
    header->Relayout();
    // Column 5 has moved into the place of 3, so the clicks at 250 and 400 both miss.
    EXPECT_EQ(clickAll(), "9:1;9:5;");
}

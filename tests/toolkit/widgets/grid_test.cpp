/*
 * Checks that a grid paints, hits and selects the same cells, with the pointer and with the keys.
 * The test grid paints a cell in its index as a colour, so a painted pixel can be compared
 * directly with what HitTest says of that point. Ten cells in a 100 x 100 view make four columns,
 * on which the expected moves rest.
 */
#include "toolkit/widgets/simple_grid.h"
#include "toolkit/widgets/widget_fixture.h"

namespace {

// Paints each cell in the colour of its index.
struct cGrid : cSimpleGridChild {
    // The rectangle is far larger than a 10 x 10 cell, so the pixel comparison below holds only if
    // the grid clips the canvas to the cell.
    void PaintCell(cCanvas& canvas, int cell, bool) override { canvas.FillRect({0, 0, 99, 99}, cell, cell); }
    int GetCellWidth() const override { return cellSize.width; }
    int GetCellHeight() const override { return cellSize.height; }
    int GetCellCount() const override { return count; }
    int GetSpacing() const override { return 20; }
    int GetMaxColumnGap(int, int, int) const override { return 16; }
    bool NavigateHook(int, int) const override { return wraps; }

    sSize cellSize{10, 10};
    int count = 10;
    bool wraps = false;
};

} // namespace

TEST(Grid, HitsTheCellsWhereItPaintsThem)
{
    sShown<cGrid> grid(100, 100);
    sRect rect;
    ASSERT_TRUE(grid->QueryCellRect(7, rect));
    EXPECT_EQ(rect, (sRect{86, 40, 10, 10}));

    grid->count = 40;
    grid->Relayout(true);
    grid->SetSelectedCell(39, true);
    // Pumped before painting, so that the picture and the hits are taken at the same scroll
    // offset.
    grid.window.Pump();
    const sPainting painting = grid.window.Paint();
    const sRect client = grid->GetClientRect();
    for (int y = 0; y < client.height; ++y)
        for (int x = 0; x < client.width; ++x) {
            const int cell = grid->HitTest(x, y);
            ASSERT_EQ(painting.At(x, y), cell == cGrid::kNoCell ? kWhite : sColour(cell)) << x << ", " << y;
        }
    // Point 8 is near the left edge, so cell 39 starts a row: 39 divides by three but not by four,
    // as the longer grid has lost a column.
    EXPECT_EQ(grid->HitTest(8, 99), 39);
}

TEST(Grid, MovesItsSelectionWithTheKeys)
{
    const struct {
        int from, key;
        bool wraps;
        const char* actions;
    } cases[] = {
        {-1, kKeyDown, false, "7:0;"}, {-1, kKeyEnter, false, ""},   {-1, kKeyHome, false, ""},
        {-1, kKeyEnd, false, "7:9;"},  {3, kKeyRight, false, ""},    {3, kKeyRight, true, "7:4;"},
        {4, kKeyLeft, false, ""},      {4, kKeyLeft, true, "7:3;"},  {0, kKeyLeft, true, ""},
        {9, kKeyRight, true, ""},      {5, kKeyDown, false, "7:9;"}, {6, kKeyDown, false, ""},
        {3, kKeyUp, false, ""},        {6, kKeyUp, false, "7:2;"},   {6, kKeySpace, false, "8:6;"},
    };
    for (const auto& c : cases) {
        sShown<cGrid> grid(100, 100);
        grid.describe = Payload(&cGrid::cCellAction::cell);
        grid->wraps = c.wraps;
        // This selection is not reported: the cases that expect "" would fail otherwise.
        grid->SetSelectedCell(c.from, false);
        grid.form.SetFocusTo(&grid.widget);
        grid.window.Key(c.key);
        EXPECT_EQ(grid.TakeActions(), c.actions) << c.from << " key " << c.key;
    }
}

TEST(Grid, SelectsAndActivatesWithThePointer)
{
    sShown<cGrid> grid(100, 100);
    grid.describe = Payload(&cGrid::cCellAction::cell);
    grid.window.DoubleClick({90, 45});
    grid.window.DoubleClick({80, 45});
    // Cell 7 spans x 86 to 95, so the first double click selects and activates it. The second
    // lands in the gap before it, which clears the selection and activates nothing.
    EXPECT_EQ(grid.TakeActions(), "7:7;8:7;7:-1;");
}

TEST(Grid, ShowsOnlyItsBackgroundWithoutColumns)
{
    // One width is a pixel more than the view, the others are zero or negative. A size of -20 also
    // adds up to 0 with the spacing of 20, which must not end up as a divisor.
    for (const sSize cellSize : {sSize{101, 10}, {0, 10}, {-20, 10}, {10, -20}}) {
        sShown<cGrid> grid(100, 100);
        grid->SetSelectedCell(1, false);
        grid->cellSize = cellSize;
        grid->Relayout(true);
        EXPECT_EQ(grid->GetSelectedCell(), cGrid::kNoCell);
        EXPECT_EQ(grid->HitTest(10, 12), cGrid::kNoCell);
        EXPECT_EQ(grid.window.Paint().At(10, 12), kWhite);
    }
}

/*
 * Draws a gallery page of scroll bars, month grids, a header and splitters, stacked downwards from
 * fixed heights. OnCreate runs one helper for each group, and each helper writes a caption at the
 * left and sets its widgets beside it. Both directions of scroll bar share one template, which an
 * axis object turns into a row or a column.
 */
#include "gallery/gallery.h"
#include "toolkit/theme.h"
#include "toolkit/widgets/header.h"
#include "toolkit/widgets/simple_grid.h"
#include "xwin/canvas.h"

namespace {

class cMonthGrid : public cSimpleGridChild
{
public:
    const char* GetStringSection() const override { return "wisp::cld"; }
    int GetCellWidth() const override { return 84; }
    int GetCellHeight() const override { return 40; }
    int GetCellCount() const override { return 12; }
    int GetSpacing() const override { return 8; }
    int GetMaxColumnGap(int, int, int) const override { return 8; }

    void PaintCell(cCanvas& canvas, int cell, bool selected) override
    {
        // The month names are consecutive texts, so cell 0 shows text 10 and cell 11 shows text
        // 21. GetCellCount must stay at 12 for this to hold.
        constexpr int kJanuary = 10;
        const sColour fill = ThemeColour(selected ? kColourSelection : kColourHover);
        canvas.FillRect({0, 0, GetCellWidth(), GetCellHeight()}, fill, fill);
        canvas.SetTextColours(ThemeColour(selected ? kColourSelectedText : kColourText), fill);
        canvas.DrawTextInRect(0, 0, GetCellWidth(), GetCellHeight(), eTextAlign::Centre, false, 0, 0,
                              GetString(kJanuary + cell));
    }
};

class cScrollingPage : public cGalleryPage
{
public:
    void OnCreate() override
    {
        AddScrollBars();
        AddGrids(200);
        AddHeader(350);
        AddSplitters(390);
    }

private:
    template <typename Bar>
    void AddBarStates(sAxis axis, int start, int acrossStart)
    {
        constexpr int kLength = 170;
        // Nothing, the thumb, the track and the buttons.
        const int pointed[] = {0, 50, 130, 145, 165};
        // Ten passes step by 18, a bar of 14 and a gap of 4. The last horizontal bar therefore
        // ends at 176, above the grids at 200.
        int across = acrossStart;
        for (const int along : pointed)
            for (const bool pressed : {false, true}) {
                // Beside the bar at rest stand the two short forms.
                if (along == 0 && pressed) {
                    Add<Bar>(axis.Rect(start, 48, across, 14));
                    Add<Bar>(axis.Rect(start + 60, 20, across, 14));
                } else {
                    auto& bar = Add<Bar>(axis.Rect(start, kLength, across, 14));
                    bar.SetPosition(30);
                    // A rectangle without size serves as a point: `along` on the bar's own axis
                    // and 5 across it, inside the thickness of 14. The axis swaps the two for
                    // vertical bars.
                    const sRect at = axis.Rect(along, 0, 5, 0);
                    (pressed ? ShowPressed : ShowHovered)(bar, {at.x, at.y});
                }
                across += 18;
            }
    }

    void AddScrollBars()
    {
        Note(8, 0, "Scroll bars");
        AddBarStates<cHScroll>(kHorizontalAxis, 110, 0);
        AddBarStates<cVScroll>(kVerticalAxis, 0, 320);
    }

    void AddGrids(int y)
    {
        Note(8, y, "Grids");
        // A width of 382 has room for four cells of 84 with gaps of 8 (360), while 110 and 90 have
        // room for one. Twelve cells in four columns need 3 * 40 + 2 * 8 = 136, slightly more than
        // the height of 130.
        Add<cMonthGrid>({110, y, 382, 130});
        Add<cMonthGrid>({502, y, 110, 130}).SetSelectedCell(4, false);
        Add<cMonthGrid>({622, y, 90, 130}).SetSelectedCell(0, false);
    }

    void AddHeader(int y)
    {
        Note(8, y, "Header");
        auto& header = Add<cHeaderChild>({110, y, 602, 0});
        header.SetViewWidth(602);
        header.SetColumn(0, Text("wisp::filechoose", 7), 200, eTextAlign::Left);
        header.SetColumn(1, Text("wisp::filechoose", 8), 120, eTextAlign::Centre);
        header.SetColumn(2, Text("wisp::filechoose", 10), 100, eTextAlign::Right);
    }

    void AddSplitters(int y)
    {
        Note(8, y, "Splitters");
        auto& across = Add<cSplitterChild>({110, y, 602, 90});
        // This splitter gets no place of its own here, because it becomes the right pane of the
        // outer one. Its two panes, 30 and 60, add up to the outer height of 90.
        auto& down = Own<cVSplitterChild>();
        AddPane(across, 0, 200);
        across.AddPane(1, &down, 400);
        AddPane(down, 0, 30);
        AddPane(down, 1, 60);
    }

    void AddPane(cSplitterBase& splitter, int id, int size)
    {
        auto& pane = Own<cPanelChild>();
        splitter.AddPane(id, &pane, size);
        pane.SetColour(ThemeColour(kColourBackground));
    }
};

const cGalleryEntry<cScrollingPage> gEntry("scrolling");

} // namespace

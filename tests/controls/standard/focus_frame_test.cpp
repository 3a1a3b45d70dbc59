// Every view of rows or cells shows that it has the focus, also while none of them is chosen.
#include "controls/list_view/list_view.h"
#include "controls/standard/host_form.h"
#include "controls/tree_view/tree_view.h"
#include "support/fake_window.h"
#include "toolkit/theme.h"
#include "toolkit/widgets/simple_grid.h"

#include <gtest/gtest.h>

namespace {

struct cEmptyGrid : cSimpleGridChild {
    void PaintCell(cCanvas& canvas, int, bool) override { canvas.FillRect({0, 0, 99, 99}, kWhite, kWhite); }
    int GetCellWidth() const override { return 20; }
    int GetCellHeight() const override { return 20; }
    int GetCellCount() const override { return 3; }
    int GetSpacing() const override { return 2; }
    int GetMaxColumnGap(int, int, int) const override { return 2; }
};

// The two columns of pixels at the view's left edge, halfway down, unfocused and focused.
template <typename View>
std::array<sColour, 4> EdgeColours()
{
    cHostForm<View> form({10, 10, 200, 100});
    cFakeWindow window(form, 300, 200);
    const auto edge = [&] {
        const sPainting painting = window.Paint();
        return std::pair(painting.At(10, 60), painting.At(11, 60));
    };
    const auto [outer, inner] = edge();
    form.SetFocusTo(&form.control);
    window.Pump();
    const auto [focusedOuter, focusedInner] = edge();
    return {outer, inner, focusedOuter, focusedInner};
}

} // namespace

TEST(FocusFrame, ShowsWhetherOrNotARowIsChosen)
{
    const sColour focus = ThemeColour(kColourEditFocusedFrame);
    const sColour frame = ThemeColour(kColourControlFrame);
    const sColour fill = ThemeColour(kColourBackground);
    EXPECT_EQ(EdgeColours<cListViewChild>(), (std::array{frame, fill, focus, focus}));
    EXPECT_EQ(EdgeColours<cTreeViewChild>(), (std::array{frame, fill, focus, focus}));
    EXPECT_EQ(EdgeColours<cEmptyGrid>(), (std::array{fill, fill, focus, focus}));
}

#include "toolkit/hint.h"
#include "toolkit/probe.h"
#include "toolkit/theme.h"

namespace {

using cAreas = std::vector<sRectEdges>;

constexpr sColour kForm = 1, kPanel = 2, kFirst = 3, kSecond = 4, kInner = 5;

// The members' order is their address order.
struct cPainting : testing::Test {
    cProbe form, panel, first, second, inner;
    cFakeWindow window{form, 100, 100};

    cPainting()
    {
        form.SetBackgroundColour(kForm);
        panel.border = 2;
        Attach(form, panel, {10, 10, 80, 80}, kPanel);
    }

    void Attach(cProbe& parent, cProbe& child, sRect at, sColour colour, eFixedAxes fixed = kFixedNone)
    {
        parent.AttachChild(&child, at.x, at.y, at.width, at.height, fixed);
        child.SetBackgroundColour(colour);
    }

    cAreas Invalidated(cProbe& element, sRect area)
    {
        window.invalidated.clear();
        element.Invalidate(area);
        return window.invalidated;
    }
};

TEST_F(cPainting, TheFirstOfOverlappingChildrenWins)
{
    Attach(panel, second, {10, 10, 40, 40}, kSecond);
    Attach(second, inner, {0, 0, 20, 20}, kInner);
    Attach(panel, first, {0, 0, 20, 20}, kFirst);
    for (const bool buffered : {false, true}) {
        second.SetDoubleBuffered(buffered);
        const sPainting painting = window.Paint();
        EXPECT_EQ(painting.At(25, 25), kFirst);
        EXPECT_EQ(painting.At(35, 35), kInner);
        EXPECT_EQ(painting.At(59, 59), kSecond);
        EXPECT_EQ(painting.At(60, 60), kPanel);
        EXPECT_EQ(painting.At(11, 11), kPanel) << "the border keeps children out";
        EXPECT_EQ(painting.At(9, 9), kForm);
    }
    window.Click({25, 25});
    EXPECT_TRUE(first.HasFocus());
}

TEST_F(cPainting, TransparentAndHiddenChildrenShowTheParent)
{
    Attach(panel, first, {10, 10, 20, 20}, kFirst);
    Attach(first, inner, {5, 5, 5, 5}, kInner);
    Attach(panel, second, {40, 40, 20, 20}, kSecond);
    first.SetTransparent(true);
    inner.SetTransparent(true);
    second.Hide(true);
    const sPainting painting = window.Paint();
    for (const int at : {21, 26, 55})
        EXPECT_EQ(painting.At(at, at), kPanel) << at;
}

TEST_F(cPainting, ScrollingMovesAllButFixedChildren)
{
    Attach(panel, first, {70, 0, 10, 80}, kFirst, kFixedBoth);
    Attach(panel, second, {5, 20, 20, 50}, kSecond);
    panel.origin = {0, -40};

    const sPainting painting = window.Paint();
    EXPECT_EQ(painting.At(89, 10), kFirst);
    EXPECT_EQ(painting.At(20, 39), kSecond);
    EXPECT_EQ(painting.At(20, 40), kPanel);
    EXPECT_EQ(first.GetScreenOrigin(), (sPoint{window.rect.x + 80, window.rect.y + 10}));
    EXPECT_EQ(second.GetScreenOrigin(), (sPoint{window.rect.x + 15, window.rect.y - 10}));

    EXPECT_EQ(Invalidated(first, {0, 0, 5, 5}), (cAreas{{80, 10, 85, 15}}));
    EXPECT_EQ(Invalidated(second, {0, 10, 500, 500}), (cAreas{{15, 10, 35, 40}}));
    EXPECT_EQ(Invalidated(second, {0, 0, 5, 20}), cAreas{});
    panel.Hide(false);
    EXPECT_EQ(Invalidated(first, {0, 0, 5, 5}), cAreas{});
}

TEST_F(cPainting, ATooltipFollowsThePointerAndItsText)
{
    const sPoint corner = panel.GetScreenOrigin();
    panel.SetHint("a\nbb");
    window.Move({50, 50});
    ASSERT_EQ(window.popups.size(), 1u);
    EXPECT_EQ(window.popups[0]->rect, (sRect{corner.x + 2, corner.y + 82, 18, 30}));
    const sPainting painting = window.popups[0]->Paint();
    EXPECT_EQ(painting.At(0, 0), ThemeColour(kColourHintFrame));
    EXPECT_EQ(painting.At(1, 1), ThemeColour(kColourHint));
    ASSERT_TRUE(painting.FindText("bb"));
    EXPECT_EQ(painting.FindText("bb")->box, (sRect{4, 15, 10, 13}));

    panel.SetHint("c", kHintAbove);
    window.Pump();
    EXPECT_TRUE(window.popups.empty());
    window.Move({51, 50});
    ASSERT_EQ(window.popups.size(), 1u);
    EXPECT_EQ(window.popups[0]->rect, (sRect{corner.x + 2, corner.y - 19, 13, 17}));
    window.Move({1, 1});
    EXPECT_TRUE(window.popups.empty());
}

TEST_F(cPainting, AHintSurvivesItsWindows)
{
    cHintMaster hint;
    const sPoint at{7, 9};
    EXPECT_FALSE(hint.Show(&panel, "\n\n", &at, kFirst, kSecond, kHintBelow));
    EXPECT_TRUE(hint.Show(&panel, "one", &at, kFirst, kSecond, kHintBelow));
    EXPECT_TRUE(hint.Show(&panel, "two", &at, kFirst, kSecond, kHintBelow));
    ASSERT_EQ(window.popups.size(), 1u);
    EXPECT_EQ(hint.GetScreenOrigin(), at);
    EXPECT_EQ(window.popups[0]->Paint().At(1, 1), kFirst);
    hint.Close();
    EXPECT_TRUE(window.popups.empty());
    EXPECT_EQ(hint.GetWindow(), nullptr);
}

} // namespace

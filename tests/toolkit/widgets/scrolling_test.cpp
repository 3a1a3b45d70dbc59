/*
 * Checks scroll bars alone, by pointer and keys, and then the scrollable view that shows and hides
 * two of them. Bars report a new position as an action, while the view's own scrolling reports
 * none. The view's offset follows a request only after the window has pumped its messages, so the
 * tests pump before they read it.
 */
#include "toolkit/widgets/scrollable.h"
#include "toolkit/widgets/widget_fixture.h"

namespace {

// Opens up the two bars so that the tests can read their places.
struct cView : cScrollableElement {
    using cScrollableElement::m_hScroll;
    using cScrollableElement::m_vScroll;

    void SetContent(sSize size)
    {
        SetContentWidth(size.width);
        SetContentHeight(size.height);
    }
};

} // namespace

// At a length of 135 the track runs from 4 to 104, and at position 50 the thumb from 29 to 79.
TEST(ScrollBar, StepsWhereItWasPressedAndReleased)
{
    const struct {
        int length;
        sPoint press, release;
        const char* actions;
    } cases[] = {
        {135, {3, 5}, {3, 5}, ""},          {135, {4, 5}, {28, 5}, "7:40;"},    {135, {79, 5}, {103, 5}, "7:60;"},
        {135, {104, 5}, {118, 5}, "7:49;"}, {135, {119, 5}, {119, 5}, ""},      {135, {120, 5}, {134, 14}, "7:51;"},
        {135, {110, 5}, {125, 5}, ""},      {135, {110, 5}, {110, 15}, ""},     {135, {29, 5}, {34, 99}, "7:60;"},
        {135, {78, 5}, {-500, 5}, "7:0;"},  {135, {78, 5}, {600, 5}, "7:100;"}, {48, {23, 5}, {0, 5}, "7:49;"},
        {48, {24, 5}, {47, 5}, "7:51;"},
    };
    for (const auto& c : cases) {
        sShown<cHScroll> bar(c.length, 1);
        bar.describe = Payload(&cScrollBar::cScrollAction::position);
        bar->SetPosition(50, false);
        bar.Drag(c.press, c.release);
        EXPECT_EQ(bar.TakeActions(), c.actions) << c.press.x << " to " << c.release.x;
        // The capture must end with the release, also where the release was off the part that was
        // pressed.
        EXPECT_FALSE(bar.window.captured);
    }
}

TEST(ScrollBar, SurvivesTheExtremesOfItsRange)
{
    sShown<cVScroll> bar(1, 135);
    const auto thumbMiddle = [&] {
        const int image = kImageScrollThumbMiddle + kImageScrollVerticalOffset;
        return bar.window.Paint().FindPicture(ThemeImage(image))->box;
    };
    bar->SetMaximum(UINT64_MAX);
    bar->SetPosition(UINT64_MAX - 1);
    // A page added to this position would overflow 64 bits and wrap to a small number; it has to
    // stop at the maximum.
    bar->PageDown();
    EXPECT_EQ(bar->GetPosition(), UINT64_MAX);
    // The thumb keeps a least length: its middle of 8 and ends of 2 each make 12, and it closes
    // with the track at 104.
    EXPECT_EQ(thumbMiddle(), (sRect{0, 94, 14, 8}));
    bar->SetMaximum(0);
    // Lowering the maximum pulls the position down with it.
    EXPECT_EQ(bar->GetPosition(), 0u);
    EXPECT_EQ(thumbMiddle(), (sRect{0, 6, 14, 96}));
}

TEST(ScrollBar, FollowsTheKeys)
{
    sShown<cHScroll> bar(135, 1);
    bar.describe = Payload(&cScrollBar::cScrollAction::position);
    bar->SetMaximum(0);
    bar->Focus();
    bar.window.Pump();
    for (const int key : {kKeyHome, kKeyDown, kKeyPageDown, kKeyLeft, kKeyEnd, kKeyRight, kKeyPageUp, kKeyHome})
        bar.window.Key(key);
    EXPECT_EQ(bar.TakeActions(), "7:1;7:11;7:10;7:100;7:90;7:0;");
}

TEST(Scrollable, ShowsTheBarsThatTheContentNeeds)
{
    const struct {
        sSize content;
        sRect horizontal, vertical;
        sPoint end;
    } cases[] = {
        {{300, 100}, {0, 186, 200, 14}, {}, {100, 0}},
        {{100, 300}, {}, {186, 0, 14, 200}, {0, 100}},
        {{190, 300}, {0, 186, 186, 14}, {186, 0, 14, 186}, {4, 114}},
        {{300, 187}, {0, 186, 186, 14}, {186, 0, 14, 186}, {114, 1}},
        {{200, 200}, {}, {}, {0, 0}},
    };
    const auto placeOf = [](const cScrollBar& bar) { return bar.IsVisible() ? bar.GetRect() : sRect{}; };
    sShown<cView> view(200, 200);
    for (const auto& c : cases) {
        view->SetContent(c.content);
        EXPECT_EQ(placeOf(view->m_hScroll), c.horizontal);
        EXPECT_EQ(placeOf(view->m_vScroll), c.vertical);
        view->ScrollToRight();
        view->ScrollToBottom();
        // TakeActions also pumps, which brings the offset up to date for the next check.
        EXPECT_EQ(view.TakeActions(), "");
        EXPECT_EQ((sPoint{view->GetScrollX(), view->GetScrollY()}), c.end) << c.content.width;
        // The corner is painted just when both bars are there, which here means that both ends
        // differ from 0.
        EXPECT_EQ(view.window.Paint().FindPicture(ThemeImage(kImageScrollCorner)) != nullptr, c.end.x && c.end.y);
    }
}

TEST(Scrollable, BringsAFocusedChildIntoView)
{
    sShown<cView> view(200, 200);
    view->SetContent({100, 1000});
    std::optional<cProbe> child;
    const auto scrollAfterFocus = [&](int y, int height, bool noVertical) {
        child.emplace();
        view->AttachChild(&*child, 0, y, 50, height);
        // The flags belong to an attached child, and they must be set before the focus asks for
        // the scroll.
        if (noVertical)
            view->SetChildScrollFlags(&*child, false, true);
        child->Focus();
        view.window.Pump();
        return view->GetScrollY();
    };
    EXPECT_EQ(scrollAfterFocus(400, 20, true), 0);
    // The new child has the old one's address, but not its flags.
    EXPECT_EQ(scrollAfterFocus(400, 20, false), 220);
    // A child below the view is brought up to its lower edge, as above with 420 - 200 = 220. This
    // one is taller than the view, so its top is shown instead.
    EXPECT_EQ(scrollAfterFocus(500, 300, false), 500);
    EXPECT_EQ(scrollAfterFocus(30, 20, false), 30);

    // Asked twice before the offset has followed.
    EXPECT_TRUE(view->EnsureVisible({0, 400, 50, 20}, false, false));
    // The second request is measured against the offset already asked for, not the one still in
    // effect, so there is nothing left to do.
    EXPECT_FALSE(view->EnsureVisible({0, 400, 50, 20}, false, false));
    view.window.Pump();
    EXPECT_EQ(view->GetScrollY(), 220);
}

#include "toolkit/probe.h"

namespace {

using cAreas = std::vector<sRectEdges>;

TEST(Layout, FollowsTheAnchoredPlace)
{
    const struct {
        sChildPlace place;
        sRect first, grown, tiny;
    } cases[] = {
        {{0, 0, -1, -1}, {0, 0, 300, 200}, {0, 0, 400, 250}, {0, 0, 10, 10}},
        {{-81, -31, 75, 25}, {220, 170, 75, 25}, {320, 220, 75, 25}, {-70, -20, 75, 25}},
        {{20, 20, -41, -41}, {20, 20, 260, 160}, {20, 20, 360, 210}, {20, 20, 0, 0}},
    };
    for (const auto& c : cases) {
        cProbe form, child;
        cFakeWindow window(form, 300, 200);
        form.AddChild(&child, c.place.x, c.place.y, c.place.width, c.place.height);
        EXPECT_EQ(child.GetRect(), c.first);
        window.Resize(400, 250);
        EXPECT_EQ(child.GetRect(), c.grown);
        window.Resize(10, 10);
        EXPECT_EQ(child.GetRect(), c.tiny);
    }
}

TEST(Layout, HeedsLimitsBordersAndFixedAxes)
{
    cProbe form, panel, limited, inside, fixed;
    cFakeWindow window(form, 300, 200);
    panel.border = 2;
    form.AddChild(&panel, 0, 0, -1, -1);
    panel.AddChild(&limited, 0, 0, -1, -1);
    limited.SetMaxSize(100, kNoSizeLimit);
    panel.AddChild(&inside, 0, 0, -1, -1);
    panel.AttachChild(&fixed, 0, 0, 1, 1, kFixedHorizontal);
    panel.AddChild(&fixed, 0, 0, -1, -1);

    window.Resize(400, 100);
    EXPECT_EQ(limited.GetRect(), (sRect{0, 0, 100, 96}));
    EXPECT_EQ(inside.GetRect(), (sRect{0, 0, 396, 96}));
    EXPECT_EQ(fixed.GetRect(), (sRect{0, 0, 400, 96}));

    panel.SetMinSize(500, kNoSizeLimit);
    panel.SetSize(400, 100, true);
    EXPECT_EQ(inside.GetWidth(), 500);
}

TEST(Layout, InvalidatesOnlyWhatChanged)
{
    const struct {
        bool repaintsWhole;
        sRect to;
        cAreas invalid;
    } cases[] = {
        {false, {10, 10, 50, 20}, {}},
        {false, {10, 10, 70, 20}, {{60, 10, 80, 30}}},
        {false, {10, 10, 40, 15}, {{50, 10, 60, 30}, {10, 25, 50, 30}}},
        {false, {20, 10, 50, 20}, {{10, 10, 60, 30}, {20, 10, 70, 30}}},
        {true, {10, 10, 40, 20}, {{10, 10, 60, 30}, {10, 10, 50, 30}}},
    };
    for (const auto& c : cases) {
        cProbe form, child;
        cFakeWindow window(form, 300, 200);
        child.repaintsWhole = c.repaintsWhole;
        form.AddChild(&child, 10, 10, 50, 20);
        window.invalidated.clear();
        form.AddChild(&child, c.to.x, c.to.y, c.to.width, c.to.height);
        EXPECT_EQ(window.invalidated, c.invalid);
    }
}

TEST(Tree, ForgetsADestroyedChild)
{
    cProbe form, panel;
    cFakeWindow window(form, 300, 200);
    form.AddChild(&panel, 0, 0, -1, -1);
    for (const bool deactivated : {false, true}) {
        auto child = std::make_unique<cProbe>();
        panel.AddChild(child.get(), 0, 0, 50, 50);
        window.Click(*child);
        child->CapturePointer(false);
        if (deactivated)
            form.SaveFocus();
        child.reset();

        EXPECT_FALSE(window.captured);
        EXPECT_FALSE(form.ContainsFocus());
        EXPECT_EQ(panel.GetFirstChild(), nullptr);
        form.RestoreFocus();
        window.Click({10, 10});
        window.Paint();
        EXPECT_TRUE(panel.HasFocus());
    }
}

TEST(Tree, ChildrenOutliveTheirParent)
{
    cProbe other, attached, detached, moved;
    {
        cProbe parent;
        for (cProbe* child : {&attached, &detached, &moved})
            parent.AttachChild(child, 0, 0, 5, 5);
        parent.DetachChild(&detached);
        other.AttachChild(&moved, 0, 0, 5, 5);
        EXPECT_EQ(detached.GetParent(), &parent);
        EXPECT_FALSE(parent.HasDescendant(&detached) || parent.HasDescendant(&moved));
    }
    EXPECT_EQ(attached.GetParent(), nullptr);
    EXPECT_EQ(detached.GetParent(), nullptr);
    EXPECT_EQ(moved.GetParent(), &other);
}

TEST(Tree, AReferenceIsNotFooledByAReusedAddress)
{
    std::optional<cProbe> element(std::in_place);
    const cElementRef ref(&*element);
    EXPECT_TRUE(ref);
    element.emplace();
    EXPECT_FALSE(ref);
}

TEST(Tree, AnyDescendantCanRefuseToClose)
{
    struct : cChildElement {
        bool OnCloseQuery() override { return false; }
    } busy;
    cProbe form, panel;
    form.AttachChild(&panel, 0, 0, 5, 5);
    EXPECT_TRUE(form.QueryCanClose());
    panel.AttachChild(&busy, 0, 0, 5, 5);
    EXPECT_FALSE(form.QueryCanClose());
    EXPECT_TRUE(form.QueryAllAgree());
}

} // namespace

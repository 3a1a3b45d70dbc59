#include "toolkit/probe.h"

namespace {

// a, then a group of b and c, then d, in a row of cells 20 wide.
struct sRow {
    cProbe form, d, group, c, b, a;
    cFakeWindow window{form, 100, 20};

    sRow()
    {
        group.stop = false;
        form.AttachChild(&a, 0, 0, 20, 20);
        form.AttachChild(&group, 20, 0, 40, 20);
        group.AttachChild(&b, 0, 0, 20, 20);
        group.AttachChild(&c, 20, 0, 20, 20);
        form.AttachChild(&d, 60, 0, 20, 20);
    }

    // The names of all that believe they have the focus.
    std::string Focused() const
    {
        std::string names;
        for (const auto& [element, name] : {std::pair{&a, 'a'}, {&b, 'b'}, {&c, 'c'}, {&d, 'd'}, {&group, 'g'}})
            if (element->HasFocus())
                names += name;
        return names;
    }

    std::string Walk(int key, int times, bool shift = false)
    {
        std::string path;
        while (times-- > 0) {
            window.Key(key, shift);
            path += Focused();
        }
        return path;
    }
};

struct cInput : testing::Test, sRow {
};

TEST_F(cInput, TabGoesRoundInTheOrderOfAttachment)
{
    EXPECT_EQ(Walk(kKeyTab, 5), "abcda");
    EXPECT_EQ(Walk(kKeyTab, 4, true), "dcba");
    b.Disable(true);
    d.Hide(true);
    EXPECT_EQ(Walk(kKeyTab, 2), "ca");
    form.DetachChild(&a);
    form.AttachChild(&a, 0, 0, 20, 20);
    EXPECT_EQ(Walk(kKeyTab, 2), "ca");
}

TEST_F(cInput, ArrowsStayAmongSiblings)
{
    form.SetFocusTo(&b);
    EXPECT_EQ(Walk(kKeyRight, 2), "cc");
    EXPECT_EQ(Walk(kKeyUp, 2), "bb");

    group.wraps = true;
    group.InitStyle();
    form.SetFocusTo(&b);
    EXPECT_EQ(Walk(kKeyDown, 3), "cbc");

    c.wantsArrows = true;
    EXPECT_EQ(Walk(kKeyLeft, 1), "c");
    EXPECT_EQ(c.TakeLog(), "key 337;");
}

TEST_F(cInput, ADisabledElementLetsPressesThrough)
{
    form.SetFocusTo(&b);
    b.Disable(true);
    window.Key('X');
    window.Press({25, 5});
    EXPECT_EQ(b.log, "");
    EXPECT_EQ(group.log, "press 5,5;");
    EXPECT_EQ(form.FindFocused(), &group);
}

TEST_F(cInput, WhatIsHiddenOrDisabledGivesUpTheFocus)
{
    const struct {
        cProbe sRow::*focused;
        void (*change)(sRow&);
    } cases[] = {
        {&sRow::b, [](sRow& t) { t.b.Hide(true); }},
        {&sRow::c, [](sRow& t) { t.group.Hide(false); }},
        {&sRow::b, [](sRow& t) { t.b.Disable(true); }},
        {&sRow::c, [](sRow& t) { t.group.Disable(false); }},
    };
    for (const auto& test : cases) {
        sRow t;
        t.form.SetFocusTo(&(t.*test.focused));
        test.change(t);
        EXPECT_EQ(t.Focused(), "");
        EXPECT_EQ(t.form.FindFocused(), nullptr);
        t.window.Key(kKeySpace);
        EXPECT_EQ((t.*test.focused).TakeLog(), "");
        // The next Tab starts from the first stop.
        EXPECT_EQ(t.Walk(kKeyTab, 1), "a");
    }
}

TEST_F(cInput, APressLeavesTheFocusInOnePlace)
{
    window.Click(c);
    EXPECT_EQ(Focused(), "c");
    window.Click(a);
    EXPECT_EQ(Focused(), "a");
    a.Hide(true);
    window.Click(d);
    EXPECT_EQ(Focused(), "d");
    window.Click({90, 5});
    EXPECT_EQ(Focused(), "");
    EXPECT_TRUE(form.HasFocus());
}

TEST_F(cInput, ActivationRestoresTheFocusUnlessAWidgetHasIt)
{
    form.SetFocusTo(&b);
    form.SaveFocus();
    EXPECT_EQ(Focused(), "");
    form.RestoreFocus();
    EXPECT_EQ(Focused(), "b");

    form.SaveFocus();
    d.Focus();
    window.Pump();
    form.RestoreFocus();
    EXPECT_EQ(Focused(), "d");
    form.SaveFocus();
    form.RestoreFocus();
    EXPECT_EQ(Focused(), "d");

    // Hidden, disabled or gone while the window was inactive: the first stop shows the focus instead.
    form.SaveFocus();
    d.Hide(true);
    form.RestoreFocus();
    EXPECT_EQ(Focused(), "a");
    d.Show(true);
    form.SetFocusTo(&d);
    form.SaveFocus();
    d.Disable(true);
    a.Disable(true);
    form.RestoreFocus();
    EXPECT_EQ(Focused(), "b");
    a.Enable();
    d.Enable();
    form.SetFocusTo(&c);
    form.SaveFocus();
    group.DetachChild(&c);
    form.RestoreFocus();
    EXPECT_EQ(Focused(), "a");
    group.AttachChild(&c, 20, 0, 20, 20);
    // A window that had no focus to save keeps its own.
    form.KillFocus(false, false);
    form.SaveFocus();
    form.RestoreFocus();
    EXPECT_EQ(Focused(), "");

    // Moved by the program while the window was inactive, and then the focus left the window once more.
    form.SetFocusTo(&b);
    form.SaveFocus();
    form.SetFocusTo(&d);
    form.SaveFocus();
    form.RestoreFocus();
    EXPECT_EQ(Focused(), "d");
}

TEST_F(cInput, ContextRequestsBubbleUp)
{
    std::vector<sPoint> requests;
    form.onAction = [&](cChildElement* sender, cChildAction& action) {
        if (const auto* const request = dynamic_cast<cCtxRequestAction*>(&action); request && sender == &c)
            requests.push_back({request->x, request->y});
        return true;
    };
    window.Click({43, 4}, kRightButton);
    form.SetFocusTo(&c);
    window.Key(kKeyMenu);
    window.Key(kKeyF10);
    window.Key(kKeyF10, true);
    EXPECT_EQ(requests, (std::vector<sPoint>{{3, 4}, {0, 0}, {0, 0}}));
}

TEST_F(cInput, OnlyANearPressIsADoubleClick)
{
    const auto pressAgain = [&](sPoint at) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        form.PointerButton(at.x, at.y, kLeftButton, true, false, false);
        return a.TakeLog().ends_with("double;");
    };
    EXPECT_FALSE(pressAgain({5, 5}));
    EXPECT_TRUE(pressAgain({7, 3}));
    EXPECT_TRUE(pressAgain({5, 5}));
    EXPECT_FALSE(pressAgain({8, 5}));
}

TEST_F(cInput, TheCaptureHolderGetsEverything)
{
    c.CapturePointer(false);
    EXPECT_TRUE(window.captured);
    window.Release({5, 300});
    EXPECT_EQ(c.TakeLog(), "release -35,300;");
    c.ReleasePointer();
    EXPECT_FALSE(window.captured);
    window.Release({5, 5});
    EXPECT_EQ(a.log, "release 5,5;");
}

TEST_F(cInput, ACaptureThatCannotEndIsCancelled)
{
    window.onModal = [](cFakeWindow&) {};
    const std::function<void()> causes[] = {
        [&] { group.Disable(false); },
        [&] { c.Hide(false); },
        [&] { a.RunModal("", 10, 10, std::make_unique<cProbe>(), false); },
        [&] { form.DetachChild(&group); },
    };
    for (const auto& cause : causes) {
        c.CapturePointer(false);
        b.Hide(false);
        EXPECT_TRUE(window.captured);
        cause();
        EXPECT_FALSE(window.captured);
        EXPECT_EQ(c.TakeLog(), "capture lost;");
        window.Release({5, 5});
        EXPECT_EQ(a.TakeLog(), "release 5,5;");
        group.Enable();
        b.Show(false);
        c.Show(false);
    }
}

TEST_F(cInput, TheWheelAndDropsGoToWhoeverTakesThem)
{
    struct : cChildElement {
        bool OnPointerWheel(int x, int, bool, bool, int) override { return x == 5; }
    } view;
    cProbe label;
    d.AttachChild(&view, 0, 0, 20, 20);
    view.AttachChild(&label, 2, 2, 10, 10);
    EXPECT_TRUE(form.PointerWheel(65, 5, true, false, 1));
    EXPECT_FALSE(form.PointerWheel(5, 5, true, false, 1));

    std::string dropped;
    group.onAction = [&](cChildElement* sender, cChildAction& action) {
        const auto& drop = dynamic_cast<cDropFilesAction&>(action);
        dropped = sender == &group ? drop.files.at(0).Text() + std::to_string(drop.x) : "a child took it";
        return true;
    };
    ASSERT_TRUE(group.AcceptDroppedFiles());
    cFileNameList files{"name"};
    form.DropFiles(25, 5, files);
    window.Pump();
    EXPECT_EQ(dropped, "name5");
    EXPECT_TRUE(files.empty());
}

} // namespace

/*
 * Drives the navigation bar with and without a provider that does the work. A path passes from
 * SetPath to the provider, or to the owning form if there is none. When the provider is done the
 * bar tells the form with a null path, and the form answers by posting the idle request. Only then
 * does the bar leave its busy state, which Entered waits for before it reads what the provider
 * noted.
 */
#include "controls/navigation/navigation_bar.h"

#include "controls/descendants.h"
#include "controls/navigation/navigation_provider.h"
#include "support/fake_window.h"

#include <gtest/gtest.h>

namespace {

// Works until it is released or stopped.
class cHeldProvider : public cNavigationProvider
{
public:
    // Atomic because the test sets it while the provider's work may be reading it.
    std::atomic<bool> held = false;
    std::string entered;

    // The work uses members of this class, so it must end before they are destroyed. The base
    // class's destructor would be too late.
    ~cHeldProvider() override { StopAndJoin(); }
    bool CanNavigate(const char* path) override { return *path == '/'; }

    int DoNavigate(const char* path, const char* selectName) override
    {
        while (held && !IsStopRequested())
            SleepMs(1);
        // Also reached after a stop, so an interrupted path is noted as well. Without a name
        // nothing follows the bar, as in "/slow|".
        entered = std::string(path) + "|" + (selectName ? selectName : "");
        return 0;
    }
};

class cBarForm : public cChildElement
{
public:
    cNavigationChild bar;
    cHeldProvider provider;
    std::string log;

    void OnCreate() override { AddChild(&bar, 0, 0, -1, cNavigationChild::kHeight); }

    bool OnAction(cChildElement* sender, cChildAction* action) override
    {
        if (sender == &bar && action->code == cNavigationChild::kActionStop)
            log += "stop;";
        if (const auto* const told = dynamic_cast<cNavigationChild::cNaviSetPathAction*>(action)) {
            log += std::string(told->path.IsNull() ? "done" : told->path.text) + ";";
            if (told->path.IsNull())
                Release();
        }
        return cChildElement::OnAction(sender, action);
    }

    void Release() { bar.PostRequest(std::make_unique<cChildAction>(cNavigationChild::kRequestIdle)); }
};

class NavigationBar : public testing::Test
{
protected:
    std::string Entered()
    {
        window.PumpUntil([&] { return bar.GetState() == eNavigationState::Idle; });
        return form.provider.entered;
    }

    cBarForm form;
    cFakeWindow window{form, 400, 40};
    cNavigationChild& bar = form.bar;
};

} // namespace

TEST(PathSegments, FollowTheSlashes)
{
    // A hidden root still uses up number 1, so "//usr/lib" starts at 2. Doubled slashes stay in
    // the paths but make no empty segments, and a slash at the end adds nothing.
    const struct {
        const char* path;
        bool showRoot;
        const char* segments;
    } cases[] = {
        {"/home/ann", true, "1 / /;2 home /home;3 ann /home/ann;"},
        {"//usr/lib", false, "2 usr //usr;3 lib //usr/lib;"},
        {"a//b/", true, "1 a a;2 b a//b;"},
        {"/", false, ""},
        {"", true, ""},
    };
    for (const auto& c : cases) {
        std::string text;
        for (const auto& [id, segment] : SplitIntoSegments(c.path, c.showRoot))
            text += std::to_string(id) + " " + segment.name.text + " " + segment.path.text + ";";
        EXPECT_EQ(text, c.segments);
    }
}

TEST_F(NavigationBar, WithoutAProviderTheOwnerDoesTheWork)
{
    // Stop is on show only while the bar is busy, so looking for it throws before and after the
    // work.
    EXPECT_THROW(Captioned(bar, "Stop"), std::runtime_error);
    EXPECT_TRUE(bar.SetPath("/x"));
    window.Click(Captioned(bar, "Stop"));
    EXPECT_EQ(form.log, "/x;stop;");
    EXPECT_EQ(bar.GetState(), eNavigationState::Busy);
    form.Release();
    window.Pump();
    EXPECT_THROW(Captioned(bar, "Stop"), std::runtime_error);
}

TEST_F(NavigationBar, SegmentsAndTheHistoryLeadBack)
{
    bar.SetProvider(&form.provider);
    EXPECT_FALSE(bar.SetPath("refused"));
    for (const char* const path : {"/home", "/home/ann/docs"}) {
        EXPECT_TRUE(bar.SetPath(path));
        Entered();
    }
    window.Click(Captioned(bar, "home"));
    // Going up from /home/ann/docs also passes on the name of the child it came through.
    EXPECT_EQ(Entered(), "/home|ann");

    // The segments do not reach this far right, and a click beside them turns the bar into an edit
    // box.
    window.Click({390, 10});
    auto& box = Descendant<cComboBoxChild>(bar);
    EXPECT_STREQ(box.GetCaption(), "/home");
    EXPECT_FALSE(box.HasItem(2)) << "a path is kept once";
    // The box opens on /home, so Down takes the other entry, the path visited before.
    window.Key(kKeyDown);
    EXPECT_EQ(Entered(), "/home/ann/docs|");

    window.Click({390, 10});
    box.SetText("refused");
    window.Key(kKeyEnter);
    EXPECT_EQ(bar.GetState(), eNavigationState::Editing);
    // With text selected, Escape would only clear the selection and the bar would go on editing.
    box.GetEdit().ClearSelection();
    window.Key(kKeyEscape);
    EXPECT_EQ(bar.GetState(), eNavigationState::Idle);
}

TEST_F(NavigationBar, SlowWorkShowsProgressRefusesOtherPathsAndCanBeStopped)
{
    bar.SetProvider(&form.provider);
    // Must be set before the path, or the work could finish at once and show no progress.
    form.provider.held = true;
    EXPECT_TRUE(bar.SetPath("/slow"));
    EXPECT_FALSE(bar.SetPath("/other"));
    window.PumpUntil([&] { return Descendant<cProgressChild>(bar).GetShownValue() >= 31; });
    window.Click(Captioned(bar, "Stop"));
    EXPECT_EQ(Entered(), "/slow|");
    // With a provider the form hears only of the end, not of the path or the stop.
    EXPECT_EQ(form.log, "done;");
}

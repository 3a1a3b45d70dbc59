/*
 * Drives a real X11 window with synthetic keys, clicks and focus changes, and compares what its
 * form notes with an expected text. A test sends input, then calls ExpectNotes, which waits for
 * enough notes and empties the list, so that the next step starts afresh. Calls that return only
 * when a child ends go through StartOnGui, which leaves the test's thread free to send the input
 * that ends them.
 */
#include "noting_form.h"

#include "support/tools.h"

namespace {

TEST_F(FormWindow, TranslatesKeys)
{
    // A key gives its number from KeyDown and, where it makes text, a quoted character from
    // CharInput. So shift+a gives shift-65 and 'A', while ctrl+a gives ctrl-65 alone.
    const struct {
        const char* layout;
        const char* keys;
        const char* notes;
    } cases[] = {
        {"us", "a shift+a ctrl+a", "65 'a' shift-65 'A' ctrl-65"},
        {"us", "Return KP_Enter Escape Tab Delete Left F10", "397 397 283 265 511 337 455"},
        {"us", "Alt_L alt+x", "alt alt-88 'x'"},
        // By key code: the acute accent and the E key, then the U key.
        {"de", "21 26", "512 'é'"},
        {"ua", "30 shift+30", "512 'г' shift-512 'Г'"},
        // Shortcuts by the C, V and A keys, in a layout without Latin letters and in one with them second.
        {"ru", "ctrl+54 ctrl+55 alt+38 38", "ctrl-67 ctrl-86 alt-65 'ф' 512 'ф'"},
        {"ru,us", "ctrl+54", "ctrl-67"},
        {"us", "z", "90 'z'"},
    };
    for (const auto& c : cases) {
        RunTool(std::string("setxkbmap ") + c.layout);
        // Keys sent before the new layout is in force would be translated by the old one.
        Settle();
        window.Keys(c.keys);
        form.ExpectNotes(c.notes);
    }
}

TEST(TypingAhead, WaitsForTheActionsOfTheKeyBefore)
{
    // One key sets off a chain of eleven actions: KeyDown posts kActionFirstOwn + 10, and each
    // action posts the next lower code until kActionFirstOwn notes "done".
    struct cRelayForm : cNotingForm {
        bool KeyDown(int, bool, bool, bool) override { return PostCode(kActionFirstOwn + 10); }

        bool OnAction(cChildElement*, cChildAction* action) override
        {
            if (action->code == kActionFirstOwn)
                Note("done");
            Invalidate();
            return action->code <= kActionFirstOwn || PostCode(action->code - 1);
        }
    };
    const cTestWindow window(std::make_unique<cRelayForm>(), 100, 100);
    // The GUI thread is busy until both keys are in its queue.
    OnGui([] { RunTool("xdotool key a b"); });
    // Were the second key taken while the first one's chain still ran, 'b' would come before the
    // first "done".
    window.Form<cRelayForm>().ExpectNotes("'a' done 'b' done");
}

TEST_F(FormWindow, TranslatesButtonsAndTheWheel)
{
    window.Click(10, 20);
    form.ExpectNotes("press1@10,20 release1@10,20");
    // Buttons 4 and 5 arrive as the wheel, 2 and 8 leave no note, and X's button 3 is reported as
    // 2. The pointer still rests at 10,20 from the click above.
    Xdotool("click 2 click 4 click 5 click 8 keydown ctrl click 3 keyup ctrl");
    form.ExpectNotes("up down ctrl-press2@10,20 ctrl-release2@10,20");
}

TEST_F(FormWindow, TakesNoInputWhileAModalChildRuns)
{
    // RunModal takes ownership of the child, so this pointer must not be used once the run has
    // ended.
    auto* const child = new cNotingForm;
    auto result =
        StartOnGui([&] { return form.RunModal("Child", 200, 100, std::unique_ptr<cChildElement>(child), false); });
    window.AwaitChildren(1);
    EXPECT_NE(RunTool("xprop WM_TRANSIENT_FOR -id " + window.FrontId()).find("window id #"), std::string::npos);

    // A second child comes and goes, and must leave the owner disabled.
    auto second = StartOnGui([&] { return form.RunModal("Second", 50, 50, std::make_unique<cNotingForm>(), false); });
    window.AwaitChildren(1);
    window.RequestClose();
    EXPECT_EQ(Await(std::move(second)), 0);

    // Neither the click nor the focus given to the owner's window may reach the owner: the key
    // goes to the child, and the owner's notes stay empty.
    window.Click(-50, -50);
    Xdotool("windowfocus " + window.Id());
    window.AwaitChildren(1);
    window.Keys("k");
    child->ExpectNotes("75 'k'");
    form.ExpectNotes("");

    child->EndModal(4);
    EXPECT_EQ(Await(std::move(result)), 4);
    window.AwaitChildren(0);
    // A key noted by the owner shows that the end of the child enabled it again.
    window.Keys("j");
    form.ExpectNotes("74 'j'");
}

TEST_F(FormWindow, LendsTheKeyboardToAPopup)
{
    auto* const popup = new cNotingForm;
    auto result = StartOnGui([&] { return form.RunPopup(30, 40, 50, 60, std::unique_ptr<cChildElement>(popup)); });
    window.AwaitChildren(1);
    EXPECT_EQ(window.FrontRect(), (sRect{30, 40, 50, 60}));
    window.Keys("Down");
    popup->ExpectNotes("340");

    // Last use of the popup, which the finished run no longer keeps for the test.
    popup->EndModal(2);
    EXPECT_EQ(Await(std::move(result)), 2);
    window.AwaitChildren(0);
    window.Keys("Up");
    form.ExpectNotes("338");
}

} // namespace

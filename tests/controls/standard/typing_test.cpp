// The edit field and the combo box in a real window, against xdotool and xclip.
#include "controls/combo_box.h"
#include "controls/standard/host_form.h"
#include "support/test_window.h"
#include "support/tools.h"

#include <gtest/gtest.h>

namespace {

class Typing : public testing::Test
{
protected:
    using cForm = cHostForm<cComboBoxChild>;

    Typing() { window.Click(50, 20); }

    std::string Text()
    {
        return OnGui([&] { return std::string(combo.GetCaption()); });
    }

    cTestWindow window{std::make_unique<cForm>(sRect{10, 10, 250, 20}), 300, 200};
    cComboBoxChild& combo = window.Form<cForm>().control;
};

} // namespace

TEST_F(Typing, TakesLatinPolishAndUkrainian)
{
    const struct {
        const char *layout, *keys, *text;
    } cases[] = {
        {"pl", "lstroke oacute d zacute Zabovedot", "łódźŻ"},
        // The low bytes of these symbols are those of F5 and the keypad's minus.
        {"ua", "Cyrillic_be Ukrainian_ghe_with_upturn Ukrainian_YI", "бґЇ"},
        {"us", "a shift+b c Left BackSpace End exclam", "ac!"},
    };
    for (const auto& c : cases) {
        RunTool(std::string("setxkbmap ") + c.layout);
        Settle();
        window.Keys(std::string("End shift+Home ") + c.keys);
        EXPECT_EQ(Text(), c.text);
    }
}

TEST_F(Typing, SharesTheClipboardWithAnotherProgram)
{
    const std::string theirs = "zażółć ґанок";
    RunTool("xclip -selection clipboard >/dev/null 2>&1", theirs);
    ASSERT_TRUE(Eventually([&] { return combo.HasClipboardText(); }));
    window.Keys("ctrl+v");
    EXPECT_EQ(Text(), theirs);

    // The menu offers Paste and Select all. What is pasted must not come back selected with the focus.
    window.Click(200, 20, 3);
    window.AwaitChildren(1);
    window.Click(20, 10);
    window.AwaitChildren(0);
    window.Keys("x ctrl+a ctrl+c");
    EXPECT_EQ(RunTool("timeout 30 xclip -o -selection clipboard"), theirs + theirs + "x");
}

TEST_F(Typing, ChoosesFromTheList)
{
    OnGui([&] {
        combo.SetItem(1, "one", 0, -1);
        combo.SetItem(2, "two", 0, -1);
    });
    window.Keys("F4");
    window.AwaitChildren(1);
    window.Keys("Down Down Return");
    window.AwaitChildren(0);
    EXPECT_EQ(Text(), "two");

    window.Click(250, 20);
    window.AwaitChildren(1);
    window.Click(50, 120);
    window.AwaitChildren(0);
    EXPECT_EQ(OnGui([&] { return window.Form<cForm>().TakeNotes(); }), "7");
}

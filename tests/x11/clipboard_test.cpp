#include "noting_form.h"

#include "support/tools.h"

#include <chrono>
#include <thread>

namespace {

constexpr int kXclipTries = 200;

std::string Pasted(cChildElement& form)
{
    _guardchar<char> text;
    return form.HasClipboardText() && form.GetClipboardString(text) ? text.Text() : "nothing";
}

std::string ReadByXclip(const std::string& target)
{
    return RunTool("timeout 30 xclip -o -selection clipboard -t " + target + " 2>/dev/null || echo -n refused $?");
}

TEST_F(FormWindow, OffersItsTextToOtherPrograms)
{
    ASSERT_TRUE(OnGui([&] { return form.SetClipboardText("Café ї"); }));
    EXPECT_EQ(OnGui([&] { return Pasted(form); }), "Café ї");
    EXPECT_EQ(ReadByXclip("UTF8_STRING"), "Café ї");
    EXPECT_EQ(ReadByXclip("STRING"), "Caf\xE9 ?");
    EXPECT_EQ(ReadByXclip("TARGETS"), "TARGETS\nUTF8_STRING\nSTRING\n");
    EXPECT_EQ(ReadByXclip("image/png"), "refused 1");
}

TEST_F(FormWindow, PastesWhatAnotherProgramOffersAtTheFirstTry)
{
    EXPECT_EQ(OnGui([&] { return Pasted(form); }), "nothing");
    OnGui([&] { form.SetClipboardText("our own"); });
    for (const std::string text : {"перший", "second"}) {
        RunTool("xclip -selection clipboard >/dev/null 2>&1", text);
        // xclip takes the selection a moment after it has forked.
        int tries = 0;
        while (ReadByXclip("UTF8_STRING") != text && ++tries < kXclipTries)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_LT(tries, kXclipTries) << "xclip never offered " << text;
        EXPECT_EQ(OnGui([&] { return Pasted(form); }), text);
    }
    // Ends xclip.
    OnGui([&] { form.SetClipboardText(""); });
}

} // namespace

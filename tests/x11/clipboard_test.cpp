#include "noting_form.h"

#include "support/tools.h"
#include "x11/xlib.h"

#include <memory>
#include <vector>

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
    EXPECT_EQ(ReadByXclip("TEXT"), "Café ї");
    // Latin-1 on the right half by default, then ISO 8859-5 designated there.
    EXPECT_EQ(ReadByXclip("COMPOUND_TEXT"), "Caf\xE9 \x1B-L\xF7");
    EXPECT_EQ(ReadByXclip("TARGETS"), "TARGETS\nUTF8_STRING\nSTRING\nTEXT\nCOMPOUND_TEXT\n");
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
        // The window's brief wait to learn whether there is text can pass before xclip answers on a busy machine, as
        // below; the paste itself, once there is text, takes it at the first try.
        bool seen = false;
        for (tries = 0; tries < kXclipTries && !seen; ++tries)
            seen = OnGui([&] { return form.HasClipboardText(); });
        ASSERT_TRUE(seen) << text;
        _guardchar<char> pasted;
        ASSERT_TRUE(OnGui([&] { return form.GetClipboardString(pasted); })) << text;
        EXPECT_STREQ(pasted.Text(), text.c_str());
    }
    // Ends xclip.
    OnGui([&] { form.SetClipboardText(""); });
}

// Another client that takes the clipboard and never answers, but keeps what it was asked.
class cSilentOwner
{
public:
    cSilentOwner()
        : m_display(XOpenDisplay(nullptr), XCloseDisplay),
          m_window(XCreateSimpleWindow(m_display.get(), DefaultRootWindow(m_display.get()), 0, 0, 1, 1, 0, 0, 0))
    {
        XSetSelectionOwner(m_display.get(), Clipboard(), m_window, CurrentTime);
        XSync(m_display.get(), False);
    }

    Atom Clipboard() const { return XInternAtom(m_display.get(), "CLIPBOARD", False); }

    std::vector<std::string> TargetsAsked() const
    {
        std::vector<std::string> names;
        for (XEvent event; XCheckTypedEvent(m_display.get(), SelectionRequest, &event);) {
            const _xblock<char> name(XGetAtomName(m_display.get(), event.xselectionrequest.target));
            names.emplace_back(name.get());
        }
        return names;
    }

private:
    std::unique_ptr<Display, int (*)(Display*)> m_display;
    Window m_window;
};

TEST_F(FormWindow, AsksAHungOwnerOnlyWhichFormsItOffers)
{
    const cSilentOwner owner;
    EXPECT_FALSE(OnGui([&] { return form.HasClipboardText(); }));
    EXPECT_EQ(owner.TargetsAsked(), std::vector<std::string>{"TARGETS"});
}

TEST_F(FormWindow, SeesWhetherAnotherProgramOffersText)
{
    const struct {
        const char* target;
        bool text;
    } cases[] = {{"UTF8_STRING", true}, {"STRING", true}, {"image/png", false}};
    for (const auto& c : cases) {
        RunTool(std::string("xclip -selection clipboard -t ") + c.target + " >/dev/null 2>&1", "offered");
        while (ReadByXclip(c.target) != "offered") {
        }
        // xclip answers each request in its turn, which on a busy machine can take longer than the window's brief wait
        // for an owner: one that offers text is asked until the window has seen it.
        bool seen = false;
        for (int tries = 0; tries < (c.text ? kXclipTries : 1) && !seen; ++tries)
            seen = OnGui([&] { return form.HasClipboardText(); });
        EXPECT_EQ(seen, c.text) << c.target;
    }
    OnGui([&] { form.SetClipboardText(""); });
}

} // namespace

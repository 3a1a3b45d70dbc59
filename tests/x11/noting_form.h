/*
 * Gives the X11 tests a form that turns the calls from its window into words in one string, and a
 * fixture that shows such a form. The words are parted by single spaces, by which ExpectNotes
 * knows how many have come. Tests steer the form's answers and look through its plain fields,
 * which they set on the GUI thread.
 */
#pragma once

#include "support/test_window.h"
#include "xwin/canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

// A plain form that notes what its window tells it.
struct cNotingForm : cChildElement {
    bool KeyDown(int key, bool shift, bool ctrl, bool alt) override
    {
        // Modifier keys leave no note of their own, so shift+a reads as shift-65 and not as two
        // keys.
        if (key < kKeyLeftShift || key > kKeyRightAlt)
            Note(std::string(shift ? "shift-" : "") + (ctrl ? "ctrl-" : "") + (alt ? "alt-" : "") +
                 std::to_string(key));
        return true;
    }

    bool CharInput(unsigned short character, bool, bool, bool) override
    {
        Note(std::string("'") + Utf8FromWide(&character, 1).Text() + "'");
        return true;
    }

    bool OnAltKey() override
    {
        Note("alt");
        return true;
    }

    void PointerButton(int x, int y, int button, bool pressed, bool ctrl, bool) override
    {
        Note((ctrl ? "ctrl-" : "") + std::string(pressed ? "press" : "release") + std::to_string(button) + "@" +
             std::to_string(x) + "," + std::to_string(y));
    }

    bool PointerWheel(int, int, bool up, bool, int) override
    {
        Note(up ? "up" : "down");
        return true;
    }

    bool OnCloseQuery() override
    {
        Note("close");
        return mayClose;
    }

    void OnPaint(cCanvas& canvas) override
    {
        ++paints;
        canvas.FillRect({0, 0, GetWidth(), GetHeight()}, colour, colour);
    }

    // A note with a space inside would count as two in ExpectNotes.
    void Note(const std::string& note) { notes += (notes.empty() ? "" : " ") + note; }

    // Waits for as many notes as expected, and takes them.
    void ExpectNotes(const std::string& expected)
    {
        const auto count = [](const std::string& text) { return text.empty() ? 0 : std::ranges::count(text, ' ') + 1; };
        // An empty expectation is met at once, so it tells only that nothing has been noted up to
        // now.
        EXPECT_TRUE(Eventually([&] { return count(notes) >= count(expected); }));
        // Reading and emptying are one step on the GUI thread, so no note can slip in between and
        // be lost. The list is emptied even when the comparison fails.
        EXPECT_EQ(OnGui([&] { return std::exchange(notes, ""); }), expected);
    }

    std::string notes;
    bool mayClose = true;
    sColour colour = kWhite;
    int paints = 0;
};

// A noting form of 400 x 300 on show.
class FormWindow : public testing::Test
{
protected:
    cTestWindow window{std::make_unique<cNotingForm>(), 400, 300, true, "Вікно"};
    // Refers into the window, which must therefore be declared before it.
    cNotingForm& form = window.Form<cNotingForm>();
};

/*
 * Opens message boxes over a fake window and checks their answer, focus, size and line breaks. The
 * onModal handler acts as the user inside the blocking call: it reads the box or presses
 * something, and what it saw is compared after the call has returned. The expected sizes and
 * breaks rest on the fake window's fixed character widths, so a change to those changes the
 * numbers here.
 */
#include "controls/dialogs/message_form.h"

#include "support/fake_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

TEST(MessageForm, OnlyYesConfirms)
{
    cChildElement form;
    cFakeWindow window(form, 100, 100);
    // Makes a handler that looks the caption up when the box is open, since its place is not known
    // before. The caption has to be painted by then.
    const auto click = [](const char* text) {
        return [text](cFakeWindow& box) {
            const sRect place = box.Paint().FindText(text)->box;
            box.Click({place.x, place.y});
        };
    };
    // Whatever is not a clear yes counts as no, including Escape and a box that ends with
    // kModalFailed.
    const struct {
        std::function<void(cFakeWindow&)> user;
        bool confirmed;
    } cases[] = {
        {click("Yes"), true},
        {click("No"), false},
        {[](cFakeWindow& box) { box.Key(kKeyEnter); }, true},
        {[](cFakeWindow& box) { box.Key(kKeyEscape); }, false},
        {[](cFakeWindow& box) { box.EndModal(kModalFailed); }, false},
    };
    for (const auto& c : cases) {
        window.onModal = c.user;
        // The pointer difference is the index of the case, so a failure names the row of the
        // table.
        EXPECT_EQ(AskConfirm(&form, "Sure?"), c.confirmed) << &c - cases;
    }
    // With no window to open over, the answer is no.
    cChildElement windowless;
    EXPECT_FALSE(AskConfirmWarning(&windowless, "Sure?"));
}

// The button that shows the focus is the one that Return and space press, from the moment the box opens.
TEST(MessageForm, TheFocusedButtonAnswers)
{
    cChildElement form;
    cFakeWindow window(form, 100, 100);
    // Gives an empty string both without a focused element and without a caption, because a
    // std::string must not be built from a null pointer.
    const auto focusedCaption = [](cFakeWindow& box) -> std::string {
        cChildElement* const focused = box.form.FindFocused();
        const char* const caption = focused ? focused->GetCaption() : nullptr;
        return caption ? caption : "";
    };
    // Two tabs lead back to Yes, so the focus goes round the two buttons only.
    const struct {
        int tabs;
        const char* focused;
        int answer;
        bool confirmed;
    } cases[] = {
        {0, "Yes", kKeySpace, true}, {0, "Yes", kKeyEnter, true}, {1, "No", kKeyEnter, false},
        {1, "No", kKeySpace, false}, {2, "Yes", kKeyEnter, true},
    };
    for (const auto& c : cases) {
        std::string shown;
        window.onModal = [&](cFakeWindow& box) {
            for (int tab = 0; tab < c.tabs; ++tab)
                box.Key(kKeyTab);
            // Read before the answering key, which ends the box.
            shown = focusedCaption(box);
            box.Key(c.answer);
        };
        EXPECT_EQ(AskConfirm(&form, "Sure?"), c.confirmed) << &c - cases;
        EXPECT_EQ(shown, c.focused) << &c - cases;
    }

    std::string shown;
    // This handler only looks and presses nothing; the focus must already be on the single button.
    window.onModal = [&](cFakeWindow& box) { shown = focusedCaption(box); };
    ShowInfoMessage(&form, "Done.");
    EXPECT_EQ(shown, "Ok");
}

TEST(MessageForm, GrowsWithItsLines)
{
    cChildElement form;
    cFakeWindow window(form, 100, 100);
    // Bold characters are 6 wide and the others 5, and lines 13 high.
    const std::pair<const char*, sSize> cases[] = {
        {"", {30, 105}},
        {"abc\n", {85, 115}},
        {"a\n\n12345678901234567890", {130, 154}},
    };
    for (const auto& [text, size] : cases) {
        sSize shown;
        window.onModal = [&](cFakeWindow& box) {
            EXPECT_EQ(box.title, "Error");
            shown = {box.rect.width, box.rect.height};
        };
        ShowErrorMessage(&form, text);
        EXPECT_EQ(shown, size) << text;
    }
}

TEST(MessageForm, BreaksOnlyLinesWiderThanTheScreen)
{
    cChildElement form;
    cFakeWindow window(form, 100, 100);
    const std::string path = "/opt/" + std::string(120, 'a') + "/" + std::string(120, 'b') + "/file";
    const std::string word(300, 'c');
    // Bold characters are 6 wide and the others 5, on a screen of 1280.
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"Title\nA short line", {"Title", "A short line"}},
        {"Title\nThe path contains a file " + path + " from a different package.",
         {"Title", "The path contains a file /opt/" + std::string(120, 'a') + "/",
          std::string(120, 'b') + "/file from a different package."}},
        {"Title\n" + word, {"Title", word.substr(0, 246), word.substr(246)}},
        {path + " is the title", {"/opt/" + std::string(120, 'a') + "/", std::string(120, 'b') + "/file is the title"}},
        {"Title\n" + std::string(240, 'd') + " " + std::string(10, 'e'),
         {"Title", std::string(240, 'd'), std::string(10, 'e')}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> shown;
        int width = 0;
        window.onModal = [&](cFakeWindow& box) {
            width = box.rect.width;
            auto texts = box.Paint().texts;
            // Sorting by height on the screen gives the reading order whatever the order of
            // painting. The button's caption is left out because it is no line of the message.
            std::ranges::sort(texts, {}, [](const sPainting::sText& text) { return text.box.y; });
            for (const auto& text : texts)
                if (text.text != "Ok")
                    shown.push_back(text.text);
        };
        ShowErrorMessage(&form, c.text.c_str());
        EXPECT_EQ(shown, c.lines) << c.text;
        EXPECT_LE(width, cFakeWindow::kScreen.width) << c.text;
    }
}

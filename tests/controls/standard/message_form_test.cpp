#include "controls/dialogs/message_form.h"

#include "support/fake_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(MessageForm, OnlyYesConfirms)
{
    cChildElement form;
    cFakeWindow window(form, 100, 100);
    const auto click = [](const char* text) {
        return [text](cFakeWindow& box) {
            const sRect place = box.Paint().FindText(text)->box;
            box.Click({place.x, place.y});
        };
    };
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
        EXPECT_EQ(AskConfirm(&form, "Sure?"), c.confirmed) << &c - cases;
    }
    cChildElement windowless;
    EXPECT_FALSE(AskConfirmWarning(&windowless, "Sure?"));
}

// The button that shows the focus is the one that Return and space press, from the moment the box opens.
TEST(MessageForm, TheFocusedButtonAnswers)
{
    cChildElement form;
    cFakeWindow window(form, 100, 100);
    const auto focusedCaption = [](cFakeWindow& box) -> std::string {
        cChildElement* const focused = box.form.FindFocused();
        const char* const caption = focused ? focused->GetCaption() : nullptr;
        return caption ? caption : "";
    };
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
            shown = focusedCaption(box);
            box.Key(c.answer);
        };
        EXPECT_EQ(AskConfirm(&form, "Sure?"), c.confirmed) << &c - cases;
        EXPECT_EQ(shown, c.focused) << &c - cases;
    }

    std::string shown;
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

#include "controls/dialogs/message_form.h"

#include "support/fake_window.h"

#include <gtest/gtest.h>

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

#include "lang/library.h"
#include "toolkit/probe.h"

namespace {

TEST(Services, TextsComeFromTheNearestSection)
{
    cProbe form, plain, own, unknown, loose;
    form.section = "wisp::edit";
    own.section = loose.section = "wisp::messages";
    unknown.section = "no::such";
    cFakeWindow window(form, 10, 10);
    for (cProbe* child : {&plain, &own, &unknown})
        form.AttachChild(child, 0, 0, 1, 1);

    EXPECT_STREQ(plain.GetString(3), "Delete (Del)");
    EXPECT_EQ(plain.GetString(5), nullptr);
    EXPECT_STREQ(own.GetString(3), "Information");
    EXPECT_EQ(unknown.GetString(3), nullptr);
    EXPECT_EQ(loose.GetString(1), nullptr);
    EXPECT_STREQ(loose.GetStringVia(&plain, 1), "Yes");

    SetCurrentLanguage(kLangGerman);
    EXPECT_STREQ(own.GetString(1), "Ja");
    SetCurrentLanguage(kLangEnglish);
}

TEST(Services, NeedAWindow)
{
    cProbe form, child;
    form.AttachChild(&child, 0, 0, 1, 1);
    _guardchar<char> pasted;
    EXPECT_EQ(child.RunModal("", 1, 1, std::make_unique<cProbe>(), false), kModalFailed);
    EXPECT_FALSE(child.SetClipboardText("abc") || child.EndModal(1) || child.PostAction());
    EXPECT_EQ(child.GetDPI(), 96);

    cFakeWindow window(form, 10, 10);
    window.onModal = [](cFakeWindow& modal) { modal.form.EndModal(7); };
    EXPECT_EQ(child.RunModal("", 1, 1, std::make_unique<cProbe>(), false), 7);
    EXPECT_FALSE(child.GetClipboardString(pasted));
    EXPECT_TRUE(child.SetClipboardText("abc") && child.GetClipboardString(pasted));
    EXPECT_STREQ(pasted.text, "abc");
}

TEST(Services, CaptionsAreCutToFit)
{
    cProbe element;
    element.SetCaption("caption", 4, false);
    char buffer[3];
    element.CopyCaption(buffer, sizeof buffer);
    EXPECT_STREQ(element.GetCaption(), "capt");
    EXPECT_STREQ(buffer, "ca");
}

} // namespace

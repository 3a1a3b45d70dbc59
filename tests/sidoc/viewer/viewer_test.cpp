/*
 * Drives a viewer inside a fake window with keys, mouse and resizing, and checks its scroll
 * offset, its painting and the links it opens. The fixture puts the viewer into a form that the
 * window shows, and Show brings a page to the state in which input is tried. Offsets follow from
 * lines of 16 in a window of 100 x 80.
 */
#include "sidoc/viewer/viewer.h"

#include "sidoc/test_page.h"
#include "support/fake_window.h"
#include "toolkit/theme.h"

#include <gtest/gtest.h>

namespace {

constexpr int kLineHeight = 16;

class cNotingViewer : public cSiDocViewer
{
public:
    bool OpenLink(const char* link) override
    {
        // Links are appended and not replaced, so a link opened twice or by mistake shows in the
        // comparison.
        opened += link;
        return true;
    }

    std::string opened;
};

class SiDocViewer : public testing::Test
{
protected:
    SiDocViewer() { form.AddChild(&viewer, 0, 0, -1, -1); }

    sPainting Show(const cTestPage& page)
    {
        // SetDocument returns true only for a change here; setting the same root again gives
        // false, as the scrolling test checks.
        EXPECT_TRUE(viewer.SetDocument(&page.Root()));
        window.Paint();
        window.Pump();
        return window.Paint();
    }

    cChildElement form;
    cNotingViewer viewer;
    cFakeWindow window{form, 100, 80};
};

} // namespace

TEST_F(SiDocViewer, ScrollsByKeysAndWheel)
{
    const cTestPage page(Repeated("a<br>", 99) + "last");
    Show(page);
    EXPECT_FALSE(viewer.SetDocument(&page.Root()));
    window.Click({50, 5});
    window.Wheel({50, 5}, false);
    EXPECT_EQ(viewer.GetScrollY(), 15);

    // Arrow keys move by 15, left and right like up and down, and the page keys by the window's
    // 80: 45 + 80 is 125. End stops at 1600 - 80 = 1520, where the last line touches the bottom.
    const std::pair<int, int> steps[] = {
        {kKeyDown, 30}, {kKeyRight, 45},  {kKeyPageDown, 125}, {kKeyUp, 110},
        {kKeyLeft, 95}, {kKeyPageUp, 15}, {kKeyHome, 0},       {kKeyEnd, 100 * kLineHeight - 80}};
    for (const auto& [key, offset] : steps) {
        window.Key(key);
        EXPECT_EQ(viewer.GetScrollY(), offset) << key;
    }
    EXPECT_TRUE(window.Paint().FindText("last"));

    // The view stood at the end of the long page, so this also checks that a new document does not
    // keep the old offset. A page that fits does not scroll.
    const cTestPage brief("first");
    Show(brief);
    window.Key(kKeyDown);
    EXPECT_EQ(viewer.GetScrollY(), 0);
}

TEST_F(SiDocViewer, TakesTheFocusByTabShowsItAndScrolls)
{
    const cTestPage page(Repeated("a<br>", 99) + "last");
    const std::vector<sColour> unfocused = Show(page).pixels;
    window.Key(kKeyTab);
    ASSERT_TRUE(viewer.HasFocus());
    const sPainting focused = window.Paint();
    EXPECT_NE(focused.pixels, unfocused);
    EXPECT_EQ(focused.At(0, 40), ThemeColour(kColourSelection));
    // No click comes before this key, so it arrives only if Tab alone gave the viewer the focus.
    window.Key(kKeyEnd);
    EXPECT_EQ(viewer.GetScrollY(), 100 * kLineHeight - 80);
}

TEST_F(SiDocViewer, KeepsTextClearOfTheBar)
{
    // Seven lines of 16 need 112 pixels, more than the window's 80, so a bar appears. At a height
    // of exactly 112 it must go, and the text gets its width back.
    const cTestPage page("<text a=r>right</text>" + Repeated("<br>a", 6));
    const auto rightEdge = [&] {
        const sPainting painting = window.Paint();
        const sPainting::sText* text = painting.FindText("right");
        return text ? text->box.x + text->box.width : -1;
    };
    Show(page);
    ASSERT_GT(viewer.GetVScrollWidth(), 0);
    EXPECT_EQ(rightEdge(), 100 - viewer.GetVScrollWidth());
    window.Resize(100, 7 * kLineHeight);
    EXPECT_EQ(rightEdge(), 100);
    window.Resize(150, 7 * kLineHeight);
    EXPECT_EQ(rightEdge(), 150);
}

TEST_F(SiDocViewer, FillsItselfWhenThereIsNothingToShow)
{
    const cTestPage empty("");
    // The cast gives both entries the same type, without which the list could not be deduced.
    for (const cSiDocContainer* root : {&empty.Root(), static_cast<const cSiDocContainer*>(nullptr)}) {
        viewer.SetDocument(root, 7);
        EXPECT_EQ(std::ranges::count(window.Paint().pixels, 7), 100 * 80);
    }
}

TEST_F(SiDocViewer, OpensALinkThatIsPressedAndReleased)
{
    // The first link covers x from 0 to 9, the space 10 to 14, and the second link starts at 15.
    const cTestPage page("<link ref=x>ab</link> <link ref=y>cd</link>");
    Show(page);
    window.Move({9, kLineHeight - 1});
    EXPECT_EQ(window.cursor, kCursorHand);
    window.Move({10, 0});
    EXPECT_EQ(window.cursor, kCursorArrow);

    window.Click({0, 0}, kRightButton);
    window.Click({0, kLineHeight});
    // Pressing one link and releasing over another opens neither, and the second release has no
    // press of its own.
    window.Press({0, 0});
    window.Release({15, 0});
    window.Release({0, 0});
    EXPECT_EQ(viewer.opened, "");
    window.Click({15, 0});
    EXPECT_EQ(viewer.opened, "y");

    viewer.SetDocument(nullptr);
    // The areas of the old page must go with it, or a link could be found where nothing is shown.
    EXPECT_FALSE(viewer.LinkAt(0, 0));
}

TEST(SiDocViewerText, ShowsEveryCharacterOfWordsWiderThanALine)
{
    std::string japanese;
    // Each of these characters takes 3 bytes in UTF-8, so this gives at least 2000 of them.
    while (japanese.size() < 2000 * 3)
        japanese += "日本語の文章は空白なしで書かれます";
    const std::string url = "https://example.com/" + Repeated("path/", 56);
    for (const std::string& source : {japanese, url}) {
        const cTestPage page(source);
        cChildElement form;
        cSiDocViewer viewer;
        cFakeWindow window{form, 300, 4000};
        form.AddChild(&viewer, 0, 0, -1, -1);
        ASSERT_TRUE(viewer.SetDocument(&page.Root()));
        window.Paint();
        window.Pump();
        const sPainting painting = window.Paint();
        std::string shown;
        for (const auto& line : painting.texts) {
            EXPECT_LE(line.box.x + line.box.width, 300) << line.text;
            shown += line.text;
        }
        EXPECT_GT(painting.texts.size(), 1u);
        // Neither source has a space, so the pieces joined without a separator must give it back
        // exactly; a lost or repeated character at a break would show.
        EXPECT_TRUE(shown == source) << shown.size() << " of " << source.size() << " bytes shown";
    }
}

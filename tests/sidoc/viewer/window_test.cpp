/*
 * Scrolls the viewer to the end of a page higher than 65536 and checks that the last link is drawn
 * there and can be clicked. A script named xdg-open, put first in PATH, records what the click
 * hands over, which must be the link's target as text and not a command that was run.
 */
#include "sidoc/test_page.h"
#include "sidoc/viewer/viewer.h"
#include "support/test_window.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kWidth = 410;
constexpr int kHeight = 290;

class cPageForm : public cChildElement
{
public:
    explicit cPageForm(const cTestPage& page) { viewer.SetDocument(&page.Root()); }
    void OnCreate() override { AddChild(&viewer, 0, 0, -1, -1); }

    cSiDocViewer viewer;
};

} // namespace

TEST(SiDocViewerWindow, ReachesTheLinkAtTheEndOfAVeryHighDocument)
{
    const cTempFolder folder;
    // printf repeats its format for each argument, so a target split at its space would be
    // recorded as [touch][...] and not as one bracketed text.
    WriteWholeFile(folder / "xdg-open", "#!/bin/sh\nprintf '[%s]' \"$@\" >> " + folder / "opened");
    chmod((folder / "xdg-open").c_str(), 0755);
    setenv("PATH", (folder.Path() + ":" + getenv("PATH")).c_str(), true);

    const std::string command = "touch " + folder / "ran";
    const cTestPage page(Repeated("line<br>", 5000) + "<link ref='" + command + "'><img src=./sample.png></link>");
    cTestWindow window(std::make_unique<cPageForm>(page), kWidth, kHeight);
    cSiDocViewer& viewer = window.Form<cPageForm>().viewer;
    ASSERT_TRUE(Eventually([&] { return viewer.GetContentHeight() > 65536; }));

    window.Click(200, 5);
    window.Keys("End");
    const sScreenshot end = window.Screenshot();
    // Inside the focus frame, which the click has brought.
    EXPECT_EQ(end.At(1, kHeight - 30), kSampleTop);
    EXPECT_EQ(end.At(39, kHeight - 2), kSampleBottom);

    window.Click(20, kHeight - 10);
    EXPECT_EQ(ReadWholeFile(folder / "opened"), "[" + command + "]");
    EXPECT_NE(access((folder / "ran").c_str(), F_OK), 0);
}

/*
 * Checks the progress bar, its status text and the forms and controls that run a job in a thread
 * of their own. The endless job stops only when told to, so a test that gets its 42 has seen the
 * whole way from the stop request to the result. Since the job runs beside the test, the tests
 * pump the window until the expected state shows.
 */
#include "controls/dialogs/progress_form.h"
#include "controls/progress/progress_child.h"
#include "controls/progress/progress_status.h"
#include "controls/standard/host_form.h"
#include "support/fake_window.h"

#include <gtest/gtest.h>

namespace {

// Reports until it is stopped.
template <typename Base>
class cEndlessWork : public Base
{
public:
    // Joined in this destructor, while the Run that the thread executes still has its object.
    ~cEndlessWork() override { this->StopAndJoin(); }

    int Run() override
    {
        while (this->OnProgress(50))
            SleepMs(1);
        return 42;
    }
};

// Compares only the beginning, so the changing rest of a status line does not matter.
bool ShowsText(cFakeWindow& window, std::string_view start)
{
    return std::ranges::any_of(window.Paint().texts, [&](const auto& text) { return text.text.starts_with(start); });
}

} // namespace

TEST(ProgressBar, FollowsItsValueUpAndDownToZero)
{
    cHostForm<cProgressChild> form({0, 0, 100, 22});
    cProgressChild& bar = form.control;
    cFakeWindow window(form, 100, 22);
    bar.SetRange(200);
    const auto filled = [&] {
        const sPainting painting = window.Paint();
        // These are the 100 pixels of row 10 in a window 100 wide. The bar fills at most 98 of
        // them: 100 of 200 gives 49, 999 is held at 200 and gives 98, and -5 is held at 0.
        return std::ranges::count(painting.pixels.begin() + 1000, painting.pixels.begin() + 1100,
                                  MakeColour(0x84, 0xDD, 0x69));
    };
    for (const auto& [value, pixels] : {std::pair(100, 49), {999, 98}, {-5, 0}}) {
        bar.SetProgress(value, false);
        window.PumpUntil([&] { return bar.GetShownValue() == std::clamp(value, 0, 200); });
        window.Pump();
        EXPECT_EQ(filled(), pixels) << value;
    }
    bar.EndProgress(true);
    EXPECT_EQ(window.Paint().At(50, 10), kWhite);
}

TEST(ProgressBar, DoesNotWaitForAThreadThatNeverStarted)
{
    // This bar is never put into a window; SetProgress must still return, and the shown value
    // stays 0.
    cProgressChild bar;
    bar.SetProgress(1, false);
    EXPECT_EQ(bar.GetShownValue(), 0);
}

TEST(ProgressStatus, EstimatesAndCutsSafely)
{
    const char* const format = "%s %.01f %02d:%02d:%02d %02d:%02d:%02d";
    // The percentage is cut, not rounded: 45.67 gives 45.6. The time left is 73.5 s * 54.33 /
    // 45.67, about 87 s or 00:01:27. With almost no progress the estimate stops at 1193:02:47,
    // which is 4294967 s, the most that 32 bits of milliseconds hold.
    EXPECT_EQ(StatusWithEstimate(format, "A", 45.67, 73500).View(), "A 45.6 00:01:13 00:01:27");
    EXPECT_EQ(StatusWithEstimate(format, "A", 1e-300, 1000).View(), "A 0.0 00:00:01 1193:02:47");
    std::string caption;
    while (caption.size() < 300)
        caption += "ж";
    // The letter takes two bytes, so 254 bytes are 127 whole letters, and one byte more would end
    // in half a letter.
    EXPECT_EQ(StatusWithoutEstimate("%s", caption.c_str(), 0).View(), caption.substr(0, 254));
}

TEST(ProgressForm, EndsWithTheResultOfTheStoppedJob)
{
    cChildElement form;
    cFakeWindow window(form, 100, 100);
    const char* status = "Operation progress: 50.0%";
    // The status is captured by reference, so the same handler serves the second form. After
    // Escape the form stays until the job has stopped.
    window.onModal = [&](cFakeWindow& progress) {
        progress.PumpUntil([&] { return ShowsText(progress, status); });
        progress.Key(kKeyEscape);
        progress.PumpUntil([&] { return progress.HasEnded(); });
    };
    EXPECT_EQ(RunProgressForm(&form, std::make_unique<cEndlessWork<cStdBasicProgressForm>>(), "Work"), 42);
    status = "Operation is in progress";
    EXPECT_EQ(RunProgressForm(&form, std::make_unique<cEndlessWork<cStdUnknownProgressForm>>(), "Work"), 42);
}

TEST(ProgressChild, WakesAPausedJobToStopIt)
{
    cHostForm<cEndlessWork<cStdUnknownProgressChild>> form({0, 0, 600, 40});
    cFakeWindow window(form, 600, 40);
    ASSERT_TRUE(form.control.EnablePause());
    ASSERT_TRUE(form.control.Start("Copy"));
    window.PumpUntil([&] { return ShowsText(window, "Copy is in progress"); });
    form.control.Pause();
    EXPECT_TRUE(ShowsText(window, "Resume"));
    // The form may not close while the job exists, even a paused one.
    EXPECT_FALSE(form.QueryCanClose());
    window.Click({590, 9});
    // Asking empties the notes, so the 7 has to arrive alone.
    window.PumpUntil([&] { return form.TakeNotes() == "7"; });
}

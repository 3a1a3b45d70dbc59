/*
 * Checks that threads other than the GUI thread can make requests of a form, and that none of them
 * stays blocked when the form ends. The first test makes its calls from the test's own thread. The
 * second runs forms whose five workers post, send, repaint, open children and switch the language
 * all at once, until the form's destructor stops and joins them.
 */
#include "noting_form.h"

#include "lang/library.h"
#include "xwin/ui_fonts.h"
#include "xwin/window_request_target.h"

#include <atomic>
#include <thread>

namespace {

struct cAnsweringForm : cChildElement {
    void OnCreate() override { EndModal(42); }
};

TEST_F(FormWindow, WakesForAWorker)
{
    EXPECT_EQ(form.RunModal("Child", 50, 50, std::make_unique<cAnsweringForm>(), false), 42);
    EXPECT_EQ(form.RunPopup(0, 0, 50, 50, std::make_unique<cAnsweringForm>()), 42);
    // Gives the GUI thread time to fall idle, so that EndModal has to wake it.
    Settle();
    form.EndModal(9);
    EXPECT_EQ(window.Result(), 9);
}

// Its workers keep on asking things of it until its destructor stops them.
class cBesiegedForm : public cChildElement
{
public:
    static inline std::atomic<int> liveChildren = 0;

    explicit cBesiegedForm(int postsToEnd) : m_postsToEnd(postsToEnd) {}

    void OnCreate() override
    {
        Repeat([this](int turn) {
            // The post precedes EndModal on the same thread. With m_postsToEnd at 0 the form may
            // be ending while OnCreate is still starting the other workers.
            PostCode(kFirstPost + turn);
            if (turn == m_postsToEnd)
                EndModal(turn);
        });
        Repeat([this](int) { SendRequest(std::make_unique<cSentChildAction>(kActionFirstOwn)); });
        Repeat([this](int) { Invalidate(); });
        Repeat([this](int) {
            // A child that is asked for while the form ends is refused with kModalFailed, and must
            // be deleted all the same.
            const int result = RunModal("Child", 30, 30, std::make_unique<cChild>(), false);
            EXPECT_TRUE(result == 42 || result == kModalFailed) << result;
        });
        Repeat([](int turn) {
            // Switches font and language while OnPaint draws with both.
            SetCurrentLanguage(turn % kLanguageCount);
            SelectUIFaceForLanguage(nullptr);
        });
    }

    bool OnAction(cChildElement*, cChildAction* action) override
    {
        if (action->code >= kFirstPost) {
            // Posts must arrive in order, with none missing or doubled: turn 0 as 100, turn 1 as
            // 101 and so on.
            EXPECT_EQ(action->code, m_nextPost++);
        }
        return true;
    }

    void OnPaint(cCanvas& canvas) override
    {
        canvas.SelectFont(GetDefaultFont());
        canvas.DrawTextEx(0, 0, 100, 50, eTextAlign::Left, 0, GetString(0), nullptr, true);
    }

    const char* GetStringSection() const override { return "wisp::edit"; }

private:
    // Must lie above kActionFirstOwn, or OnAction would take the sent requests for posts.
    static constexpr int kFirstPost = 100;

    struct cChild : cAnsweringForm {
        cChild() { ++liveChildren; }
        ~cChild() override { --liveChildren; }
    };

    void Repeat(std::function<void(int turn)> work)
    {
        m_workers.emplace_back([work](std::stop_token stop) {
            for (int turn = 0; !stop.stop_requested(); ++turn) {
                work(turn);
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    }

    const int m_postsToEnd;
    int m_nextPost = kFirstPost;
    // Must stay the last member. It is destroyed first, and its threads are stopped and joined
    // while the fields they use still exist.
    std::vector<std::jthread> m_workers;
};

TEST(Workers, AreAllReleasedWhenTheirFormEnds)
{
    // Gives 0, 1, 2, 3, 4, 6, 8, 11 and so on: close together at first, where the end falls into
    // the start of the workers, and wider later.
    for (int posts = 0; posts < 400; posts += 1 + posts / 4) {
        EXPECT_EQ(OnGui([=] {
                      return TestWindowMaker().RunModalWindow("", 100, 50, std::make_unique<cBesiegedForm>(posts));
                  }),
                  posts);
        EXPECT_EQ(cBesiegedForm::liveChildren, 0);
    }
}

} // namespace

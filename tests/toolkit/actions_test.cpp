/*
 * Follows actions from elements and worker threads to their handlers, which run when the test
 * pumps a fake window. Notifications rise to the parent, while a request goes to its element
 * alone, and its sender may wait for the answer. Elements, windows and senders are destroyed at
 * awkward moments, and the tests check that nothing is written to what is gone and that no sender
 * hangs. The main thread plays the GUI thread, so it must pump before it joins a waiting worker.
 */
#include "lang/library.h"
#include "toolkit/action_queue.h"
#include "toolkit/probe.h"

#include <atomic>
#include <cstring>

namespace {

constexpr int kAsk = kActionFirstOwn;

auto Question(int& answer)
{
    return std::make_unique<cQuestionAction<int>>(kAsk, answer);
}

// The cast throws for an action of another type, so a wrong one cannot be answered unnoticed.
void Answer(cChildAction& action, int answer)
{
    dynamic_cast<cQuestionAction<int>&>(action).answer = answer;
}

// Tells when a worker's request has been queued.
struct cWatchedWindow : cFakeWindow {
    using cFakeWindow::cFakeWindow;

    bool PostRequest(cChildElement* element) override
    {
        const bool posted = cFakeWindow::PostRequest(element);
        // Set after the base class has queued the request, so whoever wakes up finds it in the
        // queue.
        requested = true;
        requested.notify_all();
        return posted;
    }

    std::atomic<bool> requested = false;
};

TEST(Actions, NotificationsBubbleInOrderAndRequestsDoNot)
{
    cProbe form, child;
    form.AttachChild(&child, 0, 0, 1, 1);
    // The call reports false, but the code is kept and is the first one delivered below.
    EXPECT_FALSE(child.PostCode(10)) << "no window yet";
    cFakeWindow window(form, 10, 10);
    std::vector<int> codes;
    form.onAction = [&](cChildElement*, cChildAction& action) {
        codes.push_back(action.code);
        // Posted while the notifications are being delivered, so 13 waits for the next round
        // instead of extending this one.
        if (action.code == 11)
            child.PostCode(13);
        return action.code != 10;
    };
    child.PostCode(11);
    child.PostAction();
    // Goes to the child's own handler, which is why 12 is missing from the form's codes.
    child.PostRequest(std::make_unique<cChildAction>(12));

    EXPECT_FALSE(form.DispatchNotifications(&child));
    EXPECT_EQ(codes, (std::vector{10, 11, 0}));
    window.Pump();
    EXPECT_EQ(codes, (std::vector{10, 11, 0, 13}));
}

TEST(Actions, AHandlerMayDestroyItsElement)
{
    struct cCounted : cChildAction {
        explicit cCounted(int& counter) : done(counter) {}
        // Counts the actions that are finished with, whether a handler has seen them or not.
        void Done() override { ++done; }
        int& done;
    };
    struct cSuicide : cChildElement {
        bool OnAction(cChildElement*, cChildAction*) override
        {
            // The object is gone after this, so the caller may not use the element again, not even
            // to pass the action on.
            delete this;
            return false;
        }
    };
    cProbe form;
    cFakeWindow window(form, 10, 10);
    int bubbled = 0, done = 0;
    form.onAction = [&](cChildElement*, cChildAction&) { return ++bubbled; };
    auto* const child = new cSuicide;
    form.AttachChild(child, 0, 0, 1, 1);
    child->PostAction(std::make_unique<cCounted>(done));
    child->PostAction(std::make_unique<cCounted>(done));
    child->PostRequest(std::make_unique<cCounted>(done));
    window.Pump();
    // The form hears nothing from the destroyed child, and yet all three actions are finished.
    EXPECT_EQ(bubbled, 0);
    EXPECT_EQ(done, 3);
}

TEST(Actions, ASenderGetsItsAnswerOrKeepsItsDefault)
{
    enum eFate { kAnswered, kElementDestroyed, kWindowGone };
    for (const eFate fate : {kAnswered, kElementDestroyed, kWindowGone}) {
        cProbe form;
        auto child = std::make_unique<cProbe>();
        cWatchedWindow window(form, 10, 10);
        form.AttachChild(child.get(), 0, 0, 1, 1);
        child->onAction = [](cChildElement*, cChildAction& action) { return Answer(action, 42), true; };

        int answer = -1;
        // The call keeps the worker waiting until the request is settled. It returns true even if
        // nobody answers, and the variable then keeps its -1.
        std::thread worker([&answer, target = child.get()] { EXPECT_TRUE(target->SendRequest(Question(answer))); });
        // Without this wait the child could be destroyed before the worker had called it.
        window.requested.wait(false);
        if (fate == kElementDestroyed)
            child.reset();
        if (fate == kWindowGone)
            form.DetachWindow();
        window.Pump();
        worker.join();
        EXPECT_EQ(answer, fate == kAnswered ? 42 : -1);
    }
}

TEST(Actions, ARequestThatCannotBeSentIsTakenBack)
{
    cProbe form;
    int answer = 0;
    EXPECT_FALSE(form.SendRequest(Question(answer)));
    cFakeWindow window(form, 10, 10);
    // The thread that would have to handle the request cannot also wait for it.
    EXPECT_FALSE(form.SendRequest(Question(answer))) << "from the GUI thread";
    form.onAction = [](cChildElement*, cChildAction&) { return ADD_FAILURE(), true; };
    // Neither refused request may still be queued, since each refers to a variable of its caller.
    // A leftover would reach the handler and fail the test.
    form.DispatchRequests(&form);
}

TEST(Actions, ASenderThatHasLeftIsNotWrittenTo)
{
    for (const bool duringHandler : {false, true}) {
        cProbe form;
        cFakeWindow window(form, 10, 10);
        int answer = -1, handled = 0;
        auto action = Question(answer);
        auto sender = std::make_unique<cActionSender>();
        ASSERT_TRUE(sender->Watch(*action));
        form.PostRequest(std::move(action));
        form.onAction = [&](cChildElement*, cChildAction& question) {
            // The sender leaves while its question is being handled. The answer then goes into the
            // action, but no longer into the variable.
            sender.reset();
            Answer(question, 42);
            return ++handled;
        };
        if (!duringHandler)
            sender.reset();
        window.Pump();
        EXPECT_EQ(answer, -1);
        // If the sender left before the pump, the handler is not called at all. If it leaves
        // inside the handler, there is one call.
        EXPECT_EQ(handled, duringHandler);
    }
}

TEST(Actions, AWorkersInvalidationsAreMerged)
{
    cProbe form, child;
    cFakeWindow window(form, 100, 100);
    form.AttachChild(&child, 10, 10, 50, 50);
    // Forgets what attaching the child may have recorded.
    window.invalidated.clear();
    std::thread([&] {
        child.Invalidate({1, 2, 3, 4});
        child.Invalidate({20, 20, 99, 5});
    }).join();
    window.Pump();
    // The rectangles are position and size. The first covers 11, 12 to 14, 16 in the window. The
    // second is cut at the child's edge of 50 and covers 30, 30 to 60, 35. One rectangle around
    // both remains.
    EXPECT_EQ(window.invalidated, (std::vector<sRectEdges>{{11, 12, 60, 35}}));
}

TEST(Actions, WorkersCarryOnWhileTheirFormIsDestroyed)
{
    for (int round = 0; round < 30; ++round) {
        auto form = std::make_unique<cProbe>();
        cProbe labels[3];
        form->section = "wisp::progress";
        cFakeWindow window(*form, 100, 100);
        int received = 0;
        // Declared after the labels and the window, so it is destroyed first: the threads are
        // stopped and joined while these still exist.
        std::vector<std::jthread> workers;
        for (cProbe& label : labels) {
            form->AddChild(&label, 0, 0, -1, -1);
            // Each label has its own counter, so its codes must arrive in order and without gaps.
            // The handlers run on the pumping thread, which is why the shared count needs no lock.
            label.onAction = [&received, next = 100](cChildElement*, cChildAction& action) mutable {
                if (action.code != kAsk) {
                    EXPECT_EQ(action.code, next++);
                }
                return ++received;
            };
            workers.emplace_back([&label](std::stop_token stop) {
                for (int code = 100, answer = 0; !stop.stop_requested(); ++code) {
                    const char* const text = label.GetString(0);
                    label.PostCode(code);
                    label.Invalidate();
                    // The text fetched above must stay readable although the language changes in
                    // between, here or in another worker.
                    SetCurrentLanguage(code % kLanguageCount);
                    label.SendRequest(Question(answer));
                    EXPECT_TRUE(!text || std::strlen(text) > 0);
                }
            });
        }
        window.PumpUntil([&] {
            window.Resize(100 + received, 100);
            // Round 0 stops after 1 action and round 29 after 30, so the form disappears at
            // different moments of the workers' loops.
            return received > round;
        });
        // Has to release the workers that wait for an answer, or joining them at the end of the
        // round would hang.
        form->DetachWindow();
        form.reset();
    }
}

} // namespace

/*
 * Lets a test thread drive windows that live on another thread. The first call that needs the
 * toolkit starts a detached thread, which runs the event loop and hands back its window maker and
 * an inbox element. Tests reach the windows by posting work to that inbox and waiting on a future,
 * while keys and clicks come from xdotool processes through the X server. The functions that send
 * input settle before they return, so the next check sees its effect. Waiting calls must come from
 * outside the GUI thread, since they block until its loop has served them.
 */
#include "support/test_window.h"

#include "support/tools.h"
#include "x11/event_loop.h"
#include "x11/form_window.h"
#include "x11/framework.h"
#include "x11/window_requests.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

namespace {

// Takes the test's work in a window that nobody sees, so that any loop that is running serves it.
class cWorkInbox : public cChildElement
{
public:
    void Post(std::function<void()> work)
    {
        // An element of its own for each piece: work that runs a modal loop would hold up the rest of its batch.
        auto* const piece = new cPiece(std::move(work));
        piece->PostAction();
        GetWindow()->PostNotification(piece);
    }

private:
    struct cPiece : cChildElement {
        explicit cPiece(std::function<void()> work) : work(std::move(work)) {}

        bool OnAction(cChildElement*, cChildAction*) override
        {
            // The piece owns itself and goes before the work runs, so the work is moved to a local
            // first. Nothing after the delete may touch a member.
            const auto run = std::move(work);
            delete this;
            run();
            return true;
        }

        std::function<void()> work;
    };
};

struct sGui {
    cWindowMaker* maker;
    cWorkInbox* inbox;
};

// When the toolkit does not start, the promise is destroyed unset. The waiting `get()` in Gui()
// then throws instead of hanging, and the next call of Gui() tries again.
void RunGui(std::promise<sGui> started)
{
    const auto maker = StartToolkit(nullptr, nullptr, 0);
    if (!maker)
        return;
    auto* const inbox = new cWorkInbox;
    const std::unique_ptr<cWindowHolder> window(
        cXTranslator(nullptr, nullptr).CreatePopup(-10, -10, 1, 1, inbox, false));
    // Must come before RunLoop, which blocks: the test thread is waiting for these pointers. They
    // point to objects that this function keeps alive while the loop runs.
    started.set_value({maker.get(), inbox});
    maker->RunLoop();
}

const sGui& Gui()
{
    static const sGui gui = [] {
        std::promise<sGui> started;
        auto outcome = started.get_future();
        std::thread(RunGui, std::move(started)).detach();
        return outcome.get();
    }();
    return gui;
}

void Require(const char* what, const std::function<bool()>& condition)
{
    if (!Eventually(condition))
        throw std::runtime_error(std::string("Waited in vain until ") + what);
}

// The window and the modal windows above it.
std::vector<cXWnd*> StackOf(Window id)
{
    std::vector<cXWnd*> stack;
    // Walks from the given window to its modal child and on, until an id has no live window. A
    // form with a dialog that has a popup open gives three entries, the form first and the popup
    // last. A window that is gone gives none.
    while (cXWnd* window = FindLiveWindow(id)) {
        stack.push_back(window);
        id = window->GetModalChild();
    }
    return stack;
}

// For the GUI thread only. Inside OnGui, the exception travels through the future to the test
// thread; in a polled condition it ends the wait at once.
cXWnd& FrontOf(Window id)
{
    const auto stack = StackOf(id);
    if (stack.empty())
        throw std::runtime_error("The window is gone");
    return *stack.back();
}

} // namespace

cWindowMaker& TestWindowMaker()
{
    return *Gui().maker;
}

void PostToGui(std::function<void()> work)
{
    Gui().inbox->Post(std::move(work));
}

bool Eventually(const std::function<bool()>& condition)
{
    // The condition is tried at least once, as the deadline is looked at only after a failed try.
    const auto deadline = std::chrono::steady_clock::now() + kTestPatience;
    while (!OnGui(condition)) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void Settle()
{
    Require("the GUI thread is idle", [] {
        // The round trip brings in the events of all earlier requests, so that XPending counts
        // them too. If there are some, this check fails and the loop handles them before the next
        // one.
        XSync(MainDisplay(), False);
        return XPending(MainDisplay()) == 0 && !HasWindowRequests();
    });
}

void Xdotool(const std::string& arguments)
{
    // The shell reads the arguments, so callers must quote free text.
    RunTool("LC_ALL=C.UTF-8 xdotool " + arguments);
    Settle();
}

void SendClientMessage(const std::string& windowId, const char* type, const std::vector<long>& words)
{
    OnGui([&] {
        Display* const stranger = XOpenDisplay(nullptr);
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = std::stoul(windowId);
        event.xclient.message_type = type ? XInternAtom(stranger, type, False) : kXNone;
        event.xclient.format = 32;
        // `data.l` has room for five words; those not given stay zero.
        std::ranges::copy(words, event.xclient.data.l);
        XSendEvent(stranger, event.xclient.window, False, NoEventMask, &event);
        XCloseDisplay(stranger);
    });
    Settle();
}

cTestWindow::cTestWindow(std::unique_ptr<cChildElement> form, int width, int height, bool resizable, const char* title)
    : m_form(form.get())
{
    // Taken before the form is handed over, as `m_form` alone can't tell whether the form still
    // exists.
    const auto known = OnGui([this] { return cElementRef(m_form); });
    m_result = StartOnGui([=, form = std::move(form)]() mutable {
        return TestWindowMaker().RunModalWindow(title, width, height, std::move(form), nullptr, resizable);
    });
    // A form may end as soon as it is created.
    Require("the window has the focus", [&] {
        if (!known)
            return true;
        m_id = m_form->GetNativeWindow()->GetId();
        return FrontOf(m_id).HasInputFocus();
    });
    Settle();
}

cTestWindow::~cTestWindow()
{
    // The stack is collected before the first window is ended. It is empty when the form has
    // already ended.
    OnGui([this] {
        for (cXWnd* window : StackOf(m_id))
            window->EndModal(0);
    });
    Result();
}

int cTestWindow::Result()
{
    if (m_result.wait_for(kTestPatience) != std::future_status::ready)
        throw std::runtime_error("The form does not end");
    // The future is shared, so a test may ask for the result and the destructor can still ask
    // again.
    return m_result.get();
}

std::string cTestWindow::FrontId() const
{
    return std::to_string(OnGui([this] { return FrontOf(m_id).GetId(); }));
}

sRect cTestWindow::FrontRect() const
{
    sRect rect;
    OnGui([&] { FrontOf(m_id).GetWindowRect(rect); });
    return rect;
}

void cTestWindow::AwaitChildren(int count) const
{
    // The count must match exactly: 0 waits until the form stands alone. Comparing sizes first
    // keeps FrontOf from throwing on an empty stack.
    Require("the front window has the focus",
            [&] { return std::ssize(StackOf(m_id)) == count + 1 && FrontOf(m_id).HasInputFocus(); });
    Settle();
}

void cTestWindow::Keys(const std::string& keys) const
{
    Xdotool("key " + keys);
}

void cTestWindow::Type(const std::string& text) const
{
    // The `--` keeps a text such as "-5" from being read as an option.
    Xdotool("type -- " + ShellQuote(text));
}

void cTestWindow::Pointer(int x, int y, const std::string& then) const
{
    const sRect window = FrontRect();
    // With the front window at 100,50, a click at 5,7 becomes "mousemove 105 57 click 1".
    Xdotool("mousemove " + std::to_string(window.x + x) + " " + std::to_string(window.y + y) + " " + then);
}

void cTestWindow::MoveTo(int x, int y) const
{
    Pointer(x, y, "");
}

void cTestWindow::Click(int x, int y, int button) const
{
    Pointer(x, y, "click " + std::to_string(button));
}

void cTestWindow::Press(int x, int y, int button) const
{
    Pointer(x, y, "mousedown " + std::to_string(button));
}

void cTestWindow::Release(int x, int y, int button) const
{
    Pointer(x, y, "mouseup " + std::to_string(button));
}

void cTestWindow::RequestClose() const
{
    SendClientMessage(FrontId(), "WM_PROTOCOLS",
                      {static_cast<long>(OnGui([] { return InternAtom("WM_DELETE_WINDOW"); }))});
}

std::string cTestWindow::Dump() const
{
    Settle();
    return RunTool("xwd -silent -nobdrs -id " + FrontId());
}

sScreenshot cTestWindow::Screenshot() const
{
    const std::string bytes = RunTool("convert xwd:- -depth 8 rgb:-", Dump());
    const sRect window = FrontRect();
    sScreenshot shot{window.width, window.height, {}};
    // Three bytes make a pixel, row by row. In a window 4 wide, the pixel at x 1, y 2 is number 9
    // and starts at byte 27.
    for (size_t at = 0; at + 2 < bytes.size(); at += 3)
        shot.pixels.push_back(MakeColour(bytes[at], bytes[at + 1], bytes[at + 2]));
    return shot;
}

void cTestWindow::SaveScreenshot(const std::string& pngPath) const
{
    RunTool("convert xwd:- " + ShellQuote(pngPath), Dump());
}

bool AnotherProgramCanGrabThePointer()
{
    Display* const display = XOpenDisplay(nullptr);
    const int outcome = XGrabPointer(display, DefaultRootWindow(display), False, 0, GrabModeAsync, GrabModeAsync,
                                     kXNone, kXNone, CurrentTime);
    // Closing the connection also releases the pointer if the grab succeeded.
    XCloseDisplay(display);
    return outcome == GrabSuccess;
}

// Runs forms in real windows, on a GUI thread of their own, while the test drives them from outside as a user would.
// For test programs declared with DISPLAY that use the library test_window. Whatever times out throws.
#pragma once

#include "toolkit/element.h"
#include "xwin/window_maker.h"

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

// Starts the GUI thread and the toolkit on first use.
cWindowMaker& TestWindowMaker();
void PostToGui(std::function<void()> work);

// Has the GUI thread start the work, which may run a modal window.
template <typename Work>
auto StartOnGui(Work work)
{
    const auto task = std::make_shared<std::packaged_task<decltype(work())()>>(std::move(work));
    auto outcome = task->get_future();
    PostToGui([task] { (*task)(); });
    return outcome;
}

inline constexpr std::chrono::seconds kTestPatience{60};

template <typename Result>
Result Await(std::future<Result> outcome)
{
    if (outcome.wait_for(kTestPatience) != std::future_status::ready)
        throw std::runtime_error("The work does not end");
    return outcome.get();
}

// Does the work on the GUI thread and gives its result. This is how a test touches an element that is on show.
template <typename Work>
auto OnGui(Work work)
{
    return Await(StartOnGui(std::move(work)));
}

// Asks the GUI thread until the condition holds. False when it never does.
[[nodiscard]] bool Eventually(const std::function<bool()>& condition);
// Returns once the GUI thread has handled, and painted, all that has reached the X server.
void Settle();

struct sScreenshot {
    int width = 0;
    int height = 0;
    std::vector<sColour> pixels;

    sColour At(int x, int y) const { return pixels.at(y * width + x); }
};

// A form that is shown, with the input focus, from construction until it ends or this is destroyed.
//
// The user's side works on the front window: the form's own, or the modal child or popup that it has open. Positions
// are in that window.
class cTestWindow
{
public:
    cTestWindow(std::unique_ptr<cChildElement> form, int width, int height, bool resizable = false,
                const char* title = "Test");
    ~cTestWindow();

    // Valid until the form ends.
    template <typename Class = cChildElement>
    Class& Form() const
    {
        return static_cast<Class&>(*m_form);
    }
    // Waits for the form to end.
    int Result();

    // X window ids, as the tools take them.
    std::string Id() const { return std::to_string(m_id); }
    std::string FrontId() const;
    // On the screen.
    sRect FrontRect() const;
    // Waits until that many modal windows are open above the form, and the front one has the focus.
    void AwaitChildren(int count) const;

    // In xdotool's words: "ctrl+a Return".
    void Keys(const std::string& keys) const;
    // Only characters of the current layout (see setxkbmap): for others xdotool remaps a key so briefly that they get
    // lost.
    void Type(const std::string& text) const;
    void MoveTo(int x, int y) const;
    // X's buttons: 1 left, 3 right, 4 and 5 the wheel.
    void Click(int x, int y, int button = 1) const;
    void Press(int x, int y, int button = 1) const;
    void Release(int x, int y, int button = 1) const;
    // As the window manager's close button does.
    void RequestClose() const;

    sScreenshot Screenshot() const;
    void SaveScreenshot(const std::string& pngPath) const;

private:
    void Pointer(int x, int y, const std::string& then) const;
    std::string Dump() const;

    cChildElement* m_form;
    unsigned long m_id = 0;
    std::shared_future<int> m_result;
};

// Runs xdotool and settles.
void Xdotool(const std::string& arguments);
// Sends a window a ClientMessage from a connection of its own. The type may be null.
void SendClientMessage(const std::string& windowId, const char* type, const std::vector<long>& words);
// False while one of our windows holds it.
bool AnotherProgramCanGrabThePointer();

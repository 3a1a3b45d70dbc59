#pragma once

#include "support/recording_canvas.h"
#include "toolkit/element.h"
#include "xwin/window_request_target.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

// A window without a display. It shows a form that the test owns, plays the user and notes what the form asks of it.
// Every input is followed by the actions that it posted. Texts are English until the test switches the language, and
// fonts are cFakeFont. Declare it after its form, so that it goes first.
//
//     cMyForm form;
//     cFakeWindow window(form, 300, 200);
//     window.Click(form.okButton);
//     EXPECT_EQ(window.result, 1);
class cFakeWindow : public cWindowRequestTarget
{
public:
    static constexpr sSize kScreen{1280, 1024};

    // Creates and activates the form.
    cFakeWindow(cChildElement& shown, int width, int height) : cFakeWindow(shown, {100, 50, width, height}, nullptr) {}
    ~cFakeWindow() override;

    // Delivers wake-ups until there are none.
    void Pump();
    // Also waits for those of workers. The condition is tested at least every few milliseconds; after a minute it
    // throws.
    void PumpUntil(const std::function<bool()>& condition);
    // Of the whole form.
    sPainting Paint();

    // In the form's coordinates.
    sPoint CentreOf(cChildElement& element);
    void Move(sPoint at);
    void Press(sPoint at, int button = kLeftButton, bool ctrl = false, bool shift = false);
    void Release(sPoint at, int button = kLeftButton, bool ctrl = false, bool shift = false);
    void Click(sPoint at, int button = kLeftButton, bool ctrl = false, bool shift = false);
    void Click(cChildElement& element) { Click(CentreOf(element)); }
    void DoubleClick(sPoint at);
    void Wheel(sPoint at, bool up, bool horizontal = false);
    void Key(int key, bool shift = false, bool ctrl = false, bool alt = false);
    // The characters of a UTF-8 text, without key codes.
    void Type(const char* text);
    void Resize(int width, int height) { MoveResize(rect.x, rect.y, width, height); }

    // Plays the user in each modal form or popup that is opened from here or from those. One that has not ended when
    // this returns is closed with 0. Without it, opening one throws.
    std::function<void(cFakeWindow& modal)> onModal;

    cChildElement& form;
    sRect rect; // on the screen
    std::string title;
    std::optional<int> result; // of EndModal; a worker's is safe to read through HasEnded
    std::vector<sRectEdges> invalidated;
    std::vector<cFakeWindow*> popups; // the open ones that run no loop
    std::string clipboard;
    sSize minSize{kNoSizeLimit, kNoSizeLimit};
    sSize maxSize{kNoSizeLimit, kNoSizeLimit};
    int cursor = kCursorArrow;
    bool captured = false;
    bool closed = false;

    bool HasEnded();

    void EndModal(int modalResult) override;
    void Invalidate(const sRectEdges* area) override;
    bool PostNotification(cChildElement* element) override { return Post({element, false}); }
    bool PostRequest(cChildElement* element) override { return Post({element, true}); }
    // Unlike a real window's, these two are for the test's own thread.
    int RunModalChild(const char* caption, int width, int height, std::unique_ptr<cChildElement> modalForm,
                      bool resizable) override;
    int RunModalPopup(int x, int y, int width, int height, std::unique_ptr<cChildElement> element) override;
    cWindowHolder* CreatePopup(int x, int y, int width, int height, cChildElement* element, bool takeFocus) override;

    void Close() override { closed = true; }
    bool Iconify() override { return true; }
    bool Maximize() override { return false; }
    bool BringToFront() override { return true; }
    bool MoveResize(int x, int y, int width, int height) override;
    bool SetMinSize(int width, int height) override { return Note(minSize, {width, height}); }
    bool SetMaxSize(int width, int height) override { return Note(maxSize, {width, height}); }
    void SetTitle(const char* text) override { title = text ? text : ""; }
    cXWnd* GetNativeWindow() override { return nullptr; }
    bool GetWindowRect(sRect& out) override { return Note(out, rect); }
    bool GetScreenSize(sSize& out) override { return Note(out, kScreen); }
    bool CapturePointer(bool on) override { return Note(captured, on); }
    bool SetCursor(int kind) override { return Note(cursor, kind); }
    bool AcceptDroppedFiles() override { return true; }
    bool SetClipboardText(const char* text, int length) override;
    bool GetClipboardText(_typebuf<char>& out) override;
    bool HasClipboardText(bool /*format*/) override { return !clipboard.empty(); }
    cFontObject* GetFont(int charWidth, int height, const char* face, bool bold, bool underline, bool italic) override;
    bool MeasureText(const cFontObject* font, const char* text, sSize& out) override;
    const cStringTable* GetSectionStrings(const char* sectionKey) override;

private:
    class cPopupHolder;

    struct sWakeUp {
        cChildElement* element;
        bool isRequest;
    };

    cFakeWindow(cChildElement& shown, const sRect& place, cFakeWindow* owner, const char* caption = nullptr);

    template <typename T>
    static bool Note(T& variable, const T& value)
    {
        variable = value;
        return true;
    }
    bool Post(sWakeUp wakeUp);
    std::optional<sWakeUp> TakeWakeUp();
    void Deliver(sWakeUp wakeUp);
    int RunModal(const char* caption, const sRect& place, cChildElement& modalForm);

    cElementRef m_form;
    std::mutex m_mutex;
    std::condition_variable m_posted;
    std::deque<sWakeUp> m_wakeUps;
};

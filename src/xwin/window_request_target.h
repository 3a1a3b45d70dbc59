#pragma once

#include "base/buffers.h"
#include "lang/string_table.h"
#include "xwin/geometry.h"

#include <memory>

class cChildElement;
class cFontObject;
class cWindowHolder;
class cXWnd;

// What a modal run gives when its window could not be shown.
inline constexpr int kModalFailed = -1;

// A form's window, as the form sees it. Positions and sizes are logical units, texts UTF-8.
class cWindowRequestTarget
{
public:
    virtual ~cWindowRequestTarget() = default;

    // For any thread. These four return at once.

    virtual void EndModal(int result) = 0;
    // Null is the whole window.
    virtual void Invalidate(const sRectEdges* area) = 0;
    // Have the GUI thread drain one of the element's queues. False once the window is gone.
    virtual bool PostNotification(cChildElement* element) = 0;
    virtual bool PostRequest(cChildElement* element) = 0;

    // For any thread. These show the form with this window disabled, wait until it ends and give its result.

    virtual int RunModalChild(const char* title, int width, int height, std::unique_ptr<cChildElement> form,
                              bool resizable) = 0;
    // Without a frame, at a position on the screen. The popup has the keyboard while it runs.
    virtual int RunModalPopup(int x, int y, int width, int height, std::unique_ptr<cChildElement> element) = 0;

    // The rest is for the GUI thread.

    // A popup that runs no loop. The caller owns the holder, and the holder the element. Failure gives null and
    // leaves the element to the caller.
    virtual cWindowHolder* CreatePopup(int x, int y, int width, int height, cChildElement* element, bool takeFocus) = 0;

    virtual void Close() = 0;
    virtual bool Iconify() = 0;
    virtual bool Maximize() = 0;
    virtual bool BringToFront() { return false; }
    // Hides the window, or shows it again.
    virtual bool SetVisible(bool /*visible*/) { return false; }
    virtual bool MoveResize(int x, int y, int width, int height) = 0;
    virtual bool SetMinSize(int width, int height) = 0;
    virtual bool SetMaxSize(int width, int height) = 0;
    // Null is an empty title.
    virtual void SetTitle(const char* title) = 0;
    virtual cXWnd* GetNativeWindow() = 0;

    // On the screen.
    virtual bool GetWindowRect(sRect& out) = 0;
    virtual bool GetScreenSize(sSize& out) = 0;
    virtual bool GetWorkAreaSize(sSize& out) { return GetScreenSize(out); }
    virtual int GetDPI() { return kDefaultDPI; }

    virtual bool CapturePointer(bool on) = 0;
    // One of the kCursor values.
    virtual bool SetCursor(int kind) = 0;
    virtual bool AcceptDroppedFiles() { return false; }

    // A text to set ends with a zero byte; one that is read has none.
    virtual bool SetClipboardText(const char* text, int length) = 0;
    virtual bool GetClipboardText(_typebuf<char>& out) = 0;
    virtual bool HasClipboardText(bool /*format*/) { return true; }
    virtual bool SetSelectionText(const char* text, int length) { return SetClipboardText(text, length); }
    virtual bool GetSelectionText(_typebuf<char>& out) { return GetClipboardText(out); }

    // A shared font that lives until the program ends, or null.
    virtual cFontObject* GetFont(int charWidth, int height, const char* face, bool bold, bool underline,
                                 bool italic) = 0;
    virtual bool MeasureText(const cFontObject* font, const char* text, sSize& out) = 0;
    // Null when the current language has no such section.
    virtual const cStringTable* GetSectionStrings(const char* sectionKey) = 0;

    // Questions that only another window system would answer.
    virtual int SpareQueryA(int /*value*/) { return 0; }
    virtual int SpareQueryB(int /*value*/) { return 0; }

    static constexpr int kDefaultDPI = 96;
};

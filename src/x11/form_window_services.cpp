// A form's window: what the form may ask of it on the GUI thread.
#include "x11/form_window.h"

#include "lang/string_set.h"
#include "x11/clipboard.h"
#include "xwin/input_codes.h"
#include "xwin/ui_fonts.h"

#include <X11/cursorfont.h>

namespace {

constexpr struct {
    int kind;
    unsigned shape;
} kCursorShapes[] = {
    {kCursorArrow, XC_top_left_arrow},
    {kCursorText, XC_xterm},
    {kCursorBusy, XC_watch},
    {kCursorHand, XC_hand2},
    {kCursorSizeHorizontal, XC_sb_h_double_arrow},
    {kCursorSizeVertical, XC_sb_v_double_arrow},
    {kCursorSplitVertical, XC_sb_v_double_arrow},
    {kCursorSplitHorizontal, XC_sb_h_double_arrow},
    {kCursorTopLeftCorner, XC_top_left_corner},
    {kCursorTopRightCorner, XC_top_right_corner},
};

unsigned CursorShapeOf(int kind)
{
    for (const auto& entry : kCursorShapes)
        if (entry.kind == kind)
            return entry.shape;
    return XC_arrow;
}

// A negative side is one without a limit.
sSize LimitOr(sSize limit, sSize otherwise)
{
    return {limit.width < 0 ? otherwise.width : limit.width, limit.height < 0 ? otherwise.height : limit.height};
}

} // namespace

bool cXTranslator::MoveResize(int x, int y, int width, int height)
{
    return cXWnd::MoveResize(Units().ToDevice({x, y, width, height}));
}

bool cXTranslator::SetMinSize(int width, int height)
{
    m_minSize = LimitInDevicePixels(width, height);
    return PublishSizeLimits(m_minSize);
}

bool cXTranslator::SetMaxSize(int width, int height)
{
    m_maxSize = LimitInDevicePixels(width, height);
    return PublishSizeLimits(m_maxSize);
}

sSize cXTranslator::LimitInDevicePixels(int width, int height) const
{
    return {width < 0 ? kNoLimit : Units().ToDevice(width), height < 0 ? kNoLimit : Units().ToDevice(height)};
}

// A window that is not resizable takes the limit set last as its size.
bool cXTranslator::PublishSizeLimits(sSize fixedSize)
{
    sSize screen;
    if (!GetXWindowSize(GetRootWindow(), screen))
        return false;
    const sSize smallest = IsResizable() ? LimitOr(m_minSize, {}) : LimitOr(fixedSize, GetSize());
    const sSize largest = IsResizable() ? LimitOr(m_maxSize, screen) : smallest;

    XSizeHints hints{};
    hints.flags = PMinSize | PMaxSize;
    hints.min_width = smallest.width;
    hints.min_height = smallest.height;
    hints.max_width = largest.width;
    hints.max_height = largest.height;
    XSetWMNormalHints(MainDisplay(), GetId(), &hints);
    return true;
}

bool cXTranslator::GetWindowRect(sRect& out)
{
    if (!cXWnd::GetWindowRect(out))
        return false;
    out = Units().ToLogical(out);
    return true;
}

bool cXTranslator::GetScreenSize(sSize& out)
{
    if (!GetXWindowSize(GetRootWindow(), out))
        return false;
    out = Units().ToLogical(out);
    return true;
}

int cXTranslator::GetDPI()
{
    constexpr double kMillimetresPerInch = 25.4;
    const int screen = XDefaultScreen(MainDisplay());
    const int pixels = XDisplayWidth(MainDisplay(), screen);
    const int millimetres = XDisplayWidthMM(MainDisplay(), screen);
    if (pixels == 0 || millimetres == 0)
        return kDefaultDPI;
    return static_cast<int>(pixels * kMillimetresPerInch / millimetres + 0.5);
}

bool cXTranslator::CapturePointer(bool on)
{
    if (!on) {
        XUngrabPointer(MainDisplay(), CurrentTime);
        // At once, in case the caller now keeps the GUI thread busy.
        XFlush(MainDisplay());
        return true;
    }
    constexpr unsigned kCapturedEvents = ButtonPressMask | ButtonReleaseMask | EnterWindowMask | LeaveWindowMask |
                                         PointerMotionMask | Button1MotionMask | Button2MotionMask | Button3MotionMask |
                                         ButtonMotionMask;
    return GetId() && XGrabPointer(MainDisplay(), GetId(), False, kCapturedEvents, GrabModeAsync, GrabModeAsync, kXNone,
                                   kXNone, CurrentTime) == GrabSuccess;
}

bool cXTranslator::SetCursor(int kind)
{
    if (kind == m_cursorKind)
        return true;
    const Cursor cursor = XCreateFontCursor(MainDisplay(), CursorShapeOf(kind));
    if (!cursor)
        return false;
    XDefineCursor(MainDisplay(), GetId(), cursor);
    // The server keeps a cursor for as long as a window shows it.
    XFreeCursor(MainDisplay(), cursor);
    m_cursorKind = kind;
    return true;
}

bool cXTranslator::SetClipboardText(const char* text, int)
{
    return text && OfferClipboardText(GetId(), text);
}

bool cXTranslator::GetClipboardText(_typebuf<char>& out)
{
    const std::string text = FetchClipboardText(GetId());
    if (text.empty())
        return false;
    out.Assign(text);
    return true;
}

bool cXTranslator::HasClipboardText(bool)
{
    return ClipboardHasText(GetId());
}

cFontObject* cXTranslator::GetFont(int charWidth, int height, const char* face, bool bold, bool underline, bool italic)
{
    return GetCanvasFont(Units().ToDevice(charWidth), Units().ToDevice(height), face, bold, underline, italic);
}

bool cXTranslator::MeasureText(const cFontObject* font, const char* text, sSize& out)
{
    out = {};
    if (!font || !font->MeasureText(text, -1, out))
        return false;
    out = Units().ToLogical(out);
    return true;
}

const cStringTable* cXTranslator::GetSectionStrings(const char* sectionKey)
{
    return m_strings ? m_strings->FindSection(sectionKey) : nullptr;
}

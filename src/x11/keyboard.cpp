#include "x11/keyboard.h"

#include "x11/display.h"
#include "xwin/input_codes.h"

#include <X11/keysym.h>

#include <utility>

namespace {

constexpr KeySym kLastLatin1Symbol = 0xFF;
constexpr KeySym kFirstFunctionSymbol = 0xFF00;
constexpr KeySym kLastFunctionSymbol = 0xFFFF;
constexpr int kFirstFunctionCode = 256;

// Xlib's own method serves when the configured one is out of reach, as it often is for a program run as root.
XIM OpenInputMethod()
{
    for (const char* modifiers : {"", "@im=none"}) {
        XSetLocaleModifiers(modifiers);
        if (XIM method = XOpenIM(MainDisplay(), nullptr, nullptr, nullptr))
            return method;
    }
    return nullptr;
}

} // namespace

int KeyCodeOfSymbol(KeySym symbol)
{
    if (symbol == XK_Return || symbol == '\r')
        return kKeyEnter;
    if (symbol >= 'a' && symbol <= 'z')
        return static_cast<int>(symbol - 'a' + 'A');
    if (symbol >= kFirstFunctionSymbol && symbol <= kLastFunctionSymbol)
        return static_cast<int>(symbol - kFirstFunctionSymbol) + kFirstFunctionCode;
    return symbol != NoSymbol && symbol <= kLastLatin1Symbol ? static_cast<int>(symbol) : kKeyOther;
}

int KeyCodeOf(XKeyEvent& event)
{
    return KeyCodeOfSymbol(XLookupKeysym(&event, 0));
}

void cInputContext::Open(Window window)
{
    Close();
    m_method = OpenInputMethod();
    if (!m_method)
        return;
    XIMCallback onGone{reinterpret_cast<XPointer>(this), OnServerGone};
    XSetIMValues(m_method, XNDestroyCallback, &onGone, nullptr);
    m_context = XCreateIC(m_method, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, window,
                          XNFocusWindow, window, nullptr);
}

void cInputContext::Close()
{
    if (m_context)
        XDestroyIC(std::exchange(m_context, nullptr));
    if (m_method)
        XCloseIM(std::exchange(m_method, nullptr));
}

// Xlib frees both handles itself.
void cInputContext::OnServerGone(XIM, XPointer self, XPointer)
{
    auto* const input = reinterpret_cast<cInputContext*>(self);
    input->m_method = nullptr;
    input->m_context = nullptr;
}

void cInputContext::SetFocused(bool focused)
{
    if (m_context)
        (focused ? XSetICFocus : XUnsetICFocus)(m_context);
}

std::string cInputContext::TextOf(XKeyEvent& press) const
{
    if (!m_context)
        return {};
    constexpr size_t kUsualRoom = 16;
    std::string text(kUsualRoom, '\0');
    int status = 0;
    const auto lookUp = [&] {
        text.resize(Xutf8LookupString(m_context, &press, text.data(), static_cast<int>(text.size()), nullptr, &status));
    };
    lookUp();
    if (status == XBufferOverflow)
        lookUp();
    return status == XLookupChars || status == XLookupBoth ? text : std::string();
}

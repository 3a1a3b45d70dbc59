#include "x11/keyboard.h"

#include "x11/display.h"
#include "xwin/input_codes.h"

#include <X11/keysym.h>

#include <string>
#include <utility>

namespace {

constexpr KeySym kLastLatin1Symbol = 0xFF;
constexpr KeySym kFirstFunctionSymbol = 0xFF00;
constexpr KeySym kLastFunctionSymbol = 0xFFFF;
constexpr int kFirstFunctionCode = 256;
constexpr int kMostGroups = 4;
// Unicode characters beyond Latin-1 have keysyms of their own above this.
constexpr KeySym kUnicodeSymbols = 0x1000100;
constexpr KeySym kLastUnicodeSymbol = 0x110FFFF;

// The letters of the common server's key codes on a US keyboard, for a keymap that has no Latin group at all.
constexpr std::pair<unsigned, const char*> kUsLetterRows[] = {{24, "qwertyuiop"}, {38, "asdfghjkl"}, {52, "zxcvbnm"}};

// Cyrillic, Greek and other scripts, whose letters name no shortcut.
bool IsLetterOfAnotherScript(KeySym symbol)
{
    const bool legacy = symbol > kLastLatin1Symbol && symbol < kFirstFunctionSymbol;
    const bool unicode = symbol >= kUnicodeSymbols && symbol <= kLastUnicodeSymbol;
    return legacy || unicode;
}

// The Latin letter of the key in another group of the keymap, or else at its place on a US keyboard.
KeySym LatinLetterOf(unsigned keycode)
{
    for (int group = 0; group < kMostGroups; ++group)
        if (const KeySym symbol = XkbKeycodeToKeysym(MainDisplay(), static_cast<KeyCode>(keycode), group, 0);
            symbol >= 'a' && symbol <= 'z')
            return symbol;
    for (const auto& [first, letters] : kUsLetterRows)
        if (keycode >= first && keycode < first + std::char_traits<char>::length(letters))
            return static_cast<KeySym>(letters[keycode - first]);
    return NoSymbol;
}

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

// Shortcuts go by the key's Latin letter in every layout, as on other desktop programs.
int KeyCodeOf(XKeyEvent& event)
{
    const KeySym symbol = XLookupKeysym(&event, 0);
    const bool shortcut = event.state & (ControlMask | Mod1Mask);
    if (shortcut && IsLetterOfAnotherScript(symbol))
        return KeyCodeOfSymbol(LatinLetterOf(event.keycode));
    return KeyCodeOfSymbol(symbol);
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

#pragma once

#include "x11/xlib.h"

#include <string>

// The toolkit's code for a key with this unshifted symbol.
int KeyCodeOfSymbol(KeySym symbol);
int KeyCodeOf(XKeyEvent& event);

// Turns one window's key presses into text, through the user's input method. For the GUI thread.
class cInputContext
{
public:
    cInputContext() = default;
    cInputContext(const cInputContext&) = delete;
    cInputContext& operator=(const cInputContext&) = delete;
    ~cInputContext() { Close(); }

    void Open(Window window);
    void Close();
    void SetFocused(bool focused);

    // UTF-8; empty when the key types nothing or there is no input method.
    std::string TextOf(XKeyEvent& press) const;

private:
    static void OnServerGone(XIM method, XPointer self, XPointer);

    XIM m_method = nullptr;
    XIC m_context = nullptr;
};

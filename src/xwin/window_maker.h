#pragma once

#include "xwin/canvas.h"
#include "xwin/geometry.h"

#include <memory>

class cChildElement;
class cLangStringSet;
class cWindowHolder;
class cWindowRequestTarget;

// The window system, through which the application shows its forms. For the GUI thread, which is the one that called
// Init. Titles are UTF-8, and an owner may be null.
class cWindowMaker
{
public:
    virtual ~cWindowMaker() = default;

    // Connects to the window system. The icon, which may be null, is a square of 0xAARRGGBB pixels, top row first.
    virtual bool Init(void* moduleHandle, const unsigned int* iconPixels, int iconSize) = 0;
    // Where the windows made from now on look up the texts of their forms.
    void SetStringSet(cLangStringSet* strings) { stringSet = strings; }

    // Shows the form, centred on the owner or the screen, until it ends. Gives its result, or -1 without a window.
    virtual int RunModalWindow(const char* title, int width, int height, std::unique_ptr<cChildElement> form,
                               cWindowRequestTarget* owner = nullptr, bool resizable = false) = 0;

    // A modeless window, which stays the maker's; null on failure. An x or y of -1 centres one without an owner.
    virtual cWindowHolder* CreateWindow(const char* title, int width, int height, std::unique_ptr<cChildElement> form,
                                        cWindowRequestTarget* owner, bool resizable, int x, int y) = 0;
    // Destroys a modeless window and its form. Null destroys them all and disconnects from the window system.
    virtual void ReleaseWindow(cWindowHolder* holder) = 0;
    // Serves the modeless windows for ever. Returns, with -1, only when there is no window system.
    virtual int RunLoop() = 0;

    virtual std::unique_ptr<cCanvas> CreateOffscreenCanvas(int /*width*/, int /*height*/) { return nullptr; }
    virtual bool GetScreenSize(sSize& /*out*/) { return false; }

protected:
    cLangStringSet* stringSet = nullptr;
};

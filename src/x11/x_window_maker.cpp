#include "x11/x_window_maker.h"

#include "toolkit/element.h"
#include "x11/canvas/images.h"
#include "x11/canvas/offscreen_canvas.h"
#include "x11/event_loop.h"
#include "x11/form_window.h"

#include <algorithm>
#include <vector>

namespace {

class cXWMaker final : public cWindowMaker
{
public:
    ~cXWMaker() override { ReleaseAll(); }

    bool Init(void*, const unsigned int* iconPixels, int iconSize) override
    {
        XInitThreads();
        Display* const display = MainDisplay() ? MainDisplay() : XOpenDisplay(nullptr);
        return display && OpenDisplay(display, MakeIconPixmaps(display, iconPixels, iconSize, iconSize));
    }

    int RunModalWindow(const char* title, int width, int height, std::unique_ptr<cChildElement> form,
                       cWindowRequestTarget* owner, bool resizable) override
    {
        cXTranslator window(stringSet, m_scaler);
        return window.RunModalOver(owner, title, {width, height}, std::move(form), resizable);
    }

    cWindowHolder* CreateWindow(const char* title, int width, int height, std::unique_ptr<cChildElement> form,
                                cWindowRequestTarget* owner, bool resizable, int x, int y) override
    {
        const cUnitConverter units(m_scaler);
        const sRect place{x > 0 ? units.ToDevice(x) : x, y > 0 ? units.ToDevice(y) : y, units.ToDevice(width),
                          units.ToDevice(height)};
        auto holder = std::make_unique<cXWHolder>(stringSet, m_scaler);
        if (!holder->window.CreateModeless(owner ? owner->GetNativeWindow() : nullptr, title, place, std::move(form),
                                           resizable))
            return nullptr;
        return m_holders.emplace_back(std::move(holder)).get();
    }

    void ReleaseWindow(cWindowHolder* holder) override
    {
        if (holder) {
            Release(holder);
        } else {
            ReleaseAll();
            CloseDisplay();
        }
    }

    int RunLoop() override { return RunEventLoop(nullptr); }

    std::unique_ptr<cCanvas> CreateOffscreenCanvas(int width, int height) override
    {
        const cUnitConverter units(m_scaler);
        auto canvas = std::make_unique<cXOffscreenCanvas>();
        if (!canvas->InitOnRoot(units.ToDevice(width), units.ToDevice(height)))
            return nullptr;
        canvas->SetScaler(m_scaler);
        return canvas;
    }

    bool GetScreenSize(sSize& out) override { return cXTranslator(stringSet, m_scaler).GetScreenSize(out); }

private:
    // The holder leaves the list before it is deleted, because its form may release further windows.
    void Release(const cWindowHolder* holder)
    {
        const auto found = std::ranges::find(m_holders, holder, &std::unique_ptr<cWindowHolder>::get);
        if (found == m_holders.end())
            return;
        const auto released = std::move(*found);
        m_holders.erase(found);
    }

    void ReleaseAll()
    {
        while (!m_holders.empty())
            Release(m_holders.front().get());
    }

    std::vector<std::unique_ptr<cWindowHolder>> m_holders;
    // Logical units are device pixels on X.
    const cUnitScaler* const m_scaler = nullptr;
};

} // namespace

std::unique_ptr<cWindowMaker> CreateXWindowMaker()
{
    return std::make_unique<cXWMaker>();
}

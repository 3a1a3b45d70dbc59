#pragma once

#include "support/fake_window.h"

#include <gtest/gtest.h>

inline void PrintTo(const sRect& r, std::ostream* out)
{
    *out << r.x << ',' << r.y << ' ' << r.width << 'x' << r.height;
}

inline void PrintTo(const sRectEdges& edges, std::ostream* out)
{
    PrintTo(edges.ToRect(), out);
}

// An element that notes what reaches it, and fills all that it can with its background.
class cProbe : public cChildElement
{
public:
    std::string log;
    sPoint origin;
    int border = 0;
    bool stop = true;
    bool wraps = false;
    bool wantsArrows = false;
    bool repaintsWhole = false;
    const char* section = nullptr;
    std::function<bool(cChildElement* sender, cChildAction& action)> onAction;

    std::string TakeLog() { return std::exchange(log, {}); }

    sPoint GetClientOrigin() const override { return origin; }
    int GetBorderWidth() const override { return border; }
    bool IsNavigationStop() const override { return stop; }
    bool WrapsArrowFocus() const override { return wraps; }
    bool WantsArrowKeys() const override { return wantsArrows; }
    bool RepaintsWholeOnResize() const override { return repaintsWhole; }
    const char* GetStringSection() const override { return section; }

    void OnPaint(cCanvas& canvas) override
    {
        if (!IsTransparent())
            canvas.FillRect({-500, -500, 1000, 1000}, GetBackgroundColour(), GetBackgroundColour());
    }
    bool OnAction(cChildElement* sender, cChildAction* action) override
    {
        return (onAction && onAction(sender, *action)) || cChildElement::OnAction(sender, action);
    }
    void OnPointerButton(int x, int y, int, bool pressed, bool, bool) override
    {
        log += (pressed ? "press " : "release ") + std::to_string(x) + "," + std::to_string(y) + ";";
    }
    void OnDoubleClick(int, int) override { log += "double;"; }
    void OnKeyDown(int key, bool, bool, bool) override { log += "key " + std::to_string(key) + ";"; }
    void OnCaptureLost() override { log += "capture lost;"; }
};

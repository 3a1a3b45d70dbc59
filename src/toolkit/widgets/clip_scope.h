#pragma once

#include "xwin/canvas.h"

// Keeps drawing inside a rectangle for the length of a block, and then opens the whole canvas.
class cClipScope
{
public:
    cClipScope(cCanvas& canvas, const sRect& rect) : m_canvas(canvas)
    {
        canvas.ExcludeClipRect(Whole());
        canvas.AddClipRect(rect);
        canvas.ResetClip();
    }
    cClipScope(const cClipScope&) = delete;
    cClipScope& operator=(const cClipScope&) = delete;
    ~cClipScope()
    {
        m_canvas.AddClipRect(Whole());
        m_canvas.ResetClip();
    }

private:
    sRect Whole() const { return {0, 0, m_canvas.GetWidth(), m_canvas.GetHeight()}; }

    cCanvas& m_canvas;
};

#pragma once

#include "x11/display.h"

// Owns a drawing context for drawables like the given one.
class cXContext
{
public:
    explicit cXContext(Drawable drawable, Display* display = MainDisplay())
        : m_display(display), m_gc(XCreateGC(display, drawable, 0, nullptr))
    {}
    cXContext(const cXContext&) = delete;
    cXContext& operator=(const cXContext&) = delete;

    ~cXContext()
    {
        if (m_gc)
            XFreeGC(m_display, m_gc);
    }

    // Null when it could not be made.
    GC Get() const { return m_gc; }

private:
    Display* m_display;
    GC m_gc;
};

#pragma once

#include "x11/xlib.h"
#include "xwin/geometry.h"

// What X can address: its coordinates have 16 bits, and no drawable reaches left of or above 0.
inline constexpr sRect kDrawableSpace{0, 0, 32767, 32767};

// Owns a set of pixels of a drawable. It needs no display.
class cXRegion
{
public:
    cXRegion() = default;
    explicit cXRegion(const sRect& rect) { Add(rect); }
    cXRegion(const cXRegion&) = delete;
    cXRegion& operator=(const cXRegion&) = delete;
    ~cXRegion() { XDestroyRegion(m_region); }

    Region Get() const { return m_region; }
    bool IsEmpty() const { return XEmptyRegion(m_region); }
    sRect Bounds() const;

    void Add(const sRect& rect);
    void Add(Region other) { XUnionRegion(m_region, other, m_region); }
    void Subtract(const sRect& rect) { XSubtractRegion(m_region, cXRegion(rect).Get(), m_region); }
    void CutTo(const cXRegion& other) { XIntersectRegion(m_region, other.m_region, m_region); }

private:
    Region m_region = XCreateRegion();
};

// Xlib, without those of its macros that take ordinary names.
#pragma once

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

inline constexpr XID kXNone = None;

#undef Bool
#undef None
#undef Status
#undef Success

struct sXFree {
    void operator()(void* block) const { XFree(block); }
};

// Owns a block that Xlib handed out.
template <typename T>
using _xblock = std::unique_ptr<T, sXFree>;

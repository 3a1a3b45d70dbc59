#pragma once

#include "xwin/window_maker.h"

#include <memory>

// The window maker for the X window system, not yet connected.
std::unique_ptr<cWindowMaker> CreateXWindowMaker();

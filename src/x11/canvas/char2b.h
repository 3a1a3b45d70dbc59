#pragma once

#include "x11/xlib.h"

#include <span>
#include <string_view>

// Decodes UTF-8 into X's two-byte characters, leaving out what needs more. Gives the number written.
size_t Utf8ToXChar2b(std::span<XChar2b> out, std::string_view text);

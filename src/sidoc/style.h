// The values that mark-up, compiled records and boxes share.
#pragma once

#include "xwin/colour.h"

#include <cstdint>

// A box without a colour of its own takes that of its surroundings.
inline constexpr sColour kSiDocNoColour = 0xFFFFFFFF;

enum class eSiDocAlign : uint8_t { Left = 0, Right = 1, Centre = 2, Justified = 3 };

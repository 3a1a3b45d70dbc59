// The colours that the program's own forms share, as 0x00BBGGRR.
#pragma once

#include "xwin/colour.h"

inline constexpr sColour kFormGrey = 0xE7E7E7;
inline constexpr sColour kFormText = 0x655654;
inline constexpr sColour kListFrame = 0xDBCAC7;

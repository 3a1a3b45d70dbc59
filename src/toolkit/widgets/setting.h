// What the widgets' setters share.
#pragma once

#include "xwin/colour.h"

// A colour that is not set: the widget's own applies.
inline constexpr sColour kNoColour = 0xFFFFFFFF;

// Stores the value and tells whether that changed it.
template <typename T>
bool ChangeSetting(T& setting, const T& value)
{
    if (setting == value)
        return false;
    setting = value;
    return true;
}

#pragma once

#include "base/guardchar.h"
#include "base/ordtree.h"
#include "base/str_key.h"

using StringMap = _ordtree<cStrKey, _guardchar<char>>;

// Adds the key or replaces its text.
inline bool SetMapString(StringMap& map, const char* key, const char* value)
{
    _guardchar<char>* const text = map.Get(key);
    if (text)
        *text = value;
    return text != nullptr;
}

#pragma once

#include "base/never_destroyed.h"
#include "system/threads/critical_section.h"

// Guards every string set and the list of libraries, since jobs switch the language while the GUI thread reads texts.
inline cCriticalSection* LangLock()
{
    static _neverdestroyed<cCriticalSection> lock;
    return &*lock;
}

// The program's settings store and the keys that belong to no package.
#pragma once

#include "system/settings/application_config.h"
#include "xwin/application.h"

inline constexpr char kCurrentLanguageKey[] = "lang/current";
// The installed manager program, and its desktop entry.
inline constexpr char kManagerPathKey[] = "installer/app";
inline constexpr char kManagerShortcutKey[] = "installer/shortcut";

// Null outside the application's run. Any thread may use the store.
inline cApplicationConfig* AppSettings()
{
    const cWIApplication* const application = cWIApplication::GetApp();
    return application ? application->GetConfig() : nullptr;
}

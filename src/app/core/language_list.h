#pragma once

#include "base/guardchar.h"

// The address that precedes the page's name; the build sets its default.
inline constexpr char kLanguageListUrlKey[] = "installer/lang_url";

// The web page that lists a package's further languages.
_guardchar<char> GetLanguageListUrl(const char* codename);

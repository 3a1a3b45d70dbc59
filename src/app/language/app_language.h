// The program's own texts, the "zera::" sections, and the language of its interface. Any thread may call these
// functions once the library is created.
#pragma once

#include "base/guardchar.h"

#include <optional>

void CreateAppLanguageLibrary();
bool IsUILanguageAvailable(int language);
int GetDefaultUILanguage();
// Also picks the face that suits the language.
bool SetUILanguage(int language);

// The user's choice from the settings, or the default in place of one that is not available. Nothing without a choice.
std::optional<int> GetStoredUILanguage();
// Leaves the language as it is when none is stored.
void ApplyStoredUILanguage();

// For where there is no element to ask. Null when the text is missing; else it stays valid until the program ends.
const char* GetAppString(const char* section, int id);

// Fills a text's % conversions. A missing text gives a null one.
_guardchar<char> FormatText(const char* format, ...);

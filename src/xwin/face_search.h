// Looks among the registered font families for those that suit the user interface.
#pragma once

#include <string>
#include <string_view>

inline constexpr const char* kDejaVuFace = "DejaVu Sans";
inline constexpr const char* kDejaVuMonoFace = "DejaVu Sans Mono";
inline constexpr const char* kDroidMonoFace = "Droid Sans Mono";
inline constexpr const char* kDroidFallbackFace = "droid sans fallback";

// Registers the system's fonts. False when none of their folders could be listed.
bool ScanFontFolders();

// These give an empty name when no family suits.
std::string FindTextFace();
std::string FindFixedPitchFace();
std::string FindEastAsianFace(int language);

bool IsEastAsianLanguage(int language);

// False for families, named in lower case, that claim the script but are made for another.
bool AcceptJapaneseFace(std::string_view name);
bool AcceptSimplifiedChineseFace(std::string_view name);
bool AcceptTraditionalChineseFace(std::string_view name);

// The UTF-16 units that PostScript's glyph names and standard codes stand for; 0 for an unknown one. For any thread.
#pragma once

#include <cstdint>
#include <string_view>

// Knows the listed names, and "uni" with four hexadecimal digits.
uint16_t GlyphNameToCode(std::string_view name);

uint16_t StandardEncodingUnicode(int code);

// CFF's standard strings from this one on are not glyph names.
inline constexpr int kCffGlyphStringCount = 379;
uint16_t CffStandardStringUnicode(int stringId);

#pragma once

#include "base/buffers.h"

#include <cstdint>

// Texts in buffers, without a terminator. `Byte` is `char` or `unsigned char`. A length of -1 means up to the source's
// terminator, a null source changes nothing, and the source may lie in the destination.

template <typename Byte>
void AssignText(const char* text, int64_t length, _typebuf<Byte>& destination);
template <typename Byte>
void AssignWideAsUtf8(const unsigned short* text, int64_t length, _typebuf<Byte>& destination);
void AssignUtf8AsWide(const char* text, int64_t length, _typebuf<unsigned short>& destination);

void ToUtf8(const _typebuf<unsigned short>& source, _typebuf<char>& destination);
void ToWide(const _typebuf<char>& source, _typebuf<unsigned short>& destination);

// A null, empty or odd text gives false and changes nothing. A pair that is not hexadecimal gives false too, with the
// bytes before it decoded and the rest zero.
bool HexToBytes(const char* text, _typebuf<unsigned char>& destination);
bool WideHexToBytes(const unsigned short* text, _typebuf<unsigned char>& destination);

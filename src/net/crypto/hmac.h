#pragma once

// HMAC (RFC 2104). `out` receives one digest of the hash, and may be the data's own buffer.

#include <cstdint>

void HmacSha1(const void* data, uint32_t length, const void* key, int64_t keyLength, void* out);
void HmacSha256(const void* data, uint32_t length, const void* key, int64_t keyLength, void* out);
void HmacSha384(const void* data, uint32_t length, const void* key, int64_t keyLength, void* out);
void HmacSha512(const void* data, uint64_t length, const void* key, int64_t keyLength, void* out);

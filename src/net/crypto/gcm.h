// AES-GCM (NIST SP 800-38D).
#pragma once

#include "net/crypto/aes.h"
#include "net/crypto/secrets.h"

// An element of GHASH's field: the two big-endian halves of a block.
struct sGhashValue {
    uint64_t high = 0;
    uint64_t low = 0;

    sGhashValue operator^(const sGhashValue& other) const { return {high ^ other.high, low ^ other.low}; }
};

struct sGcmKey {
    sAESSchedule schedule;
    std::array<sGhashValue, 256> multiples; // of the hash key, by each byte
};

inline constexpr size_t kGcmIvSize = 12;
inline constexpr size_t kGcmTagSize = 16;

bool GcmSetKey(sGcmKey& context, const unsigned char* key, int64_t bits);
// Multiplies by the hash key.
sGhashValue GhashMultiply(const sGcmKey& context, sGhashValue value);

// `out` is as long as `in`, and may be the same memory. The IV has at least one byte, the tag 4 to 16.
bool GcmEncrypt(const sGcmKey& context, ByteSpan iv, ByteSpan additional, ByteSpan in, unsigned char* out,
                WritableBytes tag);
// After false the output must be discarded.
bool GcmDecrypt(const sGcmKey& context, ByteSpan iv, ByteSpan additional, ByteSpan in, unsigned char* out,
                ByteSpan tag);

// AES (FIPS 197) on an explicit key schedule. Input and output may be the same memory throughout.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr size_t kAesBlockSize = 16;
using AesBlock = std::array<unsigned char, kAesBlockSize>;

struct sAESSchedule {
    std::array<uint32_t, 60> words{};
    int32_t rounds = 0; // 0 without a key
};

constexpr bool IsValidAesKeySize(int64_t bits)
{
    return bits == 128 || bits == 192 || bits == 256;
}

// False, with the schedule untouched, for a null key or another size.
bool AesExpandEncryptKey(const unsigned char* key, int64_t bits, sAESSchedule& schedule);
bool AesExpandDecryptKey(const unsigned char* key, int64_t bits, sAESSchedule& schedule);

void AesEncryptBlock(const unsigned char* in, unsigned char* out, const sAESSchedule& schedule);
void AesDecryptBlock(const unsigned char* in, unsigned char* out, const sAESSchedule& schedule);

// CBC that continues from `chain` and updates it. A partial last block is written whole when encrypting, and read
// whole when decrypting.
void AesCbcCrypt(const unsigned char* in, unsigned char* out, uint32_t length, const sAESSchedule& schedule,
                 AesBlock& chain, bool encrypt);

// Key unwrapping (RFC 3394). The wrapped data is 8 bytes longer than the key data that `out` receives.
bool AesKeyUnwrap(const unsigned char* key, int64_t bits, const unsigned char* wrapped, uint32_t plainLength,
                  unsigned char* out);
// In place of the standard integrity value, its first four bytes must equal `check` in the machine's byte order.
bool AesKeyUnwrapCheck(const unsigned char* key, int64_t bits, const unsigned char* wrapped, uint32_t wrappedLength,
                       unsigned char* out, uint32_t check);

/*
 * Recovers a wrapped key by running the RFC 3394 steps backwards. Both entry points share Unwrap
 * and differ in how they judge the integrity register it returns. The output is filled before that
 * test, so after false it must not be used as a key.
 */
#include "net/crypto/aes.h"

#include "base/byte_order.h"
#include "net/crypto/secrets.h"

#include <optional>

namespace {

constexpr size_t kHalfBlock = kAesBlockSize / 2;
constexpr uint64_t kIntegrityValue = 0xA6A6A6A6A6A6A6A6;

// Gives the integrity register as the rounds leave it.
std::optional<uint64_t> Unwrap(const unsigned char* key, int64_t bits, const unsigned char* wrapped, uint32_t count,
                               unsigned char* out)
{
    _wiped<sAESSchedule> schedule;
    if (!wrapped || !out || count == 0 || !AesExpandDecryptKey(key, bits, schedule))
        return std::nullopt;
    // Must be read before the move, which overwrites these bytes when `out` is the same memory as
    // `wrapped`.
    uint64_t integrity = LoadInteger<uint64_t>(wrapped, std::endian::big);
    std::memmove(out, wrapped + kHalfBlock, count * kHalfBlock);
    _wiped<AesBlock> block;
    // Wrapping numbers its steps upwards from 1, so they are undone from the last. With a count of
    // 2, step 12 works on half 1 and step 11 on half 0.
    for (uint64_t step = 6 * uint64_t(count); step >= 1; --step) {
        unsigned char* half = out + (step - 1) % count * kHalfBlock;
        StoreInteger(&block[0], integrity ^ step, std::endian::big);
        std::memcpy(&block[kHalfBlock], half, kHalfBlock);
        AesDecryptBlock(block.data(), block.data(), schedule);
        integrity = LoadInteger<uint64_t>(&block[0], std::endian::big);
        std::memcpy(half, &block[kHalfBlock], kHalfBlock);
    }
    return integrity;
}

} // namespace

bool AesKeyUnwrap(const unsigned char* key, int64_t bits, const unsigned char* wrapped, uint32_t plainLength,
                  unsigned char* out)
{
    // A length under 8 gives a count of 0 and so an empty result, which never equals the value.
    return Unwrap(key, bits, wrapped, plainLength / kHalfBlock, out) == kIntegrityValue;
}

bool AesKeyUnwrapCheck(const unsigned char* key, int64_t bits, const unsigned char* wrapped, uint32_t wrappedLength,
                       unsigned char* out, uint32_t check)
{
    if (wrappedLength % kHalfBlock != 0 || wrappedLength < 3 * kHalfBlock)
        return false;
    const auto integrity = Unwrap(key, bits, wrapped, wrappedLength / kHalfBlock - 1, out);
    // Loading `check` as big-endian compares its bytes in memory order: 0x11223344 on a
    // little-endian machine matches a register that starts with 44 33 22 11.
    return integrity && *integrity >> 32 == LoadInteger<uint32_t>(&check, std::endian::big);
}

/*
 * Encrypts by XOR with AES of a running counter, and authenticates the additional data and the
 * ciphertext with GHASH. GcmSetKey must run first: it prepares the AES schedule and a table of
 * multiples of the hash key, which the other calls only read. The first counter block is kept for
 * the tag, and the data uses those after it. An IV must not be used twice under one key, because
 * the key stream would repeat.
 */
#include "net/crypto/gcm.h"

#include "base/byte_order.h"

#include <algorithm>

namespace {

constexpr size_t kShortestTag = 4;

// The field's lowest coefficient is the block's first bit, so multiplying by x shifts right.
constexpr sGhashValue TimesX(sGhashValue value)
{
    // The lowest bit of `low` is the coefficient of x^127. Shifted out, it returns as 1 + x + x^2
    // + x^7, which is 0xE1 in this bit order.
    constexpr uint64_t kPolynomial = 0xE1ULL << 56;
    return {value.high >> 1 ^ (value.low & 1) * kPolynomial, value.low >> 1 | value.high << 63};
}

// What the byte that a multiplication by x^8 shifts out comes back as, in the top 16 bits.
constexpr std::array<uint16_t, 256> kReduction = [] {
    std::array<uint16_t, 256> table{};
    for (unsigned byte = 0; byte < table.size(); ++byte) {
        // For byte 1, the first step yields 0xE1 in the top byte and seven more shift it down, so
        // the entry is 0x1C2. For 0x80 the bit drops out only at the last step, giving 0xE100.
        sGhashValue value{0, byte};
        for (int bit = 0; bit < 8; ++bit)
            value = TimesX(value);
        table[byte] = value.high >> 48;
    }
    return table;
}();

sGhashValue ValueOf(const unsigned char* block)
{
    return {LoadInteger<uint64_t>(block, std::endian::big), LoadInteger<uint64_t>(block + 8, std::endian::big)};
}

AesBlock BlockOf(sGhashValue value)
{
    AesBlock block;
    StoreInteger(&block[0], value.high, std::endian::big);
    StoreInteger(&block[8], value.low, std::endian::big);
    return block;
}

// The bytes are padded with zeros to whole blocks.
sGhashValue Absorb(const sGcmKey& context, sGhashValue hash, ByteSpan bytes)
{
    // Each call pads its own tail, so the additional data and the ciphertext must each be passed
    // in one piece.
    for (; bytes.size() >= kAesBlockSize; bytes = bytes.subspan(kAesBlockSize))
        hash = GhashMultiply(context, hash ^ ValueOf(bytes.data()));
    if (bytes.empty())
        return hash;
    AesBlock last{};
    std::ranges::copy(bytes, last.begin());
    return GhashMultiply(context, hash ^ ValueOf(last.data()));
}

sGhashValue Ghash(const sGcmKey& context, ByteSpan first, ByteSpan second)
{
    // The final block holds both lengths in bits, which tells apart inputs that are equal after
    // padding: 20 bytes count as 160.
    const sGhashValue bitLengths{8 * uint64_t(first.size()), 8 * uint64_t(second.size())};
    return GhashMultiply(context, Absorb(context, Absorb(context, {}, first), second) ^ bitLengths);
}

AesBlock FirstCounter(const sGcmKey& context, ByteSpan iv)
{
    // A 12-byte IV is used directly, followed by the number 1. Any other length is hashed down to
    // a block.
    if (iv.size() != kGcmIvSize)
        return BlockOf(Ghash(context, {}, iv));
    AesBlock counter{};
    std::ranges::copy(iv, counter.begin());
    counter.back() = 1;
    return counter;
}

void ApplyKeyStream(const sGcmKey& context, AesBlock counter, ByteSpan in, unsigned char* out)
{
    uint32_t number = LoadInteger<uint32_t>(&counter[kGcmIvSize], std::endian::big);
    for (size_t at = 0; at < in.size(); at += kAesBlockSize) {
        // Incremented before use, so that the first counter stays reserved for the tag. Only the
        // last four bytes count, and they wrap without a carry into the rest.
        StoreInteger(&counter[kGcmIvSize], ++number, std::endian::big);
        AesBlock stream;
        AesEncryptBlock(counter.data(), stream.data(), context.schedule);
        if (in.size() - at >= kAesBlockSize) {
            std::ranges::copy(BlockOf(ValueOf(stream.data()) ^ ValueOf(&in[at])), out + at);
        } else {
            for (size_t i = 0; at + i < in.size(); ++i)
                out[at + i] = in[at + i] ^ stream[i];
        }
    }
}

AesBlock Tag(const sGcmKey& context, AesBlock counter, ByteSpan additional, ByteSpan ciphertext)
{
    AesEncryptBlock(counter.data(), counter.data(), context.schedule);
    return BlockOf(Ghash(context, additional, ciphertext) ^ ValueOf(counter.data()));
}

bool CanRun(const sGcmKey& context, ByteSpan iv, size_t tagSize)
{
    return context.schedule.rounds != 0 && !iv.empty() && tagSize >= kShortestTag && tagSize <= kGcmTagSize;
}

} // namespace

bool GcmSetKey(sGcmKey& context, const unsigned char* key, int64_t bits)
{
    if (!AesExpandEncryptKey(key, bits, context.schedule))
        return false;
    _wiped<AesBlock> hashKey;
    AesEncryptBlock(hashKey.data(), hashKey.data(), context.schedule);
    auto& table = context.multiples;
    table[0] = {};
    // The top bit of a byte stands for x^0, so 0x80 selects the hash key itself. Each lower bit is
    // one more multiplication by x.
    table[0x80] = ValueOf(hashKey.data());
    for (unsigned bit = 0x40; bit; bit >>= 1)
        table[bit] = TimesX(table[2 * bit]);
    // Combines the entry of the lowest set bit with that of the remaining bits, both ready by
    // then: entry 6 is entry 2 ^ entry 4. Single bits combine with entry 0, which must be zero to
    // keep them unchanged.
    for (unsigned byte = 1; byte < table.size(); ++byte)
        table[byte] = table[byte & -byte] ^ table[byte & (byte - 1)];
    return true;
}

sGhashValue GhashMultiply(const sGcmKey& context, sGhashValue value)
{
    sGhashValue product;
#pragma GCC unroll 16
    // Goes from the block's last byte, with the highest powers, to its first. Each step multiplies
    // the product by x^8, folds the byte shifted out back in through kReduction, and adds the
    // multiple for the current byte.
    for (int byte = 0; byte < 16; ++byte) {
        const uint8_t factor = (byte < 8 ? value.low : value.high) >> 8 * (byte % 8);
        const sGhashValue shifted{product.high >> 8 ^ uint64_t(kReduction[product.low & 0xFF]) << 48,
                                  product.low >> 8 | product.high << 56};
        product = shifted ^ context.multiples[factor];
    }
    return product;
}

bool GcmEncrypt(const sGcmKey& context, ByteSpan iv, ByteSpan additional, ByteSpan in, unsigned char* out,
                WritableBytes tag)
{
    if (!CanRun(context, iv, tag.size()))
        return false;
    const AesBlock counter = FirstCounter(context, iv);
    ApplyKeyStream(context, counter, in, out);
    // The tag covers the ciphertext, so it is computed from `out` after the key stream. A shorter
    // tag is the start of the full one.
    std::copy_n(Tag(context, counter, additional, {out, in.size()}).begin(), tag.size(), tag.begin());
    return true;
}

bool GcmDecrypt(const sGcmKey& context, ByteSpan iv, ByteSpan additional, ByteSpan in, unsigned char* out, ByteSpan tag)
{
    if (!CanRun(context, iv, tag.size()))
        return false;
    const AesBlock counter = FirstCounter(context, iv);
    // Computed before the key stream is applied, because decrypting in place overwrites the
    // ciphertext.
    const AesBlock expected = Tag(context, counter, additional, in);
    ApplyKeyStream(context, counter, in, out);
    return EqualSecrets(tag, std::span(expected).first(tag.size()));
}

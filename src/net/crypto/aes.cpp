/*
 * Runs AES on a state of four 32-bit columns, each with row 0 in its top byte. The S-boxes and
 * round tables are computed at compile time from the field arithmetic in Multiply. A key expansion
 * must fill the schedule first; the block functions then only read it. The decrypting expansion
 * rearranges the encrypting one so that a single Transform serves both directions. A schedule
 * therefore fits one direction only, and the flag given to AesCbcCrypt must agree with it.
 */
#include "net/crypto/aes.h"

#include "base/byte_order.h"

#include <algorithm>
#include <functional>

namespace {

// Multiplication in the field of bytes modulo x^8 + x^4 + x^3 + x + 1.
constexpr uint8_t Multiply(uint8_t a, uint8_t b)
{
    // Adds up a * x^n for the set bits n of b. Doubling drops a's top bit, and 0x1B puts back what
    // x^8 equals under the modulus: Multiply(0x80, 2) gives 0x1B.
    uint8_t product = 0;
    for (; b; b >>= 1, a = (a << 1) ^ (a & 0x80 ? 0x1B : 0))
        if (b & 1)
            product ^= a;
    return product;
}

using SBox = std::array<uint8_t, 256>;

constexpr SBox kSBox = [] {
    // 3 generates the field, so walking its powers and those of its inverse pairs every byte with its inverse.
    constexpr uint8_t kInverseOf3 = 0xF6, kAffineConstant = 0x63;
    // Sets entry 0 alone. Zero has no inverse and is no power of 3, so the loop below never
    // reaches it.
    SBox box{kAffineConstant};
    uint8_t value = 1, inverse = 1;
    do {
        box[value] = kAffineConstant;
        // XORs the inverse with its rotations by 1 to 4 bits. For value 1 the inverse is 1, and
        // 0x63 ^ 0x1F gives 0x7C.
        for (int turn = 0; turn < 5; ++turn)
            box[value] ^= std::rotl(inverse, turn);
        value = Multiply(value, 3);
        inverse = Multiply(inverse, kInverseOf3);
    } while (value != 1);
    return box;
}();

constexpr SBox kInverseSBox = [] {
    SBox box{};
    for (int value = 0; value < 256; ++value)
        box[kSBox[value]] = value;
    return box;
}();

// One direction of the cipher: substitution and column mixing in one lookup for each of a column's four bytes.
struct sRoundTables {
    SBox box;
    std::array<std::array<uint32_t, 256>, 4> mixed{};

    constexpr sRoundTables(const SBox& substitution, std::array<uint8_t, 4> mixColumn) : box(substitution)
    {
        for (int value = 0; value < 256; ++value) {
            // The first factor ends up in the top byte. Encrypting value 0 substitutes 0x63, and
            // the factors 2, 1, 1, 3 make 0xC66363A5. The other rows use the same column turned
            // down by one byte per row.
            uint32_t column = 0;
            for (const uint8_t factor : mixColumn)
                column = column << 8 | Multiply(box[value], factor);
            for (int row = 0; row < 4; ++row)
                mixed[row][value] = std::rotr(column, 8 * row);
        }
    }
};

constexpr sRoundTables kEncryption(kSBox, {2, 1, 1, 3});
constexpr sRoundTables kDecryption(kInverseSBox, {14, 9, 13, 11});

constexpr uint8_t RowOf(uint32_t column, int row)
{
    return column >> (24 - 8 * row);
}

uint32_t SubstituteWord(uint32_t word)
{
    uint32_t result = 0;
    for (int row = 0; row < 4; ++row)
        result = result << 8 | kSBox[RowOf(word, row)];
    return result;
}

// Row r of a new column comes from the column r * shift further on.
template <const sRoundTables& tables, int shift>
void Transform(const unsigned char* in, unsigned char* out, const sAESSchedule& schedule)
{
    // Takes 4 * (rounds + 1) words from the schedule in order. The whole input is in `state`
    // before the first write, which lets `out` be the same memory.
    const uint32_t* key = schedule.words.data();
    std::array<uint32_t, 4> state, next;
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i)
        state[i] = LoadInteger<uint32_t>(in + 4 * i, std::endian::big) ^ *key++;
    for (int round = 1; round < schedule.rounds; ++round) {
#pragma GCC unroll 4
        // Builds into `next` because each new column reads bytes from all four old ones.
        for (int i = 0; i < 4; ++i)
            next[i] = *key++ ^ tables.mixed[0][RowOf(state[i], 0)] ^ tables.mixed[1][RowOf(state[(i + shift) % 4], 1)] ^
                      tables.mixed[2][RowOf(state[(i + 2 * shift) % 4], 2)] ^
                      tables.mixed[3][RowOf(state[(i + 3 * shift) % 4], 3)];
        state = next;
    }
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) {
        // The last round has no column mixing, so it uses the plain S-box instead of the mixed
        // tables.
        uint32_t column = 0;
#pragma GCC unroll 4
        for (int row = 0; row < 4; ++row)
            column = column << 8 | tables.box[RowOf(state[(i + row * shift) % 4], row)];
        StoreInteger(out + 4 * i, column ^ *key++, std::endian::big);
    }
}

} // namespace

bool AesExpandEncryptKey(const unsigned char* key, int64_t bits, sAESSchedule& schedule)
{
    if (!key || !IsValidAesKeySize(bits))
        return false;
    const int keyWords = bits / 32;
    // Gives 10, 12 or 14 rounds. With 256 bits that takes 4 * 15 = 60 words, exactly the size of
    // the array.
    schedule.rounds = keyWords + 6;
    auto& words = schedule.words;
    for (int i = 0; i < keyWords; ++i)
        words[i] = LoadInteger<uint32_t>(key + 4 * i, std::endian::big);
    uint8_t roundConstant = 1;
    for (int i = keyWords; i < 4 * (schedule.rounds + 1); ++i) {
        uint32_t word = words[i - 1];
        if (i % keyWords == 0) {
            word = SubstituteWord(std::rotl(word, 8)) ^ uint32_t(roundConstant) << 24;
            // Doubles in the field, not as an integer: after 0x80 comes 0x1B, which a 128-bit key
            // needs for its ninth constant.
            roundConstant = Multiply(roundConstant, 2);
        } else if (bits == 256 && i % keyWords == 4) {
            word = SubstituteWord(word);
        }
        words[i] = words[i - keyWords] ^ word;
    }
    return true;
}

bool AesExpandDecryptKey(const unsigned char* key, int64_t bits, sAESSchedule& schedule)
{
    if (!AesExpandEncryptKey(key, bits, schedule))
        return false;
    const auto roundKey = [&](int round) { return schedule.words.begin() + 4 * round; };
    // Reverses the order of the round keys but not of the words within each. The number of rounds
    // is even, so the middle key stays in place.
    for (int round = 0; round < schedule.rounds / 2; ++round)
        std::swap_ranges(roundKey(round), roundKey(round + 1), roundKey(schedule.rounds - round));
    // The inner round keys are unmixed. The tables also substitute, which going through the S-box first cancels.
    std::transform(roundKey(1), roundKey(schedule.rounds), roundKey(1), [](uint32_t word) {
        uint32_t unmixed = 0;
        for (int row = 0; row < 4; ++row)
            unmixed ^= kDecryption.mixed[row][kSBox[RowOf(word, row)]];
        return unmixed;
    });
    return true;
}

void AesEncryptBlock(const unsigned char* in, unsigned char* out, const sAESSchedule& schedule)
{
    Transform<kEncryption, 1>(in, out, schedule);
}

void AesDecryptBlock(const unsigned char* in, unsigned char* out, const sAESSchedule& schedule)
{
    // Going 3 * r columns on is the same as going r columns back modulo 4, which undoes the row
    // shift of encryption.
    Transform<kDecryption, 3>(in, out, schedule);
}

void AesCbcCrypt(const unsigned char* in, unsigned char* out, uint32_t length, const sAESSchedule& schedule,
                 AesBlock& chain, bool encrypt)
{
    // The position has 64 bits because a 32-bit one would wrap to 0 for lengths just under 2^32
    // and the loop would not end.
    for (uint64_t at = 0; at < length; at += kAesBlockSize) {
        const size_t count = std::min<uint64_t>(kAesBlockSize, length - at);
        if (encrypt) {
            // With a short block the rest of `chain` stays unchanged, which equals padding the
            // input with zeros. A length of 20 thus writes 32 bytes.
            std::transform(in + at, in + at + count, chain.begin(), chain.begin(), std::bit_xor());
            AesEncryptBlock(chain.data(), chain.data(), schedule);
            std::ranges::copy(chain, out + at);
        } else {
            AesBlock cipher, plain;
            // The ciphertext is saved before `out` is written, since it is the next chain value
            // and may lie in the same memory.
            std::copy_n(in + at, kAesBlockSize, cipher.begin());
            AesDecryptBlock(cipher.data(), plain.data(), schedule);
            std::transform(plain.begin(), plain.begin() + count, chain.begin(), out + at, std::bit_xor());
            chain = count == kAesBlockSize ? cipher : plain;
        }
    }
}

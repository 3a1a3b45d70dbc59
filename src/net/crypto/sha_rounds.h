#pragma once

// The block loading and the rounds that the hashes' compression functions are made of.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

template <typename Word>
inline std::array<Word, 16> LoadShaBlock(const unsigned char* block)
{
    static_assert(std::endian::native == std::endian::little);
    std::array<Word, 16> words;
    std::memcpy(words.data(), block, sizeof words);
    for (Word& word : words) {
        if constexpr (sizeof(Word) == sizeof(uint32_t))
            word = __builtin_bswap32(word);
        else
            word = __builtin_bswap64(word);
    }
    return words;
}

// SHA-256 and SHA-512 differ only in their word, their round constants and the amounts in their four sigma functions.
struct sSha2Amounts {
    int first, second, third;
};

template <typename Word>
inline Word Sha2RoundSigma(Word x, sSha2Amounts by)
{
    return std::rotr(x, by.first) ^ std::rotr(x, by.second) ^ std::rotr(x, by.third);
}

template <typename Word>
inline Word Sha2ScheduleSigma(Word x, sSha2Amounts by)
{
    return std::rotr(x, by.first) ^ std::rotr(x, by.second) ^ x >> by.third;
}

template <typename Hash, typename Word>
inline void Sha2CompressBlock(std::array<Word, 8>& chain, const unsigned char* block)
{
    auto w = LoadShaBlock<Word>(block);
    auto [a, b, c, d, e, f, g, h] = chain;
    for (size_t base = 0; base < Hash::kConstants.size(); base += 16) {
        // Unrolled, the indexes are constants and the shuffle of the variables is only a renaming.
#pragma GCC unroll 16
        for (size_t i = 0; i < 16; ++i) {
            if (base != 0)
                w[i] += Sha2ScheduleSigma(w[(i + 1) % 16], Hash::kScheduleSigma0) + w[(i + 9) % 16] +
                        Sha2ScheduleSigma(w[(i + 14) % 16], Hash::kScheduleSigma1);
            const Word choice = g ^ (e & (f ^ g));
            const Word majority = b ^ ((a ^ b) & (b ^ c));
            const Word sum = h + Hash::kConstants[base + i] + w[i] + choice + Sha2RoundSigma(e, Hash::kRoundSigma1);
            h = g, g = f, f = e, e = d + sum;
            d = c, c = b, b = a, a = sum + majority + Sha2RoundSigma(b, Hash::kRoundSigma0);
        }
    }
    chain = {chain[0] + a, chain[1] + b, chain[2] + c, chain[3] + d,
             chain[4] + e, chain[5] + f, chain[6] + g, chain[7] + h};
}

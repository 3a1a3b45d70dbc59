/*
 * Computes SHA-256 with one of two compression functions that give the same chain, one built on
 * the processor's SHA instructions and one in plain C++. Sha256Compress picks between them on its
 * first call, and both the updates and the finish go through it. A digest takes Sha256Init, the
 * updates in message order and one Sha256Final, after which the context needs a new Sha256Init.
 */
#include "net/crypto/sha256.h"

#include "net/crypto/sha_rounds.h"

#include <cpuid.h>
#include <immintrin.h>

namespace {

constexpr sSha256Ctx::Chain kInitialChain = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                             0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

struct sSha256Rounds {
    static constexpr sSha2Amounts kRoundSigma0{2, 13, 22}, kRoundSigma1{6, 11, 25};
    static constexpr sSha2Amounts kScheduleSigma0{7, 18, 3}, kScheduleSigma1{17, 19, 10};
    static constexpr std::array<uint32_t, 64> kConstants = {
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
        0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
        0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
        0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
        0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
        0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
        0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
    };
};

bool HasShaInstructions()
{
    constexpr unsigned kFeatureLeaf = 1, kExtendedFeatureLeaf = 7;
    unsigned eax, ebx, ecx, edx;
    // The second query overwrites ecx, so SSSE3 has to be tested before it. A processor that lacks
    // either leaf gives false.
    return __get_cpuid(kFeatureLeaf, &eax, &ebx, &ecx, &edx) && (ecx & bit_SSSE3) &&
           __get_cpuid_count(kExtendedFeatureLeaf, 0, &eax, &ebx, &ecx, &edx) && (ebx & bit_SHA);
}

// Call it only where HasShaInstructions gives true, as other processors can't execute this code.
// Zero blocks must leave the chain as it was, because Absorb passes zero when the input fills no
// block.
[[gnu::target("sha,ssse3")]] void CompressWithShaInstructions(sSha256Ctx::Chain& chain, const unsigned char* blocks,
                                                              size_t blockCount)
{
    // Message words are big-endian: the bytes 61 62 63 80 (hex) become 0x61626380.
    const __m128i swapBytes = _mm_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12);
    const auto* constants = reinterpret_cast<const __m128i_u*>(sSha256Rounds::kConstants.data());
    const auto* input = reinterpret_cast<const __m128i_u*>(blocks);

    // The instructions want the eight variables in these two groups, highest lane first.
    __m128i abef = _mm_set_epi32(chain[0], chain[1], chain[4], chain[5]);
    __m128i cdgh = _mm_set_epi32(chain[2], chain[3], chain[6], chain[7]);
    for (; blockCount != 0; --blockCount) {
        const __m128i abefBefore = abef, cdghBefore = cdgh;
        __m128i w[4]; // The last sixteen words of the schedule; each step makes and uses four.
#pragma GCC unroll 16
        for (size_t step = 0; step < 16; ++step) {
            __m128i& words = w[step % 4];
            if (step < 4) {
                words = _mm_shuffle_epi8(_mm_loadu_si128(input++), swapBytes);
            } else {
                const __m128i newest = w[(step + 3) % 4];
                // The words seven places back straddle two vectors: for words 16 to 19 they are 9
                // to 12, the upper three of w[2] and the lowest of w[3].
                const __m128i sevenBack = _mm_alignr_epi8(newest, w[(step + 2) % 4], 4);
                words = _mm_add_epi32(_mm_sha256msg1_epu32(words, w[(step + 1) % 4]), sevenBack);
                // Words 18 and 19 depend on 16 and 17, which this instruction works out first, in
                // its lower lanes.
                words = _mm_sha256msg2_epu32(words, newest);
            }
            const __m128i sums = _mm_add_epi32(words, _mm_loadu_si128(constants + step));
            // Each instruction does two rounds with the two lower sums and gives the new abef,
            // while the old abef becomes the new cdgh. The two names have therefore traded places
            // after the first instruction and are right again after the second.
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, sums);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_unpackhi_epi64(sums, sums));
        }
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }

    uint32_t feba[4], hgdc[4];
    std::memcpy(feba, &abef, sizeof feba);
    std::memcpy(hgdc, &cdgh, sizeof hgdc);
    // The copies start with the lowest lane, hence the descending indexes.
    chain = {feba[3], feba[2], hgdc[3], hgdc[2], feba[1], feba[0], hgdc[1], hgdc[0]};
}

} // namespace

void Sha256CompressPortable(sSha256Ctx::Chain& chain, const unsigned char* blocks, size_t blockCount)
{
    for (size_t i = 0; i < blockCount; ++i)
        Sha2CompressBlock<sSha256Rounds>(chain, blocks + i * sSha256Ctx::kBlockSize);
}

void Sha256Compress(sSha256Ctx::Chain& chain, const unsigned char* blocks, size_t blockCount)
{
    // Chosen once; the language makes the initialization of a local static safe among threads.
    static const auto compress = HasShaInstructions() ? CompressWithShaInstructions : Sha256CompressPortable;
    compress(chain, blocks, blockCount);
}

void Sha256Init(sSha256Ctx& context)
{
    context = {kInitialChain, 0, {}};
}

void Sha256Update(sSha256Ctx& context, const void* data, uint32_t length)
{
    context.Absorb(data, length, Sha256Compress);
}

void Sha256Final(sSha256Ctx& context, void* out)
{
    context.Pad(Sha256Compress);
    context.WriteDigest(out);
}

void Sha256(const void* data, void* out, uint32_t length)
{
    Sha256Digest(data, out, length == kHashWholeText ? std::strlen(static_cast<const char*>(data)) : length);
}

void Sha256Digest(const void* data, void* out, uint32_t length)
{
    sSha256Ctx context;
    Sha256Init(context);
    Sha256Update(context, data, length);
    Sha256Final(context, out);
}

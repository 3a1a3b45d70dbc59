/*
 * Computes SHA-1 on the shared context, which buffers and pads the data and calls Sha1Compress for
 * whole blocks. A digest takes Sha1Init, the updates in message order, one Sha1Final and then
 * Sha1GetDigest; the one-shot functions run that sequence on a local context.
 */
#include "net/crypto/sha1.h"

#include "net/crypto/sha_rounds.h"

namespace {

constexpr size_t kRounds = 80;
constexpr size_t kRoundsPerStage = 20;
constexpr uint32_t kStageConstants[] = {0x5a827999, 0x6ed9eba1, 0x8f1bbcdc, 0xca62c1d6};

inline uint32_t Mix(size_t stage, uint32_t b, uint32_t c, uint32_t d)
{
    if (stage == 0)
        return d ^ (b & (c ^ d));
    return stage == 2 ? (b & c) | (d & (b | c)) : b ^ c ^ d;
}

void Sha1ProcessBlock(sSha1Ctx::Chain& chain, const unsigned char* block)
{
    auto w = LoadShaBlock<uint32_t>(block);
    auto [a, b, c, d, e] = chain;
#pragma GCC unroll 80
    for (size_t i = 0; i < kRounds; ++i) {
        // Sixteen words serve as a ring for all 80: round 16 builds its word from w[13], w[8],
        // w[2] and w[0] and stores it in w[0], whose old value no later round needs.
        if (i >= 16)
            w[i % 16] = std::rotl(w[(i - 3) % 16] ^ w[(i - 8) % 16] ^ w[(i - 14) % 16] ^ w[i % 16], 1);
        const size_t stage = i / kRoundsPerStage;
        const uint32_t sum = std::rotl(a, 5) + Mix(stage, b, c, d) + e + kStageConstants[stage] + w[i % 16];
        e = d, d = c, c = std::rotl(b, 30), b = a, a = sum;
    }
    chain = {chain[0] + a, chain[1] + b, chain[2] + c, chain[3] + d, chain[4] + e};
}

void Sha1Compress(sSha1Ctx::Chain& chain, const unsigned char* blocks, size_t blockCount)
{
    for (size_t i = 0; i < blockCount; ++i)
        Sha1ProcessBlock(chain, blocks + i * sSha1Ctx::kBlockSize);
}

} // namespace

void Sha1Init(sSha1Ctx& context)
{
    context = {{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0}, 0, {}};
}

void Sha1Update(sSha1Ctx& context, const void* data, uint32_t length)
{
    context.Absorb(data, length, Sha1Compress);
}

// Call it once per message: a second call would hash the padding again as more data.
void Sha1Final(sSha1Ctx& context)
{
    context.Pad(Sha1Compress);
}

void Sha1GetDigest(const sSha1Ctx& context, void* out)
{
    if (out)
        context.WriteDigest(out);
}

void Sha1Copy(sSha1Ctx& to, const sSha1Ctx& from)
{
    to = from;
}

void Sha1CompactFinal(sSha1CompactCtx& context, void* out)
{
    Sha1Final(context);
    Sha1GetDigest(context, out);
}

void Sha1(const void* data, void* out, uint32_t length)
{
    Sha1Digest(data, out, length == kHashWholeText ? std::strlen(static_cast<const char*>(data)) : length);
}

// `out` is written only after all the data has been read, so the two may overlap.
void Sha1Digest(const void* data, void* out, uint32_t length)
{
    sSha1Ctx context;
    Sha1Init(context);
    Sha1Update(context, data, length);
    Sha1CompactFinal(context, out);
}

/*
 * Computes SHA-512 and SHA-384 with one compression function, since the two share their rounds and
 * differ only in the starting chain and in how much of the final chain is written. Each digest
 * goes through an init, the updates in message order and one finish. The functions that return int
 * report a null pointer, while the others expect valid ones. The wide functions run SHA-384 on the
 * SHA-512 context.
 */
#include "net/crypto/sha512.h"

#include "net/crypto/sha_rounds.h"

namespace {

constexpr int kDone = 0, kNullArgument = 1;

constexpr sSha512Ctx::Chain kSha512InitialChain = {
    0x6a09e667f3bcc908, 0xbb67ae8584caa73b, 0x3c6ef372fe94f82b, 0xa54ff53a5f1d36f1,
    0x510e527fade682d1, 0x9b05688c2b3e6c1f, 0x1f83d9abfb41bd6b, 0x5be0cd19137e2179,
};
constexpr sSha384Ctx::Chain kSha384InitialChain = {
    0xcbbb9d5dc1059ed8, 0x629a292a367cd507, 0x9159015a3070dd17, 0x152fecd8f70e5939,
    0x67332667ffc00b31, 0x8eb44a8768581511, 0xdb0c2e0d64f98fa7, 0x47b5481dbefa4fa4,
};

struct sSha512Rounds {
    static constexpr sSha2Amounts kRoundSigma0{28, 34, 39}, kRoundSigma1{14, 18, 41};
    static constexpr sSha2Amounts kScheduleSigma0{1, 8, 7}, kScheduleSigma1{19, 61, 6};
    // Their count sets the number of rounds: Sha2CompressBlock takes the 80 in five groups of 16,
    // so it must stay a multiple of 16.
    static constexpr std::array<uint64_t, 80> kConstants = {
        0x428a2f98d728ae22, 0x7137449123ef65cd, 0xb5c0fbcfec4d3b2f, 0xe9b5dba58189dbbc, 0x3956c25bf348b538,
        0x59f111f1b605d019, 0x923f82a4af194f9b, 0xab1c5ed5da6d8118, 0xd807aa98a3030242, 0x12835b0145706fbe,
        0x243185be4ee4b28c, 0x550c7dc3d5ffb4e2, 0x72be5d74f27b896f, 0x80deb1fe3b1696b1, 0x9bdc06a725c71235,
        0xc19bf174cf692694, 0xe49b69c19ef14ad2, 0xefbe4786384f25e3, 0x0fc19dc68b8cd5b5, 0x240ca1cc77ac9c65,
        0x2de92c6f592b0275, 0x4a7484aa6ea6e483, 0x5cb0a9dcbd41fbd4, 0x76f988da831153b5, 0x983e5152ee66dfab,
        0xa831c66d2db43210, 0xb00327c898fb213f, 0xbf597fc7beef0ee4, 0xc6e00bf33da88fc2, 0xd5a79147930aa725,
        0x06ca6351e003826f, 0x142929670a0e6e70, 0x27b70a8546d22ffc, 0x2e1b21385c26c926, 0x4d2c6dfc5ac42aed,
        0x53380d139d95b3df, 0x650a73548baf63de, 0x766a0abb3c77b2a8, 0x81c2c92e47edaee6, 0x92722c851482353b,
        0xa2bfe8a14cf10364, 0xa81a664bbc423001, 0xc24b8b70d0f89791, 0xc76c51a30654be30, 0xd192e819d6ef5218,
        0xd69906245565a910, 0xf40e35855771202a, 0x106aa07032bbd1b8, 0x19a4c116b8d2d0c8, 0x1e376c085141ab53,
        0x2748774cdf8eeb99, 0x34b0bcb5e19b48a8, 0x391c0cb3c5c95a63, 0x4ed8aa4ae3418acb, 0x5b9cca4f7763e373,
        0x682e6ff3d6b2b8a3, 0x748f82ee5defb2fc, 0x78a5636f43172f60, 0x84c87814a1f0ab72, 0x8cc702081a6439ec,
        0x90befffa23631e28, 0xa4506cebde82bde9, 0xbef9a3f7b2c67915, 0xc67178f2e372532b, 0xca273eceea26619c,
        0xd186b8c721c0c207, 0xeada7dd6cde0eb1e, 0xf57d4f7fee6ed178, 0x06f067aa72176fba, 0x0a637dc5a2c898a6,
        0x113f9804bef90dae, 0x1b710b35131c471b, 0x28db77f523047d84, 0x32caab7b40c72493, 0x3c9ebe0a15c9bebc,
        0x431d67c49c100d4c, 0x4cc5d4becb3e42b6, 0x597f299cfc657e2a, 0x5fcb6fab3ad6faec, 0x6c44198c4a475817,
    };
};

// Serves sSha384Ctx too, whose Chain is the same std::array of eight 64-bit words.
void Sha512Compress(sSha512Ctx::Chain& chain, const unsigned char* blocks, size_t blockCount)
{
    for (size_t i = 0; i < blockCount; ++i)
        Sha2CompressBlock<sSha512Rounds>(chain, blocks + i * sSha512Ctx::kBlockSize);
}

} // namespace

int Sha384Init(sSha384Ctx& context)
{
    context = {kSha384InitialChain, 0, {}};
    return kDone;
}

int Sha384Update(sSha384Ctx& context, const void* data, uint32_t length)
{
    if (!data)
        return kNullArgument;
    context.Absorb(data, length, Sha512Compress);
    return kDone;
}

int Sha384Final(sSha384Ctx& context, void* out)
{
    // Tested before the padding goes in, so after a 1 the context is intact and can still be
    // finished with a valid `out`.
    if (!out)
        return kNullArgument;
    context.Pad(Sha512Compress);
    context.WriteDigest(out);
    return kDone;
}

int Sha384Compute(const void* data, uint32_t length, void* out)
{
    sSha384Ctx context;
    Sha384Init(context);
    // A null `data` ends this before the finish, so `out` is left untouched.
    return Sha384Update(context, data, length) == kDone ? Sha384Final(context, out) : kNullArgument;
}

// Takes `out` and `length` in the opposite order to Sha384Compute.
int Sha384(const void* data, void* out, uint32_t length)
{
    return Sha384Compute(data, length, out);
}

void Sha512Init(sSha512Ctx& context)
{
    context = {kSha512InitialChain, 0, {}};
}

void Sha512Update(sSha512Ctx& context, const void* data, uint64_t length)
{
    context.Absorb(data, static_cast<size_t>(length), Sha512Compress);
}

void Sha512Final(sSha512Ctx& context, void* out)
{
    // The padding is a marker byte, zeros and a 16-byte length field, so the last block has room
    // for at most 111 message bytes: 111 + 1 + 16 = 128. With 112, the padding grows to 144 bytes
    // and fills a second block.
    context.Pad(Sha512Compress);
    context.WriteDigest(out);
}

void Sha512Compute(const void* data, uint64_t length, void* out)
{
    sSha512Ctx context;
    Sha512Init(context);
    Sha512Update(context, data, length);
    Sha512Final(context, out);
}

void Sha512Digest(const void* data, void* out, uint64_t length)
{
    Sha512Compute(data, length, out);
}

void Sha384WideInit(sSha512WideCtx& context)
{
    context = {kSha384InitialChain, 0, {}};
}

void Sha384WideFinal(sSha512WideCtx& context, void* out)
{
    context.Pad(Sha512Compress);
    // Writes chain words 0 to 5, which are 48 bytes, and drops the last two. The context doesn't
    // record how it was started, so this finish must be paired with Sha384WideInit; after
    // Sha512WideInit the result would be no SHA-384 digest.
    context.WriteDigest(out, kSha384Size);
}

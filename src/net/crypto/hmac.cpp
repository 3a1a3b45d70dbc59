/*
 * Computes HMAC with one template for four hash functions; the public functions only choose the
 * context type and its calls. The message is hashed after the key mixed with the inner pad, and
 * that digest is hashed again after the key mixed with the outer pad.
 */
#include "net/crypto/hmac.h"

#include "net/crypto/sha1.h"
#include "net/crypto/sha256.h"
#include "net/crypto/sha512.h"

namespace {

constexpr unsigned char kInnerPad = 0x36, kOuterPad = 0x5c;

template <typename Context, auto Init, auto Update, auto Final>
void Hmac(const void* data, uint64_t length, const void* key, int64_t keyLength, void* out)
{
    Context context;
    std::array<unsigned char, Context::kBlockSize> keyBlock{};
    // A key longer than a block is replaced by its digest, and a shorter one is followed by zeros.
    // With SHA-256's 64-byte block, 64 key bytes are used as they are and 65 are hashed.
    if (keyLength > static_cast<int64_t>(keyBlock.size())) {
        Init(context);
        Update(context, key, keyLength);
        Final(context, keyBlock.data());
    } else {
        std::copy_n(static_cast<const unsigned char*>(key), keyLength, keyBlock.data());
    }

    const auto hashAfterKey = [&](unsigned char pad, const void* message, uint64_t messageLength) {
        // Works on a copy, as the second pass needs the key block without the first pad.
        auto padded = keyBlock;
        for (unsigned char& byte : padded)
            byte ^= pad;
        Init(context);
        Update(context, padded.data(), padded.size());
        Update(context, message, messageLength);
        Final(context, out);
    };
    hashAfterKey(kInnerPad, data, length);
    // `out` holds the inner digest here and is both message and destination. That works because
    // Update takes it in before Final writes.
    hashAfterKey(kOuterPad, out, Context::kDigestSize);
}

} // namespace

void HmacSha1(const void* data, uint32_t length, const void* key, int64_t keyLength, void* out)
{
    Hmac<sSha1Ctx, Sha1Init, Sha1Update, Sha1CompactFinal>(data, length, key, keyLength, out);
}

void HmacSha256(const void* data, uint32_t length, const void* key, int64_t keyLength, void* out)
{
    Hmac<sSha256Ctx, Sha256Init, Sha256Update, Sha256Final>(data, length, key, keyLength, out);
}

void HmacSha384(const void* data, uint32_t length, const void* key, int64_t keyLength, void* out)
{
    Hmac<sSha384Ctx, Sha384Init, Sha384Update, Sha384Final>(data, length, key, keyLength, out);
}

void HmacSha512(const void* data, uint64_t length, const void* key, int64_t keyLength, void* out)
{
    Hmac<sSha512Ctx, Sha512Init, Sha512Update, Sha512Final>(data, length, key, keyLength, out);
}

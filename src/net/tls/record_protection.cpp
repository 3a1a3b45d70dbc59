/*
 * Turns plain records into protected ones and back, with AES-GCM for TLS 1.3 and with HMAC-SHA1
 * and AES-CBC for TLS 1.2. Init must succeed before Seal or Open. An object serves one direction,
 * because both operations advance the same m_sequence. That number enters the nonce or the MAC but
 * is not sent, so records must be opened in the order in which they were sealed, without gaps.
 * Opening works in place, and its result points into the caller's buffer.
 */
#include "net/tls/record_protection.h"

#include "net/crypto/hmac.h"
#include "net/crypto/random_pool.h"

std::array<unsigned char, sRecordHeader::kSize> sRecordHeader::Bytes() const
{
    return {type, uint8_t(version >> 8), uint8_t(version), uint8_t(length >> 8), uint8_t(length)};
}

bool sGcmContext::Init(const sTLSKeySchedule& keys, bool ofClient)
{
    const auto& side = ofClient ? keys.client : keys.server;
    m_iv = side.iv;
    m_sequence = 0;
    // The key array has room for 256 bits; keyBits says how many of them count.
    return GcmSetKey(m_key, side.key.data(), keys.keyBits);
}

std::array<unsigned char, kGcmIvSize> sGcmContext::NextNonce()
{
    std::array<unsigned char, kGcmIvSize> nonce{};
    // The counter fills the last eight bytes behind leading zeros, so the XOR changes only the
    // tail of the IV. A nonce must not repeat under one key, hence the step on each call.
    StoreInteger(&nonce[kGcmIvSize - sizeof m_sequence], m_sequence++, std::endian::big);
    XorInto(nonce, m_iv);
    return nonce;
}

bool sGcmContext::Seal(const sTlsRecord& record, cByteWriter& out)
{
    // The true type takes one byte behind the content: 10 bytes of content give 11 inner bytes
    // and, with a tag of 16, a header length of 27.
    const size_t innerSize = record.content.size() + 1;
    // The header is authenticated along with the body, so its length must be final before the
    // encryption.
    const auto header = sRecordHeader{kApplicationDataRecord, kTls12, uint16_t(innerSize + kGcmTagSize)}.Bytes();
    out.Bytes(header);
    const WritableBytes body = out.Extend(innerSize + kGcmTagSize);
    *std::ranges::copy(record.content, body.begin()).out = record.type;
    return GcmEncrypt(m_key, NextNonce(), header, body.first(innerSize), body.data(), body.last(kGcmTagSize));
}

std::optional<sTlsRecord> sGcmContext::Open(const sRecordHeader& header, WritableBytes body)
{
    if (header.type != kApplicationDataRecord || body.size() <= kGcmTagSize)
        return std::nullopt;
    ByteSpan inner = body.first(body.size() - kGcmTagSize);
    if (!GcmDecrypt(m_key, NextNonce(), header.Bytes(), inner, body.data(), body.last(kGcmTagSize)))
        return std::nullopt;
    // Zeros behind the type are padding, so the type is the last byte that is not zero: 104, 105,
    // 23, 0, 0 is a record of type 23 with two bytes of content. A body of zeros alone has no type
    // and is refused.
    while (!inner.empty() && inner.back() == 0)
        inner = inner.first(inner.size() - 1);
    if (inner.empty())
        return std::nullopt;
    return sTlsRecord{inner.back(), inner.first(inner.size() - 1)};
}

bool cCbcProtection::Init(ByteSpan macKey, ByteSpan cipherKey)
{
    auto aes = std::make_unique<cAESCipher>();
    // The MAC key must fill m_macKey exactly. SetKey counts in bits, so 16 bytes become 128.
    if (macKey.size() != m_macKey.size() || !aes->SetKey(cipherKey.data(), 8 * cipherKey.size()))
        return false;
    std::ranges::copy(macKey, m_macKey.begin());
    m_sequence = 0;
    return m_cipher.AttachCipherOwned(std::move(aes));
}

cCbcProtection::Mac cCbcProtection::NextMac(const sTlsRecord& record, uint16_t version)
{
    // The MAC covers the sequence number, the type, the version and the content behind its own
    // length, not the length of the encrypted record.
    cTlsWriter covered;
    covered.U64(m_sequence++);
    covered.U8(record.type);
    covered.U16(version);
    covered.Field(2, record.content);
    Mac mac;
    HmacSha1(covered.Span().data(), covered.Size(), m_macKey.data(), m_macKey.size(), mac.data());
    return mac;
}

bool cCbcProtection::Seal(const sTlsRecord& record, cByteWriter& out)
{
    AesBlock iv;
    if (!GetRandomBytes(iv))
        return false;
    // There is always at least one byte of padding, the one that tells its length. With 40 bytes
    // of content, 60 % 16 = 12 gives 4 bytes of padding and 64 in all.
    const size_t paddingSize = kAesBlockSize - (record.content.size() + kSha1Size) % kAesBlockSize;
    const size_t paddedSize = record.content.size() + kSha1Size + paddingSize;
    out.Bytes(sRecordHeader{record.type, kTls12, uint16_t(iv.size() + paddedSize)}.Bytes());
    out.Bytes(iv);
    const WritableBytes body = out.Extend(paddedSize);
    const auto contentEnd = std::ranges::copy(record.content, body.begin()).out;
    // Every padding byte holds the padding size less one, 3 in that example. The MAC is placed
    // before the encryption because it is encrypted too.
    std::fill(std::ranges::copy(NextMac(record, kTls12), contentEnd).out, body.end(), paddingSize - 1);
    m_cipher.SetIV(iv.data(), iv.size());
    return m_cipher.Encrypt(body.data(), body.data(), body.size());
}

// The MAC's time and memory accesses must not depend on the padding, which an attacker chooses (the Lucky Thirteen
// attack): the inner hash is finished at every content length that the padding allows, the stored MAC read at every
// offset, and the ones of the claimed length kept by masks.
cCbcProtection::Mac cCbcProtection::MacOfPaddedRecord(uint8_t type, uint16_t version, ByteSpan plain,
                                                      size_t contentSize, size_t shortest, size_t longest)
{
    // HMAC is spelled out here because the inner hash has to be finished at many lengths, which a
    // single call of HmacSha1 does not offer. The key is filled up with zeros to a hash block.
    constexpr size_t kHmacBlockSize = 64;
    _wiped<std::array<unsigned char, kHmacBlockSize>> innerKey{}, outerKey{};
    std::ranges::copy(m_macKey, innerKey.begin());
    std::ranges::copy(m_macKey, outerKey.begin());
    for (size_t i = 0; i < kHmacBlockSize; ++i) {
        innerKey[i] ^= 0x36;
        outerKey[i] ^= 0x5C;
    }
    cTlsWriter fields;
    fields.U64(m_sequence++);
    fields.U8(type);
    fields.U16(version);
    fields.U16(static_cast<uint16_t>(contentSize));

    sSha1Ctx inner, finished;
    Sha1Init(inner);
    Sha1Update(inner, innerKey.data(), innerKey.size());
    Sha1Update(inner, fields.Span().data(), fields.Size());
    // No candidate is shorter than this, so the common beginning is hashed once.
    Sha1Update(inner, plain.data(), shortest);
    Mac innerDigest{}, digest;
    for (size_t length = shortest; length <= longest; ++length) {
        // Finishing uses up a state, so a copy is finished while `inner` goes on to the next byte.
        Sha1Copy(finished, inner);
        Sha1Final(finished);
        Sha1GetDigest(finished, digest.data());
        // 0xFF at the claimed length and 0 at the others, so that ORing the masked digests leaves
        // just the wanted one.
        const unsigned char keep = -static_cast<unsigned char>(length == contentSize);
        for (size_t i = 0; i < digest.size(); ++i)
            innerDigest[i] |= digest[i] & keep;
        if (length < longest)
            Sha1Update(inner, &plain[length], 1);
    }
    sSha1Ctx outer;
    Sha1Init(outer);
    Sha1Update(outer, outerKey.data(), outerKey.size());
    Sha1Update(outer, innerDigest.data(), innerDigest.size());
    Sha1Final(outer);
    Sha1GetDigest(outer, digest.data());
    return digest;
}

namespace {

// The padding length is one byte.
constexpr size_t kLongestPadding = 255;

} // namespace

std::optional<sTlsRecord> cCbcProtection::Open(const sRecordHeader& header, WritableBytes body)
{
    // The IV, and two blocks for the MAC and one byte of padding.
    if (header.version > kTls12 || body.size() < 3 * kAesBlockSize || body.size() % kAesBlockSize != 0)
        return std::nullopt;
    const WritableBytes plain = body.subspan(kAesBlockSize);
    m_cipher.SetIV(body.data(), kAesBlockSize);
    if (!m_cipher.Decrypt(plain.data(), plain.data(), plain.size()))
        return std::nullopt;

    // Bad padding must look like a bad MAC, so the MAC is computed either way and nothing leaves early. The padding
    // may be up to 255 bytes long, whatever the block size; every byte that it may cover is looked at.
    const size_t claimed = plain.back();
    // If padding and MAC can't both fit, the product below is 0 and paddingSize becomes 1, which
    // keeps the later subtractions from wrapping. For 64 plain bytes that end in 3, paddingSize is
    // 4, contentSize 40, longest 43 and shortest 0.
    bool sound = claimed + 1 + kSha1Size <= plain.size();
    const size_t paddingSize = claimed * sound + 1;
    // At most 256 bytes, the length byte included. Those in front of the claimed padding are read
    // as well but can't clear `sound`.
    const size_t reach = std::min(kLongestPadding + 1, plain.size());
    for (size_t i = 0; i < reach; ++i)
        sound &= (i >= paddingSize) | (plain[plain.size() - 1 - i] == claimed);

    const size_t contentSize = plain.size() - paddingSize - kSha1Size;
    const size_t longest = plain.size() - 1 - kSha1Size;
    const size_t shortest = longest - std::min(longest, kLongestPadding);
    Mac stored{};
    for (size_t offset = shortest; offset <= longest; ++offset) {
        const unsigned char keep = -static_cast<unsigned char>(offset == contentSize);
        for (size_t i = 0; i < stored.size(); ++i)
            stored[i] |= plain[offset + i] & keep;
    }
    // Unlike &&, this evaluates its right side even when `sound` is already false, so the MAC is
    // computed for bad padding too.
    sound &=
        EqualSecrets(MacOfPaddedRecord(header.type, header.version, plain, contentSize, shortest, longest), stored);
    return sound ? std::optional(sTlsRecord{header.type, plain.first(contentSize)}) : std::nullopt;
}

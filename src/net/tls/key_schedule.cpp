/*
 * Derives the secrets, keys and Finished values of TLS from a shared secret and a transcript.
 * sTlsHash offers HMAC and HKDF for one hash function; sTLSHashCtx adds a running transcript hash
 * and the TLS 1.3 chain, in which each stage's secret feeds the next. SelectSuite must come before
 * Update, as data is dropped while no hash is chosen. Tls12Prf stands apart and works with SHA-256
 * alone.
 */
#include "net/tls/key_schedule.h"

#include "net/crypto/hmac.h"

#include <string>

namespace {

// An HMAC input that is put together from pieces, some of them secret.
class cJoinedBytes
{
public:
    cJoinedBytes(std::initializer_list<ByteSpan> pieces)
    {
        size_t size = 0;
        for (const ByteSpan piece : pieces)
            size += piece.size();
        // Sized once before anything is copied, so the buffer never has to move and leave a secret
        // behind in freed memory.
        m_bytes.Resize(size);
        unsigned char* next = m_bytes.begin();
        for (const ByteSpan piece : pieces)
            next = std::ranges::copy(piece, next).out;
    }
    ~cJoinedBytes() { WipeBytes(m_bytes.Span()); }
    // A view into this object, valid only while it lives. A temporary lasts until the end of the
    // full expression, long enough for an HMAC call.
    operator ByteSpan() const { return m_bytes.Span(); }

private:
    _typebuf<unsigned char> m_bytes;
};

// Fills the front of `out` and gives the rest.
WritableBytes Pour(ByteSpan block, WritableBytes out)
{
    // The last block may be cut: 48 bytes from blocks of 32 take 32 and then 16.
    const size_t count = std::min(block.size(), out.size());
    std::ranges::copy(block.first(count), out.begin());
    return out.subspan(count);
}

} // namespace

const sTlsHash kTlsSha256{kSha256Size, HmacSha256};
const sTlsHash kTlsSha384{kSha384Size, HmacSha384};

sTlsSecret sTlsHash::Hmac(ByteSpan data, ByteSpan key) const
{
    sTlsSecret out(size);
    hmac(data.data(), data.size(), key.data(), key.size(), out.storage.data());
    return out;
}

bool sTlsHash::HkdfExpand(ByteSpan key, ByteSpan info, WritableBytes out) const
{
    // The block number is a single byte that starts at 1, which limits the output to 255 blocks,
    // or 8160 bytes for SHA-256.
    if (out.empty() || out.size() > UINT8_MAX * size)
        return false;
    sTlsSecret block;
    for (unsigned char number = 1; !out.empty(); ++number) {
        // Each block is chained to the one before; in the first round `block` is still empty.
        block = Hmac(cJoinedBytes{block, info, {&number, 1}}, key);
        out = Pour(block, out);
    }
    return true;
}

bool sTlsHash::HkdfExpandLabel(ByteSpan secret, ByteSpan context, std::string_view label, WritableBytes out) const
{
    cTlsWriter info;
    // The output length is part of the input, so asking for another length gives unrelated bytes.
    // For a 16-byte "key" without context, the info is 2 + 1 + 9 + 1 = 13 bytes.
    info.U16(out.size());
    info.Field(1, TextBytes("tls13 " + std::string(label)));
    info.Field(1, context);
    return HkdfExpand(secret, info.Span(), out);
}

bool sTLSHashCtx::SelectSuite(uint16_t suite)
{
    m_hash = suite == kSuiteAes128GcmSha256 ? &kTlsSha256 : suite == kSuiteAes256GcmSha384 ? &kTlsSha384 : nullptr;
    Sha256Init(m_sha256);
    Sha384Init(m_sha384);
    return m_hash != nullptr;
}

void sTLSHashCtx::Update(ByteSpan data)
{
    if (m_hash == &kTlsSha256)
        Sha256Update(m_sha256, data.data(), data.size());
    else if (m_hash == &kTlsSha384)
        Sha384Update(m_sha384, data.data(), data.size());
}

sTlsSecret sTLSHashCtx::PeekDigest() const
{
    // Finishes a copy, so that this hash can go on taking messages.
    return sTLSHashCtx(*this).Final();
}

// Resets the object, suite included; SelectSuite must be called before it is used again.
sTlsSecret sTLSHashCtx::Final()
{
    sTlsSecret digest(GetHashLength());
    if (m_hash == &kTlsSha256)
        Sha256Final(m_sha256, digest.storage.data());
    else if (m_hash == &kTlsSha384)
        Sha384Final(m_sha384, digest.storage.data());
    *this = {};
    return digest;
}

bool sTLSHashCtx::Hmac(ByteSpan data, ByteSpan key, sTlsSecret& out) const
{
    if (m_hash)
        out = m_hash->Hmac(data, key);
    return m_hash != nullptr;
}

bool sTLSHashCtx::ExpandLabel(ByteSpan secret, ByteSpan context, std::string_view label, sTlsSecret& out) const
{
    // Sets how much Writable covers, and with it how many bytes are derived.
    out.size = GetHashLength();
    return m_hash && m_hash->HkdfExpandLabel(secret, context, label, out.Writable());
}

// Moves the chain on one stage: the previous secret, expanded with the digest of no data, becomes
// the HMAC key under which the new input is mixed in.
bool sTLSHashCtx::NextStageSecret(ByteSpan previous, ByteSpan input, sTlsSecret& out) const
{
    sTLSHashCtx empty;
    empty.SelectSuite(m_hash == &kTlsSha256 ? kSuiteAes128GcmSha256 : kSuiteAes256GcmSha384);
    sTlsSecret salt;
    return ExpandLabel(previous, empty.Final(), "derived", salt) && Hmac(input, salt, out);
}

bool sTLSHashCtx::DeriveTrafficKeys(sTLSKeySchedule& keys, ByteSpan stageSecret, std::string_view clientLabel,
                                    std::string_view serverLabel) const
{
    keys.keyBits = m_hash == &kTlsSha256 ? 128 : 256;
    const auto derive = [&](sTLSKeySchedule::sDirection& side, std::string_view label) {
        // Both sides use the same transcript digest and differ by label. ExpandLabel goes first,
        // as its success shows that m_hash is not null. AES-128 fills just the first 16 bytes of
        // the key.
        return ExpandLabel(stageSecret, PeekDigest(), label, side.trafficSecret) &&
               m_hash->HkdfExpandLabel(side.trafficSecret, {}, "key", std::span(side.key).first(keys.keyBits / 8)) &&
               m_hash->HkdfExpandLabel(side.trafficSecret, {}, "iv", side.iv);
    };
    return derive(keys.client, clientLabel) && derive(keys.server, serverLabel);
}

// The transcript must end with the ServerHello. The secret handed back is needed later for
// DeriveApplicationKeys.
bool sTLSHashCtx::DeriveHandshakeKeys(sTLSKeySchedule& keys, ByteSpan sharedSecret, sTlsSecret& handshakeSecret) const
{
    const sTlsSecret zeros(GetHashLength());
    sTlsSecret early;
    return !sharedSecret.empty() && Hmac(zeros, zeros, early) &&
           NextStageSecret(early, sharedSecret, handshakeSecret) &&
           DeriveTrafficKeys(keys, handshakeSecret, "c hs traffic", "s hs traffic");
}

// The transcript must end with the server's Finished. The client's traffic secret is dropped once
// its key and IV have been made from it, while the server's is kept.
bool sTLSHashCtx::DeriveApplicationKeys(sTLSKeySchedule& keys, ByteSpan handshakeSecret) const
{
    sTlsSecret master;
    const bool derived = NextStageSecret(handshakeSecret, sTlsSecret(GetHashLength()), master) &&
                         DeriveTrafficKeys(keys, master, "c ap traffic", "s ap traffic");
    keys.client.trafficSecret = sTlsSecret();
    return derived;
}

void Tls12Prf(ByteSpan secret, std::string_view label, ByteSpan seed, WritableBytes out)
{
    const cJoinedBytes labelled{TextBytes(label), seed};
    // `link` is a chain of HMACs that starts from label and seed, and each output block is the
    // HMAC of a link followed by both again. A 12-byte Finished value takes one block, the
    // 128-byte key block four.
    for (sTlsSecret link = kTlsSha256.Hmac(labelled, secret); !out.empty(); link = kTlsSha256.Hmac(link, secret))
        out = Pour(kTlsSha256.Hmac(cJoinedBytes{link, labelled}, secret), out);
}

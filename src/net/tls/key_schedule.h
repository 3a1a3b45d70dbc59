// The key derivations of TLS: the 1.3 key schedule without pre-shared keys, and the 1.2 pseudo-random function.
#pragma once

#include "net/crypto/gcm.h"
#include "net/crypto/sha256.h"
#include "net/crypto/sha512.h"
#include "net/tls/protocol.h"

// A digest or secret as long as the suite's hash.
struct sTlsSecret {
    _wiped<std::array<unsigned char, kSha384Size>> storage;
    size_t size = 0;

    explicit sTlsSecret(size_t length = 0) : size(length) {}
    WritableBytes Writable() { return std::span(storage).first(size); }
    operator ByteSpan() const { return std::span(storage).first(size); }
};

// One of the two hashes that the suites use.
struct sTlsHash {
    size_t size;
    void (*hmac)(const void* data, uint32_t length, const void* key, int64_t keyLength, void* out);

    sTlsSecret Hmac(ByteSpan data, ByteSpan key) const;
    // RFC 5869. False for an empty output, or one of more than 255 digests.
    bool HkdfExpand(ByteSpan key, ByteSpan info, WritableBytes out) const;
    bool HkdfExpandLabel(ByteSpan secret, ByteSpan context, std::string_view label, WritableBytes out) const;
};

extern const sTlsHash kTlsSha256, kTlsSha384;

// What one stage of the schedule gives.
struct sTLSKeySchedule {
    struct sDirection {
        _wiped<std::array<unsigned char, 32>> key;
        _wiped<std::array<unsigned char, kGcmIvSize>> iv;
        sTlsSecret trafficSecret; // the client's is kept by the handshake stage only
    };

    sDirection client, server;
    uint32_t keyBits = 0;
};

// The running hash of a TLS 1.3 handshake, and what is derived from it. Without a suite every operation fails.
struct sTLSHashCtx {
    bool SelectSuite(uint16_t suite);
    size_t GetHashLength() const { return m_hash ? m_hash->size : 0; }
    void Update(ByteSpan data);
    sTlsSecret PeekDigest() const;
    // The digest, after which no suite is selected.
    sTlsSecret Final();

    bool Hmac(ByteSpan data, ByteSpan key, sTlsSecret& out) const;
    bool ExpandLabel(ByteSpan secret, ByteSpan context, std::string_view label, sTlsSecret& out) const;
    // Both use the transcript as it stands.
    bool DeriveHandshakeKeys(sTLSKeySchedule& keys, ByteSpan sharedSecret, sTlsSecret& handshakeSecret) const;
    bool DeriveApplicationKeys(sTLSKeySchedule& keys, ByteSpan handshakeSecret) const;

private:
    bool NextStageSecret(ByteSpan previous, ByteSpan input, sTlsSecret& out) const;
    bool DeriveTrafficKeys(sTLSKeySchedule& keys, ByteSpan stageSecret, std::string_view clientLabel,
                           std::string_view serverLabel) const;

    const sTlsHash* m_hash = nullptr;
    sSha256Ctx m_sha256{};
    sSha384Ctx m_sha384{};
};

// P_SHA256 of RFC 5246.
void Tls12Prf(ByteSpan secret, std::string_view label, ByteSpan seed, WritableBytes out);

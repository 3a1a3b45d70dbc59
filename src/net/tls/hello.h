// The two messages that open a handshake.
#pragma once

#include "net/crypto/x25519.h"
#include "net/tls/protocol.h"

#include <optional>

using TlsRandom = std::array<unsigned char, 32>;

// Offers TLS 1.3 and 1.2 with RSA certificates and one key share, on x25519.
struct sClientHello {
    TlsRandom random{};
    TlsRandom sessionId{};
    X25519Bytes publicKey{};

    std::vector<unsigned char> Body(std::string_view host) const;
};

struct sServerHello {
    eTlsVersion version = kTls12;
    TlsRandom random{};
    uint16_t suite = 0;
    std::optional<X25519Bytes> publicKey; // always there in TLS 1.3
};

// Nothing for a message that is malformed or no answer to the offer.
std::optional<sServerHello> ParseServerHello(ByteSpan body, const sClientHello& offer);

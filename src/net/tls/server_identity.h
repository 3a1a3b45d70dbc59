// Certificate chains and RSA signatures, the only things in TLS that are left to a library.
#pragma once

#include "net/tls/protocol.h"

#include <memory>

struct sCertificateList;

// The authorities whose signature vouches for a server. Any thread may use them.
class cTrustAnchors
{
public:
    // From a file of PEM certificates. One that is missing or holds none trusts no server.
    explicit cTrustAnchors(const char* path);
    ~cTrustAnchors();

    // The first store that this machine has, read once.
    static const cTrustAnchors& OfSystem();

private:
    friend class cServerIdentity;
    std::unique_ptr<sCertificateList> m_certificates;
};

// What a server has proven about itself in one handshake. SHA-1, RSA keys under 2048 bits, server keys other than
// RSA and authorities with name constraints are refused.
class cServerIdentity
{
public:
    cServerIdentity();
    ~cServerIdentity();

    // True when the Certificate message's chain leads to an anchor and names the host; its key is then kept.
    bool CheckChain(ByteSpan body, eTlsVersion version, const cTrustAnchors& anchors, const char* host);
    // `signature` is a scheme and a length-prefixed signature, which must have been made with the kept key.
    bool CheckSignature(ByteSpan signature, ByteSpan signedContent, eTlsVersion version);

private:
    std::unique_ptr<sCertificateList> m_chain; // null until it has been accepted
};

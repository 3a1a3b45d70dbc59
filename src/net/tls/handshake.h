#pragma once

#include "net/tls/protocol.h"

class cTlsRecordLayer;

// Decides whether the server is the one that was asked for. False from either ends the handshake.
class cServerAuthenticator
{
public:
    virtual ~cServerAuthenticator() = default;

    // The body of the Certificate message.
    virtual bool OnServerCertificate(ByteSpan body, eTlsVersion version) = 0;
    // A scheme and its length-prefixed signature: the body of CertificateVerify, or the end of ServerKeyExchange.
    virtual bool OnCertificateVerify(ByteSpan signature, ByteSpan signedContent, eTlsVersion version) = 0;
};

// The client's full handshake, after which the records are protected in both directions. Whatever it does not know
// (a retry request, a request for a client certificate, a message split over records) fails it.
bool PerformTlsHandshake(cTlsRecordLayer& records, std::string_view host, cServerAuthenticator& authenticator);

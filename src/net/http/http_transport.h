#pragma once

#include "base/guardchar.h"
#include "net/http/http_request.h"
#include "net/http/http_response.h"
#include "net/tcp_client.h"
#include "net/tls/handshake.h"
#include "net/tls/record_layer.h"
#include "net/tls/server_identity.h"

#include <memory>

// Performs HTTP and HTTPS exchanges, one at a time, and blocks the calling thread while it does. An https server must
// prove its name before any byte of the request is sent.
class cHttpTransport : public cTCPClient, protected cServerAuthenticator
{
public:
    cHttpTransport() = default;
    // Trusts these authorities in place of the system's. They must outlive the transport.
    explicit cHttpTransport(const cTrustAnchors& anchors) : m_anchors(&anchors) {}

    // Without `closeAfter` the connection is kept for the next exchange with the same server.
    bool Perform(const cHttpRequest& request, cHttpResponse& response, bool closeAfter);
    // How long an exchange may wait for the server to send or take anything.
    void SetIdleLimit(uint32_t milliseconds) { m_idleLimitMs = milliseconds; }

    bool Connect(const Ipv4Address& address, uint16_t port, uint32_t timeoutMs) override;
    uint32_t Send(const void* buffer, uint32_t length) override;
    uint32_t Receive(void* buffer, uint32_t length, std::optional<uint32_t> timeoutMs = std::nullopt) override;

protected:
    bool OnServerCertificate(ByteSpan body, eTlsVersion version) override;
    bool OnCertificateVerify(ByteSpan signature, ByteSpan signedContent, eTlsVersion version) override;

private:
    bool EnsureConnection(const cHttpRequest& request);
    bool Exchange(ByteSpan request, cHttpResponse& response);
    bool Handshake();

    _guardchar<char> m_host;
    uint16_t m_port = 0;
    bool m_tlsWanted = false;
    const cTrustAnchors* m_anchors = nullptr;
    uint32_t m_idleLimitMs = 30000;
    cServerIdentity m_server;
    std::unique_ptr<cTlsRecordLayer> m_records; // once a handshake has succeeded
};

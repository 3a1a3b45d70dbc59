#include "net/http/http_transport.h"

#include "net/socket_io.h"

namespace {

constexpr uint32_t kConnectTimeoutMs = 20000;

} // namespace

bool cHttpTransport::Perform(const cHttpRequest& request, cHttpResponse& response, bool closeAfter)
{
    _typebuf<unsigned char> bytes;
    if (!request.Serialize(bytes) || !EnsureConnection(request))
        return false;
    const bool succeeded = Exchange(bytes.Span(), response);
    // The rest of an unfinished response would be taken for the next one.
    if (closeAfter || !succeeded || !response.LeftSourceReusable())
        Close();
    return succeeded;
}

bool cHttpTransport::EnsureConnection(const cHttpRequest& request)
{
    if (IsConnected() && request.IsTls() == bool(m_records) && request.GetPort() == m_port && !m_host.IsNull() &&
        m_host == request.GetHost())
        return true;
    m_host = request.GetHost();
    m_port = request.GetPort();
    m_tlsWanted = request.IsTls();
    return ConnectHost(m_host.text, m_port, kConnectTimeoutMs);
}

bool cHttpTransport::Exchange(ByteSpan request, cHttpResponse& response)
{
    SetReceiveTimeout(m_idleLimitMs);
    SetSendTimeout(m_idleLimitMs);
    while (!request.empty()) {
        const uint32_t sent = Send(request.data(), request.size());
        if (sent == 0)
            return false;
        request = request.subspan(sent);
    }
    cSocketIO connection;
    return connection.Attach(this) && response.Receive(&connection) && !(m_records && m_records->HasFailed());
}

bool cHttpTransport::Connect(const Ipv4Address& address, uint16_t port, uint32_t timeoutMs)
{
    m_records.reset();
    if (cTCPClient::Connect(address, port, timeoutMs) && m_tlsWanted && !Handshake())
        Close();
    return IsConnected();
}

bool cHttpTransport::Handshake()
{
    auto records = std::make_unique<cTlsRecordLayer>(*this);
    if (!PerformTlsHandshake(*records, m_host.View(), *this))
        return false;
    m_records = std::move(records);
    return true;
}

uint32_t cHttpTransport::Send(const void* buffer, uint32_t length)
{
    if (!m_records)
        return cTCPSocket::Send(buffer, length);
    return m_records->Send({static_cast<const unsigned char*>(buffer), length});
}

uint32_t cHttpTransport::Receive(void* buffer, uint32_t length, std::optional<uint32_t> timeoutMs)
{
    if (!m_records)
        return cTCPSocket::Receive(buffer, length, timeoutMs);
    const uint32_t count = m_records->Receive({static_cast<unsigned char*>(buffer), length});
    Report(count > 0 ? kSocketOk : m_records->HasFailed() ? kSocketCallFailed : kSocketNotConnected);
    return count;
}

bool cHttpTransport::OnServerCertificate(ByteSpan body, eTlsVersion version)
{
    return m_server.CheckChain(body, version, m_anchors ? *m_anchors : cTrustAnchors::OfSystem(), m_host.Text());
}

bool cHttpTransport::OnCertificateVerify(ByteSpan signature, ByteSpan signedContent, eTlsVersion version)
{
    return m_server.CheckSignature(signature, signedContent, version);
}

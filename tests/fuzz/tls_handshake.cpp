// Any bytes as all that a server sends in a handshake.
#include "net/tls/handshake.h"
#include "net/tls/record_layer.h"
#include "net/tls/server_identity.h"

namespace {

// Runs the real checks in both versions' forms, then lets the handshake go on to the parsers behind them.
class cCredulousAuthenticator : public cServerAuthenticator
{
public:
    bool OnServerCertificate(ByteSpan body, eTlsVersion) override
    {
        static const cTrustAnchors none("");
        for (const eTlsVersion version : {kTls12, kTls13})
            m_server.CheckChain(body, version, none, "127.0.0.1");
        return true;
    }
    bool OnCertificateVerify(ByteSpan signature, ByteSpan signedContent, eTlsVersion version) override
    {
        m_server.CheckSignature(signature, signedContent, version);
        return true;
    }

private:
    cServerIdentity m_server;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    int ends[2];
    cTCPSocket client, server;
    if (size > UINT16_MAX || socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
        return 0;
    client.SetSocket(ends[0]);
    server.SetSocket(ends[1]);
    server.SendRaw({data, size});
    shutdown(ends[1], SHUT_WR);

    cTlsRecordLayer records(client);
    cCredulousAuthenticator authenticator;
    PerformTlsHandshake(records, "localhost", authenticator);
    return 0;
}

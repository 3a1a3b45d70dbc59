/*
 * Runs the client's side of a TLS 1.3 or 1.2 handshake over a record layer. Run sends the
 * ClientHello, reads the ServerHello and follows the version that the server chose. SendMessage
 * and ReadMessage add each message to one transcript, from which keys, signed content and Finished
 * values are computed, so the order of calls decides the results. The record layer's protection is
 * switched for one direction at a time, at the point where the protocol changes keys.
 */
#include "net/tls/handshake.h"

#include "net/crypto/random_pool.h"
#include "net/tls/hello.h"
#include "net/tls/record_layer.h"

#include <string>

namespace {

constexpr unsigned char kChangeCipherSpec[] = {1};
constexpr uint8_t kNamedCurve = 3;
constexpr size_t kTls12MasterSecretSize = 48;
constexpr size_t kTls12VerifyDataSize = 12;

// Serves one handshake: transcript and secrets start fresh with the object and are not reset. The
// record layer and the authenticator are borrowed.
class cHandshake
{
public:
    cHandshake(cTlsRecordLayer& records, cServerAuthenticator& authenticator)
        : m_records(records), m_authenticator(authenticator)
    {}

    bool Run(std::string_view host)
    {
        // Each step runs only if the one before succeeded, and an empty host fails before anything
        // is sent.
        return !host.empty() && SendClientHello(host) && ReadServerHello() &&
               (m_server.version == kTls13 ? HandshakeTls13() : HandshakeTls12());
    }

private:
    // Messages, which are added to the transcript as they go and come.
    bool SendMessage(eHandshakeType type, ByteSpan body);
    std::optional<ByteSpan> ReadMessage(eHandshakeType type);
    bool ReadChangeCipherSpec();
    // Its own record type, not a handshake message, so it stays out of the transcript.
    bool SendChangeCipherSpec() { return m_records.WriteRecord({kChangeCipherSpecRecord, kChangeCipherSpec}); }
    bool ReadFinished(ByteSpan expected);

    bool SendClientHello(std::string_view host);
    bool ReadServerHello();
    bool ReadCertificate();
    bool AgreeOnSecret();

    bool HandshakeTls13();
    sTLSHashCtx Tls13Transcript() const;
    sTlsSecret Tls13VerifyData(ByteSpan trafficSecret) const;
    bool ReadCertificateVerify();
    bool ProtectTls13(const sTLSKeySchedule& keys, bool writing);

    bool HandshakeTls12();
    bool ReadServerKeyExchange();
    bool SendClientKeyExchange();
    void DeriveTls12Secrets();
    sTlsSecret Tls12VerifyData(std::string_view label) const;
    bool ProtectTls12(bool writing);

    cTlsRecordLayer& m_records;
    cServerAuthenticator& m_authenticator;
    // Whole messages with their four header bytes, from both sides, in the order in which they
    // were sent and read.
    cByteWriter m_transcript;
    cByteReader m_unread; // the rest of the current handshake record
    sClientHello m_client;
    sServerHello m_server;
    _wiped<X25519Bytes> m_privateKey, m_sharedSecret;
    sTlsSecret m_masterSecret{kTls12MasterSecretSize};
    // The largest need is 104 bytes: two SHA-1 MAC keys of 20 and two AES-256 keys of 32.
    _wiped<std::array<unsigned char, 128>> m_keyBlock;
};

bool cHandshake::SendMessage(eHandshakeType type, ByteSpan body)
{
    cTlsWriter message;
    message.U8(type);
    message.Field(3, body);
    m_transcript.Bytes(message.Span());
    // A ClientHello's record names TLS 1.0 for the sake of old peers; the versions really offered
    // stand in the message itself.
    return m_records.WriteRecord({kHandshakeRecord, message.Span()}, type == kClientHello ? kTls10 : kTls12);
}

// The body is valid until the next read.
std::optional<ByteSpan> cHandshake::ReadMessage(eHandshakeType type)
{
    // One record may hold several messages, so a new one is read only when the last is used up.
    if (m_unread.AtEnd()) {
        const auto record = m_records.ReadRecord();
        if (!record || record->type != kHandshakeRecord)
            return std::nullopt;
        m_unread = TlsReader(record->content);
    }
    const ByteSpan start = m_unread.Rest();
    const uint8_t foundType = m_unread.U8();
    // A length beyond the record makes the reader fail, which is how a message split over records
    // is refused.
    const ByteSpan body = m_unread.Bytes(m_unread.U24());
    if (m_unread.Failed() || foundType != type)
        return std::nullopt;
    // Adds just this message. If 100 bytes were unread and the body has 40, 56 remain and the
    // first 44 go in.
    m_transcript.Bytes(start.first(start.size() - m_unread.Remaining()));
    return body;
}

// The keys change behind it, so no message may be left from before. In TLS 1.2 a session ticket may come first.
bool cHandshake::ReadChangeCipherSpec()
{
    auto record = m_unread.AtEnd() ? m_records.ReadRecord() : std::nullopt;
    if (record && record->type == kHandshakeRecord && m_server.version == kTls12) {
        m_unread = TlsReader(record->content);
        // The first check keeps ReadMessage from fetching another record when this one is empty;
        // the last demands that the ticket is alone in its record. ReadMessage also puts the
        // ticket into the transcript, which the server's Finished covers.
        if (m_unread.AtEnd() || !ReadMessage(kNewSessionTicket) || !m_unread.AtEnd())
            return false;
        m_records.KeepSessionTicket(record->content);
        record = m_records.ReadRecord();
    }
    return record && record->type == kChangeCipherSpecRecord;
}

// The caller computes `expected` before this call, and so before the Finished message itself joins
// the transcript. It is empty when its derivation failed, and must then not match an empty body.
bool cHandshake::ReadFinished(ByteSpan expected)
{
    const auto body = ReadMessage(kFinished);
    return body && m_unread.AtEnd() && !expected.empty() && EqualSecrets(*body, expected);
}

bool cHandshake::SendClientHello(std::string_view host)
{
    // The key pair, random and session ID must be filled before Body writes them out. They stay in
    // m_client for checking the answer and deriving keys.
    return X25519KeyPair(m_client.publicKey, m_privateKey) && GetRandomBytes(m_client.random) &&
           GetRandomBytes(m_client.sessionId) && SendMessage(kClientHello, m_client.Body(host));
}

bool cHandshake::ReadServerHello()
{
    const auto body = ReadMessage(kServerHello);
    const auto hello = body ? ParseServerHello(*body, m_client) : std::nullopt;
    if (!hello)
        return false;
    m_server = *hello;
    m_records.SetVersion(m_server.version);
    return true;
}

bool cHandshake::ReadCertificate()
{
    const auto body = ReadMessage(kCertificate);
    return body && !body->empty() && m_authenticator.OnServerCertificate(*body, m_server.version);
}

// A server key of low order gives zeros, a secret that anyone knows.
bool cHandshake::AgreeOnSecret()
{
    // The key must be there by now: ParseServerHello demands it for TLS 1.3, and
    // ReadServerKeyExchange sets it for TLS 1.2.
    X25519SharedSecret(m_sharedSecret, *m_server.publicKey, m_privateKey);
    return !EqualSecrets(m_sharedSecret, X25519Bytes{});
}

bool cHandshake::HandshakeTls13()
{
    sTLSKeySchedule handshakeKeys, applicationKeys;
    sTlsSecret handshakeSecret;
    // The handshake keys depend on the transcript up to the ServerHello, so they are derived
    // before anything more is read. Reading is then protected, as EncryptedExtensions already
    // comes encrypted. The ChangeCipherSpec is expected because our hello carries a session ID.
    const bool serverIsProven = ReadChangeCipherSpec() && AgreeOnSecret() &&
                                Tls13Transcript().DeriveHandshakeKeys(handshakeKeys, m_sharedSecret, handshakeSecret) &&
                                ProtectTls13(handshakeKeys, false) && ReadMessage(kEncryptedExtensions) &&
                                ReadCertificate() && ReadCertificateVerify() &&
                                ReadFinished(Tls13VerifyData(handshakeKeys.server.trafficSecret));

    // Nothing is sent until the server has proved itself. The application keys come first, since
    // their transcript ends with the server's Finished and ours would change it. Our Finished
    // still goes out under the handshake keys, and only then do both directions move on.
    return serverIsProven && Tls13Transcript().DeriveApplicationKeys(applicationKeys, handshakeSecret) &&
           SendChangeCipherSpec() && ProtectTls13(handshakeKeys, true) &&
           SendMessage(kFinished, Tls13VerifyData(handshakeKeys.client.trafficSecret)) &&
           ProtectTls13(applicationKeys, false) && ProtectTls13(applicationKeys, true);
}

// Hashes the whole transcript anew each time, because the hash is known only once the ServerHello
// has named the suite. An unknown suite leaves no hash, and the derivations then fail.
sTLSHashCtx cHandshake::Tls13Transcript() const
{
    sTLSHashCtx hash;
    hash.SelectSuite(m_server.suite);
    hash.Update(m_transcript.Span());
    return hash;
}

// The Finished value for the transcript as it stands at the call; empty if the key could not be
// derived.
sTlsSecret cHandshake::Tls13VerifyData(ByteSpan trafficSecret) const
{
    const sTLSHashCtx transcript = Tls13Transcript();
    sTlsSecret key, verifyData;
    if (transcript.ExpandLabel(trafficSecret, {}, "finished", key))
        transcript.Hmac(transcript.PeekDigest(), key, verifyData);
    return verifyData;
}

bool cHandshake::ReadCertificateVerify()
{
    cByteWriter signedContent;
    signedContent.Text(std::string(64, ' ') + "TLS 1.3, server CertificateVerify");
    signedContent.U8(0);
    // Taken before the message is read, so the digest ends with the Certificate. With SHA-256 the
    // signed content is 64 + 33 + 1 + 32 = 130 bytes.
    signedContent.Bytes(Tls13Transcript().PeekDigest());
    const auto body = ReadMessage(kCertificateVerify);
    return body && m_authenticator.OnCertificateVerify(*body, signedContent.Span(), kTls13);
}

bool cHandshake::ProtectTls13(const sTLSKeySchedule& keys, bool writing)
{
    auto protection = std::make_unique<sGcmContext>();
    if (!protection->Init(keys, writing))
        return false;
    writing ? m_records.ProtectWriting(std::move(protection)) : m_records.ProtectReading(std::move(protection));
    return true;
}

bool cHandshake::HandshakeTls12()
{
    if (!ReadCertificate() || !ReadServerKeyExchange() || !ReadMessage(kServerHelloDone) || !AgreeOnSecret())
        return false;
    DeriveTls12Secrets();
    // Our ChangeCipherSpec goes out before writing is protected, our Finished after it. The
    // arguments are evaluated as the chain reaches them, so the server's expected value also
    // covers our Finished and any ticket.
    return SendClientKeyExchange() && SendChangeCipherSpec() && ProtectTls12(true) &&
           SendMessage(kFinished, Tls12VerifyData("client finished")) && ReadChangeCipherSpec() &&
           ProtectTls12(false) && ReadFinished(Tls12VerifyData("server finished"));
}

bool cHandshake::ReadServerKeyExchange()
{
    // A missing message becomes an empty one, which fails the checks below.
    cByteReader in = TlsReader(ReadMessage(kServerKeyExchange).value_or(ByteSpan()));
    X25519Bytes& key = m_server.publicKey.emplace();
    if (in.U8() != kNamedCurve || in.U16() != kGroupX25519 || in.U8() != key.size() || !in.Read(key))
        return false;
    cByteWriter signedContent;
    signedContent.Bytes(m_client.random);
    signedContent.Bytes(m_server.random);
    // The signature covers both randoms, which tie it to this handshake, and the parameters read
    // so far: 1 + 2 + 1 + 32 = 36 bytes. What follows them is the signature.
    signedContent.Bytes(in.All().first(in.Position()));
    return m_authenticator.OnCertificateVerify(in.Rest(), signedContent.Span(), kTls12);
}

bool cHandshake::SendClientKeyExchange()
{
    cTlsWriter body;
    body.Field(1, m_client.publicKey);
    return SendMessage(kClientKeyExchange, body.Span());
}

void cHandshake::DeriveTls12Secrets()
{
    const auto join = [](const TlsRandom& first, const TlsRandom& second) {
        cByteWriter seed;
        seed.Bytes(first);
        seed.Bytes(second);
        return seed.Release();
    };
    // The order of the randoms differs on purpose: the client's comes first for the master secret,
    // the server's for the key block.
    Tls12Prf(m_sharedSecret, "master secret", join(m_client.random, m_server.random), m_masterSecret.Writable());
    Tls12Prf(m_masterSecret, "key expansion", join(m_server.random, m_client.random), m_keyBlock);
}

sTlsSecret cHandshake::Tls12VerifyData(std::string_view label) const
{
    std::array<unsigned char, kSha256Size> digest;
    Sha256Digest(m_transcript.Span().data(), digest.data(), m_transcript.Size());
    sTlsSecret verifyData(kTls12VerifyDataSize);
    Tls12Prf(m_masterSecret, label, digest, verifyData.Writable());
    return verifyData;
}

// The key block holds the two MAC keys, then the two cipher keys, the client's first.
bool cHandshake::ProtectTls12(bool writing)
{
    // The hello also offers suites that belong to TLS 1.3; a TLS 1.2 server that picks one of
    // them, or any other, is refused here.
    if (m_server.suite != kSuiteEcdheRsaAes128CbcSha && m_server.suite != kSuiteEcdheRsaAes256CbcSha)
        return false;
    const size_t keySize = m_server.suite == kSuiteEcdheRsaAes128CbcSha ? 16 : 32;
    const size_t side = writing ? 0 : 1;
    const ByteSpan block = m_keyBlock;
    auto protection = std::make_unique<cCbcProtection>();
    // For reading with AES-128, the MAC key is bytes 20 to 39 and the cipher key bytes 56 to 71.
    if (!protection->Init(block.subspan(side * kSha1Size, kSha1Size),
                          block.subspan(2 * kSha1Size + side * keySize, keySize)))
        return false;
    writing ? m_records.ProtectWriting(std::move(protection)) : m_records.ProtectReading(std::move(protection));
    return true;
}

} // namespace

bool PerformTlsHandshake(cTlsRecordLayer& records, std::string_view host, cServerAuthenticator& authenticator)
{
    return cHandshake(records, authenticator).Run(host);
}

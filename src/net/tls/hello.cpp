/*
 * Writes the body of the ClientHello and reads the server's answer to it. The offer is put
 * together from length-prefixed fields, with the extensions built first as one block.
 * ParseServerHello reads the fixed fields, lets ReadExtension fill in version and key, and at the
 * end holds the result against the offer.
 */
#include "net/tls/hello.h"

namespace {

// These numbers go over the wire as they are.
enum eExtension : uint16_t {
    kServerName = 0,
    kSupportedGroups = 10,
    kPointFormats = 11,
    kSignatureAlgorithms = 13,
    kSessionTicket = 35,
    kSupportedVersions = 43,
    kKeyExchangeModes = 45,
    kKeyShare = 51,
};

constexpr unsigned char kNoCompression = 0;
constexpr unsigned char kUncompressedPoints = 0;
constexpr unsigned char kPreSharedWithKeyExchange = 1;
constexpr unsigned char kHostName = 0;

std::vector<unsigned char> Numbers(std::initializer_list<uint16_t> numbers)
{
    cTlsWriter out;
    for (const uint16_t number : numbers)
        out.U16(number);
    return out.Release();
}

// An extension whose data is one list.
void WriteExtension(cTlsWriter& out, eExtension type, int lengthBytes, ByteSpan list)
{
    // Two lengths are written, the list's and the extension's. Two versions make a list of 4
    // bytes, data of 5 and an extension of 9.
    cTlsWriter data;
    data.Field(lengthBytes, list);
    out.U16(type);
    out.Field(2, data.Span());
}

std::vector<unsigned char> Extensions(const X25519Bytes& publicKey, std::string_view host)
{
    cTlsWriter share;
    share.U16(kGroupX25519);
    share.Field(2, publicKey);
    cTlsWriter name;
    name.U8(kHostName);
    name.Field(2, TextBytes(host));

    cTlsWriter out;
    WriteExtension(out, kPointFormats, 1, {&kUncompressedPoints, 1});
    WriteExtension(out, kSupportedGroups, 2, Numbers({kGroupX25519}));
    // No length and no data: this tells a TLS 1.2 server that tickets are understood, so
    // ReadChangeCipherSpec has to accept one.
    WriteExtension(out, kSessionTicket, 0, {});
    WriteExtension(
        out, kSignatureAlgorithms, 2,
        Numbers({kRsaPkcs1Sha256, kRsaPkcs1Sha384, kRsaPkcs1Sha512, kRsaPssSha256, kRsaPssSha384, kRsaPssSha512}));
    WriteExtension(out, kKeyExchangeModes, 1, {&kPreSharedWithKeyExchange, 1});
    // In order of preference.
    WriteExtension(out, kSupportedVersions, 1, Numbers({kTls13, kTls12}));
    WriteExtension(out, kKeyShare, 2, share.Span());
    WriteExtension(out, kServerName, 2, name.Span());
    return out.Release();
}

bool ReadExtension(uint16_t type, cByteReader data, sServerHello& hello)
{
    if (type == kSupportedVersions) {
        // Ends when TLS 1.3 is found or a read runs past the end. In the latter case Ok is false
        // below and the whole message is refused.
        while (hello.version != kTls13 && data.Ok())
            if (data.U16() == kTls13)
                hello.version = kTls13;
    } else if (type == kKeyShare) {
        X25519Bytes& key = hello.publicKey.emplace();
        return data.U16() == kGroupX25519 && data.U16() == key.size() && data.Read(key) && data.AtEnd();
    }
    // Extensions of other types are passed over.
    return data.Ok();
}

// A server that knows TLS 1.3 marks its random when it was talked into an older version.
bool IsMarkedAsDowngrade(const TlsRandom& random)
{
    // The mark fills the last 8 bytes: these seven letters, then 0 or 1.
    constexpr std::string_view kMark = "DOWNGRD";
    return TlsReader(std::span(random).last(kMark.size() + 1)).StartsWith(kMark) && random.back() <= 1;
}

} // namespace

std::vector<unsigned char> sClientHello::Body(std::string_view host) const
{
    cTlsWriter out;
    // This field stays at TLS 1.2 even when offering 1.3, which is named in the supported versions
    // extension.
    out.U16(kTls12);
    out.Bytes(random);
    out.Field(1, sessionId);
    out.Field(2, Numbers({kSuiteAes128GcmSha256, kSuiteAes256GcmSha384, kSuiteEcdheRsaAes128CbcSha,
                          kSuiteEcdheRsaAes256CbcSha}));
    out.Field(1, {&kNoCompression, 1});
    out.Field(2, Extensions(publicKey, host));
    return out.Release();
}

std::optional<sServerHello> ParseServerHello(ByteSpan body, const sClientHello& offer)
{
    cByteReader in = TlsReader(body);
    sServerHello hello;
    const uint16_t legacyVersion = in.U16();
    in.Read(hello.random);
    const ByteSpan sessionId = in.Bytes(in.U8());
    // Not compared with the offer here. The key derivation for TLS 1.3 and ProtectTls12 refuse
    // suites that they don't know.
    hello.suite = in.U16();
    const uint8_t compression = in.U8();
    cByteReader extensions = in.Take(in.U16());
    if (legacyVersion != kTls12 || sessionId.size() > offer.sessionId.size() || compression != kNoCompression ||
        extensions.AtEnd())
        return std::nullopt;

    while (!extensions.AtEnd()) {
        // Read in a statement of its own, since the order in which a call's arguments are
        // evaluated is not fixed.
        const uint16_t type = extensions.U16();
        if (!ReadExtension(type, extensions.Take(extensions.U16()), hello))
            return std::nullopt;
    }
    // A TLS 1.3 server must send a key and echo our session ID. In TLS 1.2 the key comes later, in
    // ServerKeyExchange, and the session ID may be the server's own.
    const bool answersOffer = hello.version == kTls13
                                  ? hello.publicKey && std::ranges::equal(sessionId, offer.sessionId)
                                  : !IsMarkedAsDowngrade(hello.random);
    return answersOffer ? std::optional(hello) : std::nullopt;
}

/*
 * Decides whether a TLS server is who it claims to be. CheckChain parses the Certificate message,
 * puts the issuers in path order, checks the leaf's purpose and address itself and leaves
 * signatures, dates and host names to Mbed TLS. Only a chain that passes is kept in m_chain, whose
 * leaf key CheckSignature then uses, so CheckChain must succeed first. The trust anchors can be
 * shared by many connections and are locked while a chain is verified against them.
 */
#include "net/tls/server_identity.h"

#include "base/never_destroyed.h"
#include "net/crypto/sha256.h"
#include "net/crypto/sha512.h"
#include "net/tcp_client.h"
#include "system/io/file_io.h"
#include "system/threads/critical_section.h"

#include <mbedtls/asn1.h>
#include <mbedtls/oid.h>
#include <mbedtls/x509_crt.h>
#include <unistd.h>

// The head of a linked list of certificates, held by value. Freeing it also frees those that
// parsing has linked behind it.
struct sCertificateList {
    sCertificateList() { mbedtls_x509_crt_init(&first); }
    ~sCertificateList() { mbedtls_x509_crt_free(&first); }

    mbedtls_x509_crt first;
    // Checking a signature caches values inside the signer's key.
    cCriticalSection section;
};

namespace {

constexpr const char* kSystemStores[] = {"/etc/ssl/certs/ca-certificates.crt", "/etc/pki/tls/certs/ca-bundle.crt",
                                         "/etc/ssl/ca-bundle.pem", "/etc/ssl/cert.pem"};
constexpr unsigned kShortestRsaKeyBits = 2048;

// In order: the hashes of signatures, the key types, the curves and the shortest RSA key. Elliptic
// curves serve for issuers only, since IsForSigningAsServer demands an RSA leaf.
constexpr mbedtls_x509_crt_profile kAcceptedAlgorithms = {
    MBEDTLS_X509_ID_FLAG(MBEDTLS_MD_SHA256) | MBEDTLS_X509_ID_FLAG(MBEDTLS_MD_SHA384) |
        MBEDTLS_X509_ID_FLAG(MBEDTLS_MD_SHA512),
    MBEDTLS_X509_ID_FLAG(MBEDTLS_PK_RSA) | MBEDTLS_X509_ID_FLAG(MBEDTLS_PK_RSASSA_PSS) |
        MBEDTLS_X509_ID_FLAG(MBEDTLS_PK_ECKEY) | MBEDTLS_X509_ID_FLAG(MBEDTLS_PK_ECDSA),
    MBEDTLS_X509_ID_FLAG(MBEDTLS_ECP_DP_SECP256R1) | MBEDTLS_X509_ID_FLAG(MBEDTLS_ECP_DP_SECP384R1) |
        MBEDTLS_X509_ID_FLAG(MBEDTLS_ECP_DP_SECP521R1),
    kShortestRsaKeyBits};

// The schemes that the ClientHello offers.
constexpr struct sScheme {
    eSignatureScheme id;
    bool pss;
    mbedtls_md_type_t hash;
} kSchemes[] = {
    {kRsaPkcs1Sha256, false, MBEDTLS_MD_SHA256}, {kRsaPkcs1Sha384, false, MBEDTLS_MD_SHA384},
    {kRsaPkcs1Sha512, false, MBEDTLS_MD_SHA512}, {kRsaPssSha256, true, MBEDTLS_MD_SHA256},
    {kRsaPssSha384, true, MBEDTLS_MD_SHA384},    {kRsaPssSha512, true, MBEDTLS_MD_SHA512},
};

// Handles the three hashes of kSchemes; any other value would be taken for SHA-512.
std::vector<unsigned char> DigestOf(mbedtls_md_type_t hash, ByteSpan content)
{
    std::vector<unsigned char> digest(hash == MBEDTLS_MD_SHA256   ? kSha256Size
                                      : hash == MBEDTLS_MD_SHA384 ? kSha384Size
                                                                  : kSha512Size);
    if (hash == MBEDTLS_MD_SHA256)
        Sha256Digest(content.data(), digest.data(), content.size());
    else if (hash == MBEDTLS_MD_SHA384)
        Sha384Digest(content.data(), digest.data(), content.size());
    else
        Sha512Digest(content.data(), digest.data(), content.size());
    return digest;
}

// The body is a list behind a 24-bit length, each certificate behind its own 24-bit length. TLS
// 1.3 adds the context in front and extensions behind each certificate. An empty list is refused,
// as are bytes that follow it.
bool ParseChain(ByteSpan body, eTlsVersion version, mbedtls_x509_crt& chain)
{
    cByteReader in = TlsReader(body);
    if (version == kTls13 && in.U8() != 0) // the request context, which a server leaves empty
        return false;
    cByteReader list = in.Take(in.U24());
    if (!in.AtEnd() || list.AtEnd())
        return false;
    for (bool isLeaf = true; !list.AtEnd(); isLeaf = false) {
        const ByteSpan encoded = list.Bytes(list.U24());
        if (version == kTls13)
            list.Skip(list.U16()); // extensions
        // An issuer that can't be read may be one that the path does not need.
        if (encoded.empty() || (mbedtls_x509_crt_parse_der(&chain, encoded.data(), encoded.size()) != 0 && isLeaf))
            return false;
    }
    return list.Ok();
}

// The library matches host names only.
bool NamesAddress(const mbedtls_x509_crt& leaf, const Ipv4Address& address)
{
    // The mask strips the class bits of the tag and leaves the number of the name's kind. The
    // comparison includes the size, so a 16-byte IPv6 entry never matches.
    for (const mbedtls_x509_sequence* name = &leaf.subject_alt_names; name; name = name->next)
        if ((name->buf.tag & MBEDTLS_ASN1_TAG_VALUE_MASK) == MBEDTLS_X509_SAN_IP_ADDRESS &&
            std::ranges::equal(ByteSpan(name->buf.p, name->buf.len), address))
            return true;
    return false;
}

// A certificate without the extended key usage extension passes, since the library then reports no
// restriction.
bool MayServe(const mbedtls_x509_crt& certificate)
{
    return mbedtls_x509_crt_check_extended_key_usage(&certificate, MBEDTLS_OID_SERVER_AUTH,
                                                     MBEDTLS_OID_SIZE(MBEDTLS_OID_SERVER_AUTH)) == 0;
}

// The key must be RSA because every scheme in kSchemes is. As above, a missing key usage extension
// is no obstacle.
bool IsForSigningAsServer(const mbedtls_x509_crt& leaf)
{
    return mbedtls_pk_get_type(&leaf.pk) == MBEDTLS_PK_RSA &&
           mbedtls_x509_crt_check_key_usage(&leaf, MBEDTLS_X509_KU_DIGITAL_SIGNATURE) == 0 && MayServe(leaf);
}

// The library keeps no mark of this extension, so its list is walked: a sequence of extensions, each a sequence that
// begins with its type. What can't be walked counts as constrained.
bool HasNameConstraints(const mbedtls_x509_crt& certificate)
{
    constexpr std::string_view kType = MBEDTLS_OID_NAME_CONSTRAINTS;
    constexpr int kSequence = MBEDTLS_ASN1_CONSTRUCTED | MBEDTLS_ASN1_SEQUENCE;
    unsigned char* at = certificate.v3_ext.p;
    unsigned char* const end = at + certificate.v3_ext.len;
    size_t length = 0;
    // This must come before the walk, which would fail on an empty list and report constraints
    // that don't exist.
    if (certificate.v3_ext.len == 0)
        return false;
    // The outer sequence must fill the buffer exactly. Reading a tag moves `at` past the tag and
    // length, to the contents.
    if (mbedtls_asn1_get_tag(&at, end, &length, kSequence) != 0 || at + length != end)
        return true;
    while (at < end) {
        if (mbedtls_asn1_get_tag(&at, end, &length, kSequence) != 0)
            return true;
        // The library has checked that the length stays within `end`, so `next` does too. Jumping
        // there skips the rest of the extension, whatever it holds.
        unsigned char* const next = at + length;
        size_t typeLength = 0;
        if (mbedtls_asn1_get_tag(&at, next, &typeLength, MBEDTLS_ASN1_OID) != 0)
            return true;
        if (std::ranges::equal(ByteSpan(at, typeLength), TextBytes(kType)))
            return true;
        at = next;
    }
    return false;
}

// Compares the encoded bytes. Names that are equal but encoded differently don't match here, which
// only moves the issuer behind the path; the verification still sees it.
bool SameName(const mbedtls_x509_buf& a, const mbedtls_x509_buf& b)
{
    return std::ranges::equal(ByteSpan(a.p, a.len), ByteSpan(b.p, b.len));
}

// A server may send its issuers in any order: the path is the leaf, then each certificate's issuer among the others,
// and those that are on no path follow.
bool OrderChain(const mbedtls_x509_crt& sent, sCertificateList& ordered)
{
    std::vector<const mbedtls_x509_crt*> rest;
    for (const mbedtls_x509_crt* certificate = sent.next; certificate; certificate = certificate->next)
        rest.push_back(certificate);
    std::vector<const mbedtls_x509_crt*> path = {&sent};
    for (auto issuer = rest.begin(); issuer != rest.end();) {
        if (SameName(path.back()->issuer_raw, (*issuer)->subject_raw)) {
            path.push_back(*issuer);
            rest.erase(issuer);
            // The erasure invalidates the iterator, and a certificate passed over earlier may be
            // the next issuer, so the search starts again. Each match shortens `rest`, so even
            // names that form a circle come to an end.
            issuer = rest.begin();
        } else {
            ++issuer;
        }
    }
    path.insert(path.end(), rest.begin(), rest.end());
    // Parsing from the raw bytes gives `ordered` its own copies, so `sent` can be freed
    // afterwards.
    for (const mbedtls_x509_crt* certificate : path)
        if (mbedtls_x509_crt_parse_der(&ordered.first, certificate->raw.p, certificate->raw.len) != 0)
            return false;
    return true;
}

// The library ignores two limits on an authority: its purposes, and name constraints that are not marked critical.
// Nothing here can evaluate the latter, so such an authority vouches for no one.
int CheckIssuerLimits(void*, mbedtls_x509_crt* certificate, int depth, uint32_t* faults)
{
    if (depth > 0 && (!MayServe(*certificate) || HasNameConstraints(*certificate)))
        *faults |= MBEDTLS_X509_BADCERT_OTHER;
    return 0;
}

// The first readable store wins. If there is none, the first path is returned; opening it then
// fails and leaves the anchors empty, so no chain is accepted.
const char* FindSystemStore()
{
    const auto found = std::ranges::find_if(kSystemStores, [](const char* path) { return access(path, R_OK) == 0; });
    return found == std::end(kSystemStores) ? kSystemStores[0] : *found;
}

} // namespace

cTrustAnchors::cTrustAnchors(const char* path) : m_certificates(std::make_unique<sCertificateList>())
{
    cFileIO file;
    if (!file.Open(path, kFileRead))
        return;
    // PEM text is parsed with its terminator.
    std::vector<unsigned char> text(file.GetSize() + 1);
    // The vector starts as zeros and the read stops one byte short of its end, which leaves the
    // terminator. The result of parsing is not needed: certificates that can't be read are left
    // out and the others stay.
    if (file.ReadExact(text.data(), text.size() - 1))
        mbedtls_x509_crt_parse(&m_certificates->first, text.data(), text.size());
}

cTrustAnchors::~cTrustAnchors() = default;

const cTrustAnchors& cTrustAnchors::OfSystem()
{
    // The store is read once, on first use, so later changes to it go unnoticed until the program
    // restarts.
    static _neverdestroyed<cTrustAnchors> anchors(FindSystemStore());
    return *anchors;
}

// Defined here, where sCertificateList is complete, as the deletion of m_chain requires.
cServerIdentity::cServerIdentity() = default;
cServerIdentity::~cServerIdentity() = default;

bool cServerIdentity::CheckChain(ByteSpan body, eTlsVersion version, const cTrustAnchors& anchors, const char* host)
{
    // A failed check must not leave the chain of an earlier one for CheckSignature.
    m_chain.reset();
    sCertificateList sent;
    auto chain = std::make_unique<sCertificateList>();
    const auto address = ParseIpv4Address(host);
    if (!ParseChain(body, version, sent.first) || !OrderChain(sent.first, *chain) ||
        !IsForSigningAsServer(chain->first) || (address && !NamesAddress(chain->first, *address)))
        return false;

    sCertificateList& trusted = *anchors.m_certificates;
    const cSafeCriticalSectionAccess access(&trusted.section);
    uint32_t faults = 0;
    // For an address the library gets no name and so checks none; NamesAddress has already done
    // that above.
    if (mbedtls_x509_crt_verify_with_profile(&chain->first, &trusted.first, nullptr, &kAcceptedAlgorithms,
                                             address ? nullptr : host, &faults, CheckIssuerLimits, nullptr) != 0)
        return false;
    m_chain = std::move(chain);
    return true;
}

// The message holds the scheme, a 16-bit length and the signature, with nothing behind.
// `signedContent` is the content itself, as it is hashed here.
bool cServerIdentity::CheckSignature(ByteSpan signature, ByteSpan signedContent, eTlsVersion version)
{
    cByteReader in = TlsReader(signature);
    const auto scheme = std::ranges::find(kSchemes, in.U16(), &sScheme::id);
    const ByteSpan value = in.Bytes(in.U16());
    // An RSA signature is as long as the modulus: 256 bytes for a 2048-bit key.
    if (!m_chain || scheme == std::end(kSchemes) || (version == kTls13 && !scheme->pss) || !in.AtEnd() ||
        value.size() != mbedtls_pk_get_len(&m_chain->first.pk))
        return false;

    const auto digest = DigestOf(scheme->hash, signedContent);
    // The salt must be as long as the digest, as TLS prescribes for PSS, and the mask generation
    // uses the same hash.
    const mbedtls_pk_rsassa_pss_options pss{scheme->hash, static_cast<int>(digest.size())};
    return mbedtls_pk_verify_ext(scheme->pss ? MBEDTLS_PK_RSASSA_PSS : MBEDTLS_PK_RSA, scheme->pss ? &pss : nullptr,
                                 &m_chain->first.pk, scheme->hash, digest.data(), digest.size(), value.data(),
                                 value.size()) == 0;
}

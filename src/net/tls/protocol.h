// The numbers of TLS 1.2 (RFC 5246) and 1.3 (RFC 8446) that this client uses, and their length-prefixed fields.
#pragma once

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "net/crypto/secrets.h"

// The values rise with the version, so ReadRecord can test a header by range, from kTls10 to
// kTls13. The records that sGcmContext seals still say kTls12 in their header.
enum eTlsVersion : uint16_t { kTls10 = 0x0301, kTls12 = 0x0303, kTls13 = 0x0304 };

enum eContentType : uint8_t {
    kChangeCipherSpecRecord = 20,
    kAlertRecord = 21,
    kHandshakeRecord = 22,
    kApplicationDataRecord = 23,
};

enum eHandshakeType : uint8_t {
    kClientHello = 1,
    kServerHello = 2,
    kNewSessionTicket = 4,
    kEncryptedExtensions = 8,
    kCertificate = 11,
    kServerKeyExchange = 12,
    kServerHelloDone = 14,
    kCertificateVerify = 15,
    kClientKeyExchange = 16,
    kFinished = 20,
};

enum eCipherSuite : uint16_t {
    kSuiteAes128GcmSha256 = 0x1301,
    kSuiteAes256GcmSha384 = 0x1302,
    kSuiteEcdheRsaAes128CbcSha = 0xC013,
    kSuiteEcdheRsaAes256CbcSha = 0xC014,
};

// CheckSignature takes the PKCS #1 schemes for TLS 1.2 only, and the PSS ones for both versions.
enum eSignatureScheme : uint16_t {
    kRsaPkcs1Sha256 = 0x0401,
    kRsaPkcs1Sha384 = 0x0501,
    kRsaPkcs1Sha512 = 0x0601,
    kRsaPssSha256 = 0x0804,
    kRsaPssSha384 = 0x0805,
    kRsaPssSha512 = 0x0806,
};

inline constexpr uint16_t kGroupX25519 = 0x001D;

inline cByteReader TlsReader(ByteSpan bytes)
{
    return cByteReader(bytes, std::endian::big);
}

class cTlsWriter : public cByteWriter
{
public:
    cTlsWriter() : cByteWriter(std::endian::big) {}

    // The bytes behind their count, which takes `lengthBytes` bytes.
    void Field(int lengthBytes, ByteSpan bytes)
    {
        // The count goes out from its highest byte down: 300 in two bytes gives 300 >> 8 = 1, then
        // 44. Higher bits than `lengthBytes` bytes can hold are dropped silently, so the caller
        // has to bound the size.
        while (lengthBytes-- > 0)
            U8(bytes.size() >> 8 * lengthBytes);
        Bytes(bytes);
    }
};

// A view, not a copy: the text must outlive it.
inline ByteSpan TextBytes(std::string_view text)
{
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

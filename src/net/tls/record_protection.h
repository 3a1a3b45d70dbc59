#pragma once

#include "net/crypto/block_modes.h"
#include "net/crypto/sha1.h"
#include "net/tls/key_schedule.h"

#include <optional>

struct sRecordHeader {
    static constexpr size_t kSize = 5;

    uint8_t type = 0;
    uint16_t version = kTls12;
    uint16_t length = 0;

    std::array<unsigned char, kSize> Bytes() const;
};

struct sTlsRecord {
    uint8_t type = 0;
    ByteSpan content;
};

// Encrypts and authenticates the records of one direction under one set of keys, and counts them from 0.
class cRecordProtection
{
public:
    virtual ~cRecordProtection() = default;

    // Writes the whole record, header included.
    virtual bool Seal(const sTlsRecord& record, cByteWriter& out) = 0;
    // Decrypts in place; the content lies in `body`. Nothing for a record that is malformed or not authentic.
    virtual std::optional<sTlsRecord> Open(const sRecordHeader& header, WritableBytes body) = 0;

protected:
    uint64_t m_sequence = 0;
};

// TLS 1.3: AES-GCM, with the true content type inside.
struct sGcmContext : cRecordProtection {
    bool Init(const sTLSKeySchedule& keys, bool ofClient);
    bool Seal(const sTlsRecord& record, cByteWriter& out) override;
    std::optional<sTlsRecord> Open(const sRecordHeader& header, WritableBytes body) override;

private:
    std::array<unsigned char, kGcmIvSize> NextNonce();

    _wiped<sGcmKey> m_key;
    _wiped<std::array<unsigned char, kGcmIvSize>> m_iv;
};

// TLS 1.2: HMAC-SHA1, then AES-CBC with an IV in each record.
class cCbcProtection : public cRecordProtection
{
public:
    bool Init(ByteSpan macKey, ByteSpan cipherKey);
    bool Seal(const sTlsRecord& record, cByteWriter& out) override;
    std::optional<sTlsRecord> Open(const sRecordHeader& header, WritableBytes body) override;

private:
    using Mac = std::array<unsigned char, kSha1Size>;

    Mac NextMac(const sTlsRecord& record, uint16_t version);
    // That of a record whose content, of `contentSize` bytes, begins `plain` and is from `shortest` to `longest` long.
    Mac MacOfPaddedRecord(uint8_t type, uint16_t version, ByteSpan plain, size_t contentSize, size_t shortest,
                          size_t longest);

    cBlockCBC m_cipher;
    _wiped<Mac> m_macKey;
};

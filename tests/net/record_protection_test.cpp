#include "net/tls/record_protection.h"
#include "support/files.h"
#include "support/tools.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const std::string kMacKey(20, 'm'), kCipherKey(16, 'k');

enum eDamage { kSound, kDamagedMac, kDamagedPadding, kDamages };

struct sSealed {
    std::string content, body;
};

// For every padding length from 0 to 255 and each damage, a TLS 1.2 record body, IV first, as Python's cryptography
// seals it. The content sizes vary so that the padding ends the record on a block; the damaged padding byte moves from
// the first to the last (the length itself) as the padding grows.
std::vector<sSealed> SealedByPython()
{
    const std::string bytes = RunPython(R"(
import hmac, struct, sys
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
out = sys.stdout.buffer
for padding in range(256):
    size = (16 - (21 + padding) % 16) % 16 + 16 * (padding % 3)
    content = bytes((padding + i) % 256 for i in range(size))
    for damage in range(3):
        mac = bytearray(hmac.digest(b'm' * 20, struct.pack('>QBHH', 0, 23, 0x0303, size) + content, 'sha1'))
        tail = bytearray([padding] * (padding + 1))
        if damage == 1:
            mac[padding % 20] ^= 1
        if damage == 2:
            tail[padding * 7 % (padding + 1)] ^= 0x40
        iv = bytes(range(16))
        packer = Cipher(algorithms.AES(b'k' * 16), modes.CBC(iv)).encryptor()
        body = iv + packer.update(content + mac + tail) + packer.finalize()
        out.write(struct.pack('>HH', size, len(body)) + content + body))",
                                        "");
    std::vector<sSealed> records;
    for (size_t at = 0; at + 4 <= bytes.size();) {
        const size_t size = uint8_t(bytes[at]) << 8 | uint8_t(bytes[at + 1]);
        const size_t length = uint8_t(bytes[at + 2]) << 8 | uint8_t(bytes[at + 3]);
        records.push_back({bytes.substr(at + 4, size), bytes.substr(at + 4 + size, length)});
        at += 4 + size + length;
    }
    return records;
}

std::optional<std::string> Opened(std::string body)
{
    cCbcProtection protection;
    EXPECT_TRUE(protection.Init(BytesOf(kMacKey), BytesOf(kCipherKey)));
    const sRecordHeader header{23, kTls12, static_cast<uint16_t>(body.size())};
    const auto record = protection.Open(header, {reinterpret_cast<unsigned char*>(body.data()), body.size()});
    return record ? std::optional(StringOf(record->content)) : std::nullopt;
}

} // namespace

// RFC 5246 allows any padding up to 255 bytes, and a damaged MAC or padding byte must be refused at every length.
TEST(CbcRecords, OpenWithAnyPaddingAndRefuseEveryDamage)
{
    const std::vector<sSealed> records = SealedByPython();
    ASSERT_EQ(records.size(), 256 * kDamages);
    for (size_t index = 0; index < records.size(); ++index) {
        const int padding = index / kDamages;
        const sSealed& record = records[index];
        if (index % kDamages == kSound)
            EXPECT_EQ(Opened(record.body), record.content) << "padding " << padding;
        else
            EXPECT_FALSE(Opened(record.body)) << "padding " << padding << ", damage " << index % kDamages;
    }
}

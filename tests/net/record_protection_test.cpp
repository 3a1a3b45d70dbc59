#include "net/tls/record_protection.h"
#include "support/files.h"
#include "support/tools.h"

#include <gtest/gtest.h>

namespace {

const std::string kMacKey(20, 'm'), kCipherKey(16, 'k');

// A TLS 1.2 record body, IV first, as Python's cryptography seals it with that much padding.
std::string SealedByPython(const std::string& content, int padding, bool damageMac, bool damagePadding)
{
    return RunPython(R"(
import hmac, struct, sys
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
content, padding, damage_mac, damage_padding = sys.stdin.buffer.read().split(b'|')
padding = int(padding)
mac = bytearray(hmac.digest(b'm' * 20, struct.pack('>QBHH', 0, 23, 0x0303, len(content)) + content, 'sha1'))
if damage_mac == b'1':
    mac[7] ^= 1
tail = bytearray([padding] * (padding + 1))
if damage_padding == b'1':
    tail[0] ^= 1
iv = bytes(range(16))
packer = Cipher(algorithms.AES(b'k' * 16), modes.CBC(iv)).encryptor()
sys.stdout.buffer.write(iv + packer.update(content + mac + tail) + packer.finalize()))",
                     content + "|" + std::to_string(padding) + "|" + (damageMac ? "1" : "0") + "|" +
                         (damagePadding ? "1" : "0"));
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

// Each content size takes the one padding that ends it on a block; these sizes give every padding, and cross the
// places where the MAC takes another block.
TEST(CbcRecords, OpenWithAnyPaddingAndRefuseEveryDamage)
{
    for (size_t size = 0; size < 48; size += 3) {
        const std::string content(size, 'c');
        const int padding = 15 - (size + 20) % 16;
        EXPECT_EQ(Opened(SealedByPython(content, padding, false, false)), content) << size;
        EXPECT_FALSE(Opened(SealedByPython(content, padding, true, false))) << size;
        EXPECT_FALSE(Opened(SealedByPython(content, padding, false, true))) << size;
    }
}

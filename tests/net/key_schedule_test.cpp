// The derivations of TLS 1.3 against published values: RFC 5869's HKDF cases and RFC 8448's simple 1-RTT trace.
#include "net/tls/key_schedule.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<unsigned char>;

// Takes two digits at a time, so "3cb2" gives 0x3C and 0xB2. An odd last digit is dropped without
// an error.
Bytes FromHex(std::string_view hex)
{
    Bytes bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

// `end` is exclusive: 0xF0 to 0xFA gives the ten bytes F0 to F9. The counter is an int so that an
// end of 0x100 can be reached; a byte would wrap from 0xFF to 0 and the loop would not stop.
Bytes Sequence(int first, int end)
{
    Bytes bytes;
    for (int value = first; value < end; ++value)
        bytes.push_back(static_cast<unsigned char>(value));
    return bytes;
}

// A failed expansion is reported here but does not end the test; the caller still gets `size`
// bytes to compare.
Bytes Expanded(ByteSpan secret, std::string_view label, size_t size, ByteSpan context = {})
{
    Bytes out(size);
    EXPECT_TRUE(kTlsSha256.HkdfExpandLabel(secret, context, label, out));
    return out;
}

// HKDF's extract step is one HMAC keyed with the salt. Hmac takes its key second, so the arguments
// change places here.
Bytes Extracted(ByteSpan salt, ByteSpan input)
{
    const sTlsSecret secret = kTlsSha256.Hmac(input, salt);
    const ByteSpan bytes = secret;
    // Copied out, because the span refers to the local secret, which ends with this call.
    return {bytes.begin(), bytes.end()};
}

} // namespace

// RFC 5869 A.1 to A.3: extract, then expand.
TEST(KeySchedule, HkdfMatchesRfc5869)
{
    // The outputs are 42, 82 and 42 bytes long. None is a multiple of the 32-byte hash, so both
    // the chaining of blocks and the cut of the last one are tested: 82 = 32 + 32 + 18.
    const struct {
        Bytes input, salt, info;
        const char* output;
    } cases[] = {
        {Bytes(22, 0x0B), Sequence(0, 13), Sequence(0xF0, 0xFA),
         "3cb25f25faacd57a90434f64d0362f2a2d2d0a90cf1a5a4c5db02d56ecc4c5bf34007208d5b887185865"},
        {Sequence(0, 0x50), Sequence(0x60, 0xB0), Sequence(0xB0, 0x100),
         "b11e398dc80327a1c8e7f78c596a49344f012eda2d4efad8a050cc4c19afa97c59045a99cac7827271cb41c65e590e09da3275600c2f0"
         "9b8367793a9aca3db71cc30c58179ec3e87c14c01d5c1f3434f1d87"},
        {Bytes(22, 0x0B),
         Bytes(32, 0),
         {},
         "8da4e775a563c18f715f802a063c5a31b8a11f5c5ee1879ec3454e5f3c738d2d9d201395faa4b61a96c8"},
    };
    for (const auto& c : cases) {
        const Bytes key = Extracted(c.salt, c.input), wanted = FromHex(c.output);
        Bytes out(wanted.size());
        ASSERT_TRUE(kTlsSha256.HkdfExpand(key, c.info, out));
        EXPECT_EQ(out, wanted) << c.output;
    }
    // HKDF numbers its blocks with one byte, so 255 * 32 = 8160 bytes is the most it can give, and
    // 8161 must fail. An empty output is refused too.
    Bytes tooLong(255 * kSha256Size + 1), empty;
    EXPECT_FALSE(kTlsSha256.HkdfExpand(Bytes(32, 1), {}, tooLong));
    EXPECT_FALSE(kTlsSha256.HkdfExpand(Bytes(32, 1), {}, empty));
}

// RFC 8448 3: the secrets of the simple 1-RTT handshake, from its shared secret, and the server's handshake keys.
TEST(KeySchedule, ExpandLabelMatchesRfc8448)
{
    const Bytes zeros(kSha256Size, 0),
        emptyHash = FromHex("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    // Each secret is expanded with "derived" and the result salts the next extraction, so a wrong
    // step spoils all later ones. Zeros are the input where the handshake has no secret to add, as
    // here without a pre-shared key.
    const Bytes early = Extracted({}, zeros);
    EXPECT_EQ(early, FromHex("33ad0a1c607ec03b09e6cd9893680ce210adf300aa1f2660e1b22e10f170f92a"));
    const Bytes derived = Expanded(early, "derived", kSha256Size, emptyHash);
    EXPECT_EQ(derived, FromHex("6f2615a108c702c5678f54fc9dbab69716c076189c48250cebeac3576c3611ba"));
    const Bytes handshake =
        Extracted(derived, FromHex("8bd4054fb55b9d63fdfbacf9f04b9f0d35e6d63f537563efd46272900f89492d"));
    EXPECT_EQ(handshake, FromHex("1dc826e93606aa6fdc0aadc12f741b01046aa6b99f691ed221a9f0ca043fbeac"));
    const Bytes nextDerived = Expanded(handshake, "derived", kSha256Size, emptyHash);
    EXPECT_EQ(nextDerived, FromHex("43de77e0c77713859a944db9db2590b53190a65b3ee2e4f12dd7a0bb7ce254b4"));
    EXPECT_EQ(Extracted(nextDerived, zeros),
              FromHex("18df06843d13a08bf2a449844c5f8a478001bc4d4c627984d5a41da8d0402919"));

    // Starts from the published traffic secret, since deriving it would take the hash of the
    // handshake's messages.
    const Bytes serverTraffic = FromHex("b67b7d690cc16c4e75e54213cb2d37b4e9c912bcded9105d42befd59d391ad38");
    EXPECT_EQ(Expanded(serverTraffic, "key", 16), FromHex("3fce516009c21727d0f2e4e86ee403bc"));
    EXPECT_EQ(Expanded(serverTraffic, "iv", 12), FromHex("5d313eb2671276ee13000b30"));
}

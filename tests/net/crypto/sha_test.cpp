/*
 * Compares the SHA and HMAC functions with Python's hashlib and hmac over one shared pseudo-random
 * message. Python computes the digests for a whole range of lengths in one run, and the tests cut
 * the joined output into pieces of the digest size. Other tests compare two SHA-256 compression
 * functions and cover null pointers and texts of unstated length.
 */
#include "net/crypto/hmac.h"
#include "net/crypto/sha1.h"
#include "net/crypto/sha256.h"
#include "net/crypto/sha512.h"

#include "support/tools.h"

#include <gtest/gtest.h>

namespace {

const std::string& Message()
{
    // The fixed seed gives the same bytes in every run, and the static keeps Python from being
    // started again for each use.
    static const std::string message =
        RunPython("import random, sys; sys.stdout.buffer.write(random.Random(1).randbytes(5000))");
    return message;
}

// The digests that a Python generator expression gives for the message `m`, one after the other.
std::string PythonDigests(const std::string& digests)
{
    return RunPython("import hashlib, hmac, sys\nm = sys.stdin.buffer.read()\n"
                     "sys.stdout.buffer.write(b''.join(" +
                         digests + "))",
                     Message());
}

template <typename Context, auto Init, auto Update, auto Final>
void HashInPieces(const void* data, void* out, uint32_t length)
{
    // The functions are template arguments, so one body serves the different context types.
    Context context;
    Init(context);
    // The pieces go round 1, 63, 0, 7 and 1,000, cut to what is left: 100 bytes go in as 1, 63, 0,
    // 7 and 29. An empty piece does not move `at`, but `turn` still advances, so the loop ends.
    for (uint32_t at = 0, turn = 0; at < length; ++turn) {
        const uint32_t piece = std::min(std::array{1u, 63u, 0u, 7u, 1000u}[turn % 5], length - at);
        Update(context, static_cast<const char*>(data) + at, piece);
        at += piece;
    }
    Final(context, out);
}

TEST(Sha, MatchesPythonForEveryPaddingAndSplit)
{
    const struct {
        const char* name;
        size_t size;
        std::function<void(const void*, void*, uint32_t)> hash;
    } cases[] = {
        {"sha1", kSha1Size, Sha1},
        {"sha1", kSha1Size, HashInPieces<sSha1Ctx, Sha1Init, Sha1Update, Sha1CompactFinal>},
        {"sha256", kSha256Size, Sha256},
        {"sha256", kSha256Size, HashInPieces<sSha256Ctx, Sha256Init, Sha256Update, Sha256Final>},
        {"sha384", kSha384Size, Sha384},
        {"sha384", kSha384Size, HashInPieces<sSha512WideCtx, Sha384WideInit, Sha384WideUpdate, Sha384WideFinal>},
        {"sha512", kSha512Size, Sha512},
    };
    for (const auto& c : cases) {
        // Lengths 0 to 1,199 pass every position in blocks of 64 and 128 bytes, and so every
        // amount of padding.
        const auto expected = PythonDigests(std::string("hashlib.") + c.name + "(m[:n]).digest() for n in range(1200)");
        for (uint32_t length = 0; length < 1200; ++length) {
            std::string digest(c.size, 0);
            c.hash(Message().data(), digest.data(), length);
            // Digests lie one after another in order of length, so the SHA-256 digest for length 3
            // starts at byte 96.
            ASSERT_EQ(digest, expected.substr(length * c.size, c.size)) << c.name << " of " << length;
        }
    }
}

TEST(Sha, PortableSha256AgreesWithTheOneChosenForThisProcessor)
{
    // Both start from the same arbitrary chain value, since agreement is tested here and not a
    // known digest.
    sSha256Ctx::Chain chosen{1, 2, 3, 4, 5, 6, 7, 8}, portable = chosen;
    // The offset of one byte takes the data off its alignment. 70 blocks of 64 bytes are 4,480, so
    // the reading stays within the 5,000 bytes.
    const auto* unaligned = reinterpret_cast<const unsigned char*>(Message().data()) + 1;
    Sha256Compress(chosen, unaligned, 70);
    Sha256CompressPortable(portable, unaligned, 70);
    EXPECT_EQ(chosen, portable);
}

TEST(Sha, KnowsWholeTextsAndNullPointers)
{
    for (const auto hash : {Sha1, Sha256}) {
        // SHA-1 fills 20 of the 32 bytes. The rest stays zero in both arrays, so they can be
        // compared whole.
        std::array<char, kSha256Size> counted{}, whole{};
        hash("abc", counted.data(), 3);
        hash("abc", whole.data(), kHashWholeText);
        EXPECT_EQ(counted, whole);
    }
    std::array<char, kSha384Size> digest{};
    // A null input still returns 1 but leaves the digest as it was, and a null output also returns
    // 1.
    EXPECT_EQ(Sha384(nullptr, digest.data(), 0), 1);
    EXPECT_EQ(digest, decltype(digest){});
    EXPECT_EQ(Sha384("", nullptr, 0), 1);
}

TEST(Hmac, MatchesPythonForEveryKeyLengthAndWorksInPlace)
{
    const struct {
        const char* name;
        size_t size;
        std::function<void(const void*, uint32_t, const void*, int64_t, void*)> hmac;
    } cases[] = {
        {"sha1", kSha1Size, HmacSha1},
        {"sha256", kSha256Size, HmacSha256},
        {"sha384", kSha384Size, HmacSha384},
        {"sha512", kSha512Size, HmacSha512},
    };
    for (const auto& c : cases) {
        const auto expected =
            PythonDigests(std::string("hmac.digest(m[:n], m[500:500 + n], '") + c.name + "') for n in range(200)");
        // Key and message both have this length. Up to 199 bytes, the keys run past the blocks of
        // 64 and 128 bytes, beyond which HMAC hashes the key first.
        for (uint32_t length = 0; length < 200; ++length) {
            // The digest overwrites the start of the message, so each length needs a fresh copy.
            // The message comes first in the call and the key second, the reverse of Python's
            // order.
            std::string buffer = Message().substr(500);
            c.hmac(buffer.data(), length, Message().data(), length, buffer.data());
            ASSERT_EQ(buffer.substr(0, c.size), expected.substr(length * c.size, c.size)) << c.name << length;
        }
    }
}

} // namespace

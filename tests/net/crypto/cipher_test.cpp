// AES, its modes, X25519 and the random pool, against the vectors that NIST and the RFCs publish.
#include "net/crypto/block_modes.h"
#include "net/crypto/gcm.h"
#include "net/crypto/random_pool.h"
#include "net/crypto/x25519.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <set>
#include <sstream>

namespace {

using Bytes = std::vector<unsigned char>;

// One case of a vector file: its "name = hex" lines, and whether it must be refused.
struct sVector {
    // Values stay as text, because some, such as DataUnitLen, are decimal numbers and not hex.
    std::map<std::string, std::string> fields;
    bool mustFail = false;

    // Turns pairs of digits into bytes, so "0a1f" gives 0x0a and 0x1f. An empty value gives no
    // bytes, while a name that the case lacks throws from at().
    Bytes operator[](const std::string& name) const
    {
        const std::string& hex = fields.at(name);
        Bytes bytes;
        for (size_t i = 0; i < hex.size(); i += 2)
            bytes.push_back(std::stoi(hex.substr(i, 2), nullptr, 16));
        return bytes;
    }
};

std::vector<sVector> ReadVectors(const std::string& name)
{
    std::istringstream file(ReadWholeFile("/usr/lib/python3/dist-packages/cryptography_vectors/" + name));
    std::vector<sVector> vectors;
    for (std::string line; std::getline(file, line);) {
        // Each line is split at white space into three words. Headings and blank lines have no "="
        // as their second word and are passed over, and an empty value leaves `value` empty.
        std::string field, equals, value;
        std::istringstream(line) >> field >> equals >> value;
        // A count line opens a new case, and the fields after it belong to that case until the
        // next one. Fields before the first count are dropped.
        if (field == "COUNT" || field == "Count")
            vectors.emplace_back();
        else if (field == "FAIL")
            vectors.back().mustFail = true;
        else if (equals == "=" && !vectors.empty())
            vectors.back().fields[field] = value;
    }
    // Without this check, a file that yields no cases would let the loops of the callers pass
    // without testing anything.
    EXPECT_FALSE(vectors.empty()) << name;
    return vectors;
}

std::unique_ptr<cBlockCipher> Aes(ByteSpan key)
{
    auto cipher = std::make_unique<cAESCipher>();
    // SetKey takes the key length in bits, so 32 bytes are passed as 256.
    EXPECT_TRUE(cipher->SetKey(key.data(), 8 * key.size()));
    return cipher;
}

// In place, and in two calls that must continue one stream.
void ExpectBothWays(cBlockCihperChaining& mode, const Bytes& plain, const Bytes& cipher)
{
    Bytes data = plain;
    // Decryption starts from what encryption left in `data`, on the same mode object and without a
    // new SetIV. The chain that encryption advanced must therefore not carry over into decryption.
    for (const auto run : {&cBlockCihperChaining::Encrypt, &cBlockCihperChaining::Decrypt}) {
        EXPECT_TRUE((mode.*run)(data.data(), data.data(), kAesBlockSize));
        // The second call must take up the chain where the first block ended. For a message of one
        // block it gets a length of zero.
        unsigned char* rest = data.data() + kAesBlockSize;
        (mode.*run)(rest, rest, data.size() - kAesBlockSize);
        // The data must equal one of the two texts, and the next line says which: the cipher text
        // after encrypting, the plain text after decrypting.
        EXPECT_EQ(data, data == cipher ? cipher : plain);
        EXPECT_EQ(data == cipher, run == &cBlockCihperChaining::Encrypt);
    }
}

// Kept as text because they form part of the file names, and converted where a number of bits is
// needed.
const std::string kKeySizes[] = {"128", "192", "256"};

std::string HexOf(ByteSpan bytes)
{
    std::string hex;
    // The high four bits come first, so 0x4c becomes "4c".
    for (const unsigned char byte : bytes)
        hex += "0123456789abcdef"[byte >> 4] + std::string(1, "0123456789abcdef"[byte & 15]);
    return hex;
}

} // namespace

TEST(Aes, EcbAndCbcMatchNist)
{
    for (const std::string& bits : kKeySizes) {
        for (const sVector& v : ReadVectors("ciphers/AES/ECB/ECBMMT" + bits + ".rsp")) {
            cBlockECB mode;
            mode.AttachCipherOwned(Aes(v["KEY"]));
            ExpectBothWays(mode, v["PLAINTEXT"], v["CIPHERTEXT"]);
        }
        for (const sVector& v : ReadVectors("ciphers/AES/CBC/CBCMMT" + bits + ".rsp")) {
            cBlockCBC mode;
            mode.AttachCipherOwned(Aes(v["KEY"]));
            // The IV is set anew for each case, since every case has its own mode object.
            mode.SetIV(v["IV"].data(), kAesBlockSize);
            ExpectBothWays(mode, v["PLAINTEXT"], v["CIPHERTEXT"]);

            // The same case also goes through the plain functions beneath the mode classes. The
            // second pass decrypts the result of the first, so `data` must end as the plain text.
            Bytes data = v["PLAINTEXT"];
            for (const bool encrypt : {true, false}) {
                // Each direction needs its own schedule, expanded by its own function from the
                // same key.
                sAESSchedule schedule;
                (encrypt ? AesExpandEncryptKey : AesExpandDecryptKey)(v["KEY"].data(), std::stoi(bits), schedule);
                AesBlock chain;
                // Both directions begin at the IV, so the chain is filled again in each pass.
                std::ranges::copy(v["IV"], chain.begin());
                AesCbcCrypt(data.data(), data.data(), data.size(), schedule, chain, encrypt);
                EXPECT_EQ(data, v[encrypt ? "CIPHERTEXT" : "PLAINTEXT"]);
            }
        }
    }
}

TEST(Aes, XtsMatchesNistOnWholeBlocks)
{
    for (const sVector& v : ReadVectors("ciphers/AES/XTS/tweak-128hexstr/XTSGenAES256.rsp")) {
        // The length is in bits. Units that are not whole blocks need ciphertext stealing and are
        // left out: 256 is tested, 130 is skipped.
        if (std::stoi(v.fields.at("DataUnitLen")) % 128 != 0)
            continue;
        const Bytes key = v["Key"];
        cBlockXTS mode;
        // The vector joins two AES-256 keys in 64 bytes: the first 32 encrypt the data and the
        // last 32 encrypt the tweak.
        mode.AttachCipherOwned(Aes(std::span(key).first(32)));
        ASSERT_TRUE(mode.SetTweakKey(&key[32], 256));
        mode.SetIV(v["i"].data(), kAesBlockSize);
        ExpectBothWays(mode, v["PT"], v["CT"]);
    }
}

TEST(Aes, RefusesToRunUnprepared)
{
    AesBlock block{};
    cBlockCBC cbc;
    EXPECT_FALSE(cbc.Encrypt(block.data(), block.data(), block.size())) << "no cipher";
    // A cipher object is now attached but has no key, which must be refused just like a missing
    // cipher.
    cbc.AttachCipherOwned(std::make_unique<cAESCipher>());
    EXPECT_FALSE(cbc.Encrypt(block.data(), block.data(), block.size())) << "no key";
    cbc.AttachCipherOwned(Aes(block));
    // Cut to 32 bits, this length would be 16 and look valid. The mode must test the full value
    // before it touches the data, since the buffer holds a single block.
    EXPECT_FALSE(cbc.Encrypt(block.data(), block.data(), (1LL << 32) + block.size())) << "too long";

    cBlockXTS xts;
    xts.AttachCipherOwned(Aes(block));
    xts.SetIV(block.data(), block.size());
    // Cipher, key and IV are all in place here, so the missing tweak key is the one thing left to
    // refuse.
    EXPECT_FALSE(xts.Encrypt(block.data(), block.data(), block.size())) << "no tweak key";

    // Eight bytes of 0xA6 are the initial value of the AES key wrap in RFC 3394. With no wrapped
    // key behind them there is nothing to unwrap, and the call must fail.
    const Bytes integrityOnly(8, 0xA6);
    EXPECT_FALSE(AesKeyUnwrap(block.data(), 128, integrityOnly.data(), 0, block.data()));
}

TEST(Aes, KeyUnwrapMatchesNist)
{
    for (const sVector& v : ReadVectors("keywrap/kwtestvectors/KW_AD_128.txt")) {
        const Bytes wrapped = v["C"];
        // Longer wrapped keys are skipped, so the plain keys tested here have at most 56 bytes.
        if (wrapped.size() > 64)
            continue;
        // Wrapping adds eight bytes for the integrity value, so the plain key is that much
        // shorter.
        Bytes plain(wrapped.size() - 8);
        // An expected integrity value of 0 must not be accepted, even for a sound vector.
        EXPECT_NE(AesKeyUnwrapCheck(v["K"].data(), 128, wrapped.data(), wrapped.size(), plain.data(), 0), true);
        // The results must differ: unwrapping succeeds exactly when the vector is not marked as
        // failing. This function takes the length of the plain key, whereas AesKeyUnwrapCheck
        // takes that of the wrapped one.
        EXPECT_NE(AesKeyUnwrap(v["K"].data(), 128, wrapped.data(), plain.size(), plain.data()), v.mustFail);
        if (!v.mustFail) {
            EXPECT_EQ(plain, v["P"]);
            // The integrity value is given as four of its equal bytes, and with it the check must
            // succeed.
            EXPECT_TRUE(
                AesKeyUnwrapCheck(v["K"].data(), 128, wrapped.data(), wrapped.size(), plain.data(), 0xA6A6A6A6));
        }
    }
}

// Every vector of the four files: IVs of 1 to 128 bytes, and tags of 4 to 16.
TEST(Gcm, MatchesNistAndRefusesItsForgeries)
{
    for (const char* bits : {"128", "256"}) {
        for (const std::string file : {"gcmDecrypt", "gcmEncryptExtIV"}) {
            const auto vectors = ReadVectors("ciphers/AES/GCM/" + file + bits + ".rsp");
            for (size_t i = 0; i < vectors.size(); ++i) {
                const sVector& v = vectors[i];
                sGcmKey key;
                ASSERT_TRUE(GcmSetKey(key, v["Key"].data(), std::stoi(bits)));
                Bytes data = v["CT"], tag = v["Tag"];
                // Success and mustFail must be opposites, so a forged tag that is accepted fails
                // the test as surely as a good one that is refused. The data is decrypted in
                // place.
                ASSERT_NE(GcmDecrypt(key, v["IV"], v["AAD"], data, data.data(), tag), v.mustFail) << file << bits << i;
                if (v.mustFail)
                    continue;
                ASSERT_EQ(data, v["PT"]) << file << bits << i;
                // Clearing the tag makes sure that the one compared below was written by
                // GcmEncrypt and is not left over from the vector.
                std::ranges::fill(tag, 0);
                ASSERT_TRUE(GcmEncrypt(key, v["IV"], v["AAD"], data, data.data(), tag));
                ASSERT_EQ(std::pair(data, tag), std::pair(v["CT"], v["Tag"])) << file << bits << i;
            }
        }
    }
}

TEST(X25519, MatchesTheRfcAndAgrees)
{
    for (const sVector& v : ReadVectors("asymmetric/X25519/rfc7748.txt")) {
        X25519Bytes scalar, u, out;
        std::ranges::copy(v["INPUT_SCALAR"], scalar.begin());
        std::ranges::copy(v["INPUT_U"], u.begin());
        X25519ScalarMult(out, scalar, u);
        EXPECT_EQ(Bytes(out.begin(), out.end()), v["OUTPUT_U"]);
    }
    // RFC 7748 5.2: k and u start as the base point; each round, u takes the old k and k the result.
    X25519Bytes k{9}, u{9}, next;
    // The start value 9 sits in the first byte because X25519 numbers are little-endian.
    for (int round = 1; round <= 1000; ++round) {
        // The result goes to `next` because the old k is still needed for u in the line after.
        X25519ScalarMult(next, k, u);
        u = k;
        k = next;
        // The RFC gives values for round 1 and round 1,000. The early one shows whether a fault
        // lies in a single multiplication or builds up over the rounds.
        if (round == 1) {
            EXPECT_EQ(HexOf(k), "422c8e7a6227d7bca1350b3e2bb7279f7897b87bb6854b783c60e80311ae3079");
        }
    }
    EXPECT_EQ(HexOf(k), "684cf59ba83309552800ef566f2f4d3c1c3887c49360e3875f2eb94d99532c51");

    X25519Bytes publicA, privateA, publicB, privateB, secretA, secretB;
    ASSERT_TRUE(X25519KeyPair(publicA, privateA) && X25519KeyPair(publicB, privateB));
    // Each side combines its own private key with the public key of the other, and both must reach
    // the same secret.
    X25519SharedSecret(secretA, publicB, privateA);
    X25519SharedSecret(secretB, publicA, privateB);
    EXPECT_EQ(secretA, secretB);
    // A generator that kept returning one pair would pass the comparison above, but not this one.
    EXPECT_NE(publicA, publicB);
}

TEST(RandomPool, NeverRepeatsAcrossStirsAndMixing)
{
    std::set<Bytes> seen;
    const Bytes input(1300, 0x5A);
    // 2,000 draws of 20 bytes take 40,000 bytes, far more than the 1,180 that one stir gives, so
    // the draws cross many stirs.
    for (int draw = 0; draw < 2000; ++draw) {
        // The length runs from 0 to 199, so adding no bytes at all is covered too.
        AddRandomEntropy(input.data(), draw % 200);
        // Draws 0, 500, 1,000 and 1,500 also mix in the whole 1,300 bytes.
        if (draw % 500 == 0) {
            ASSERT_TRUE(MixIntoRandomPool(input.data(), input.size()));
        }
        Bytes block(20);
        ASSERT_TRUE(GetRandomBytes(block));
        // insert reports false for a block already in the set, so one repeat ends the test.
        ASSERT_TRUE(seen.insert(block).second);
    }
}

namespace {

// From now on this process gets no random bytes from the kernel: getrandom is missing and no file opens.
bool CutOffKernelRandom()
{
    // The filter loads the system call number and compares it twice. On a match the jump goes on
    // to the return that follows, otherwise it skips that one instruction. Calls other than these
    // two reach the last line and are allowed, so the pipe still works.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_getrandom, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EACCES),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program = {static_cast<unsigned short>(std::size(filter)), filter};
    // A process without privileges may install a filter only after it has set PR_SET_NO_NEW_PRIVS,
    // so the order matters. The filter cannot be removed again, which is why this runs in a child
    // process.
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// In a child: how many bytes come when the kernel's source is cut off `afterBytes` bytes after a stir.
int BytesWithoutTheKernel(int afterBytes)
{
    // The count comes back through this pipe. -1 means that the child could not prepare itself,
    // and -2 that the parent got no count.
    int ends[2];
    if (pipe(ends) != 0)
        return -2;
    const pid_t child = fork();
    if (child == 0) {
        Bytes drawn(afterBytes);
        // The stir comes first so that the pool's share is counted from a known point. The bytes
        // are drawn while the kernel still answers, and the source is cut off last.
        int count = StirRandomPool() && GetRandomBytes(drawn) && CutOffKernelRandom() ? 0 : -1;
        // The limit of 5,000 ends the loop if the pool never fails, and gives a count that matches
        // none of the expected ones.
        while (count >= 0 && count < 5000 && GetRandomByte())
            ++count;
        // _exit leaves without running the exit handlers or flushing the buffers that the child
        // copied from the test program.
        _exit(write(ends[1], &count, sizeof count) == sizeof count ? 0 : 1);
    }
    // The parent must close its own writing end, or the read would wait forever if the child died
    // before writing.
    close(ends[1]);
    int count = -2;
    // A short read may leave anything in `count`, so it is set back to -2.
    if (read(ends[0], &count, sizeof count) != sizeof count)
        count = -2;
    close(ends[0]);
    // Collects the finished child so that it does not remain as a zombie.
    waitpid(child, nullptr, 0);
    return count;
}

} // namespace

// A stir hands out the pool but its first block, 1,180 bytes; the next needs fresh bytes from the kernel, and fails
// without them rather than go on with the clock alone.
TEST(RandomPool, StirsAfterItsShareAndFailsWithoutTheKernel)
{
    // Each byte drawn beforehand is missing afterwards: 0 leaves 1,180, 100 leaves 1,080, and
    // 1,180 leaves none.
    for (const int drawn : {0, 100, 1180})
        EXPECT_EQ(BytesWithoutTheKernel(drawn), 1180 - drawn) << drawn;
}

/*
 * Keeps one pool of 1200 bytes behind a lock and hands it out byte by byte. A stir folds the pool
 * over itself, XORs kernel bytes over all of it and sets the read position to the second block;
 * Draw stirs by itself when the pool is used up or the last stir got no kernel bytes. Callers'
 * entropy comes in hashed, in units of 64 bytes, or is XORed in directly. The public functions
 * that touch the pool do so through cLockedPool, which holds the lock for the whole operation.
 */
#include "net/crypto/random_pool.h"

#include "base/never_destroyed.h"
#include "base/text/date_time.h"
#include "net/crypto/hmac.h"
#include "net/crypto/sha1.h"
#include "system/io/file_io.h"
#include "system/threads/cancellation.h"
#include "system/threads/critical_section.h"
#include "system/threads/job.h"

#include <cerrno>
#include <sys/random.h>

namespace {

constexpr size_t kPoolSize = 1200;
constexpr size_t kBlockSize = kSha1Size;
using Digest = std::array<unsigned char, kBlockSize>;

// A null pointer or a negative length gives an empty span.
ByteSpan SpanOf(const void* data, int32_t length)
{
    return {static_cast<const unsigned char*>(data), data ? static_cast<size_t>(std::max(length, 0)) : 0};
}

bool ReadKernelRandom(WritableBytes out)
{
    while (!out.empty()) {
        // A signal can cut a request of more than 256 bytes short, so the loop asks again for what
        // is left.
        const ssize_t count = getrandom(out.data(), out.size(), 0);
        if (count > 0) {
            out = out.subspan(count);
        } else if (errno != EINTR) {
            cFileIO device;
            return device.Open("/dev/urandom", kFileRead) && device.ReadExact(out.data(), out.size());
        }
    }
    return true;
}

class cRandomPool
{
public:
    std::optional<uint8_t> Draw();
    bool Stir();
    void AddEntropy(ByteSpan data);
    bool Mix(ByteSpan data);

private:
    WritableBytes Block(size_t index) { return std::span(m_pool).subspan(index * kBlockSize, kBlockSize); }
    void EnsureFilled();
    void SpendEntropyBlock();

    std::array<unsigned char, kPoolSize> m_pool{};
    size_t m_position = 0; // of the next byte to hand out; the first block never is
    std::array<unsigned char, 64> m_entropy{};
    size_t m_entropyFill = 0;
    bool m_filled = false;
    bool m_stirring = false;
    bool m_fresh = false; // the last stir got its bytes from the kernel
};

// Has to run before anything is XORed in, since it overwrites the blocks. Each block takes up a
// clock reading and its digest becomes the next block: of the 60, the last turn reads block 58 and
// writes block 59. m_fresh is still false afterwards, so Draw goes on to stir.
void cRandomPool::EnsureFilled()
{
    if (m_filled)
        return;
    uint64_t now = NowMicroseconds();
    Sha1Digest(&now, m_pool.data(), sizeof now);
    const uint64_t stackAddress = reinterpret_cast<uintptr_t>(&now);
    HmacSha1(m_pool.data(), kBlockSize, &stackAddress, sizeof stackAddress, m_pool.data());
    SleepMs(1);
    for (size_t block = 0; block + 1 < kPoolSize / kBlockSize; ++block) {
        now = NowMicroseconds();
        XorInto(Block(block), SpanOf(&now, sizeof now));
        Sha1Digest(Block(block).data(), Block(block + 1).data(), kBlockSize);
    }
    m_filled = true;
}

bool cRandomPool::Stir()
{
    EnsureFilled();
    if (std::exchange(m_stirring, true))
        return false;
    const uint64_t now = NowMicroseconds();
    // These eight bytes may complete an entropy block whose digest wraps round the pool. The
    // nested Stir then sees m_stirring and returns false, and this one carries on.
    AddEntropy(SpanOf(&now, sizeof now));
    _wiped<Digest> running;
    Sha1Digest(m_entropy.data(), running.data(), m_entropy.size());
    m_entropyFill = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t block = kPoolSize / kBlockSize; block-- > 0;) {
            XorInto(running, Block(block));
            std::ranges::copy(running, Block(block).begin());
        }

    // The passes above are linear, so it is these bytes that make the output unpredictable.
    _wiped<std::array<unsigned char, kPoolSize>> fresh;
    m_fresh = ReadKernelRandom(fresh);
    XorInto(m_pool, fresh);
    m_position = kBlockSize;
    m_stirring = false;
    return m_fresh;
}

std::optional<uint8_t> cRandomPool::Draw()
{
    // One stir is good for 1180 bytes, positions 20 to 1199.
    if ((!m_fresh || m_position >= kPoolSize) && !Stir())
        return std::nullopt;
    return m_pool[m_position++];
}

// The block's digest takes the place of the next output bytes.
void cRandomPool::SpendEntropyBlock()
{
    _wiped<Digest> digest;
    Sha1Digest(m_entropy.data(), digest.data(), m_entropy.size());
    m_entropyFill = 0;
    // Behind the wrap lie bytes that were handed out already.
    const bool wraps = m_position + digest.size() >= kPoolSize;
    // From position 1190 the digest lands on 1190 to 1199 and 0 to 9, and the stir below sets the
    // position back to 20.
    for (const unsigned char byte : digest) {
        m_pool[m_position % kPoolSize] ^= byte;
        m_position = (m_position + 1) % kPoolSize;
    }
    if (wraps)
        Stir();
}

void cRandomPool::AddEntropy(ByteSpan data)
{
    EnsureFilled();
    for (const unsigned char byte : data) {
        m_entropy[m_entropyFill++] = byte;
        if (m_entropyFill == m_entropy.size())
            SpendEntropyBlock();
    }
}

// 3000 bytes go in as 1200, 1200 and 600, with a stir after each. The last stir runs even for
// empty data, and only its result is returned.
bool cRandomPool::Mix(ByteSpan data)
{
    EnsureFilled();
    for (; data.size() >= kPoolSize; data = data.subspan(kPoolSize)) {
        XorInto(m_pool, data);
        Stir();
    }
    XorInto(m_pool, data);
    return Stir();
}

_neverdestroyed<cCriticalSection> gPoolSection;
cRandomPool gPool;

// The one pool, locked for as long as this lives. A job is not cancelled in the middle of a stir.
class cLockedPool
{
public:
    cRandomPool* operator->() { return &gPool; }

private:
    cNoCancellation m_whole;
    cSafeCriticalSectionAccess m_access{&*gPoolSection};
};

} // namespace

std::optional<uint8_t> GetRandomByte()
{
    return cLockedPool()->Draw();
}

// On failure, the bytes drawn so far stay in `out` and the rest is untouched.
bool GetRandomBytes(WritableBytes out)
{
    cLockedPool pool;
    for (unsigned char& byte : out) {
        const auto drawn = pool->Draw();
        if (!drawn)
            return false;
        byte = *drawn;
    }
    return true;
}

bool FillRandomBuffer(_typebuf<unsigned char>& buffer)
{
    cLockedPool pool;
    buffer.ResizeZeroed(kPoolSize / 2);
    // GetRandomBytes locks again on the same thread, so the critical section must allow nested
    // entry. The last stir changes the pool that the 600 bytes came from.
    return pool->Stir() && GetRandomBytes(buffer.Span()) && pool->Stir();
}

bool StirRandomPool()
{
    return cLockedPool()->Stir();
}

void AddRandomEntropy(const void* data, int32_t length)
{
    cLockedPool()->AddEntropy(SpanOf(data, length));
}

bool MixIntoRandomPool(const void* data, int32_t length)
{
    return cLockedPool()->Mix(SpanOf(data, length));
}

void SampleClockJitter(EntropyConsumer consumer)
{
    std::array<uint64_t, 4> readings;
    for (uint64_t& reading : readings) {
        reading = NowMicroseconds();
        // The sleeps last 10 to 137 ms: a reading of 1000 gives 1000 % 128 + 10 = 114.
        if (&reading != &readings.back())
            SleepMs(reading % 128 + 10);
    }
    // The readings live on this stack, so the consumer must use or copy them before it returns.
    consumer(readings.data(), sizeof readings);
}

void SampleClock(EntropyConsumer consumer)
{
    const uint64_t reading = NowMicroseconds();
    consumer(&reading, sizeof reading);
}

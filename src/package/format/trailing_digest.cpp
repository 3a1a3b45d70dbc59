/*
 * Keeps a SHA-256 hash running behind a buffer that is still being filled: SetFilledSize publishes
 * how far the bytes are final and wakes the job, and CatchUp hashes what is new.
 */
#include "package/format/trailing_digest.h"

#include "system/threads/cancellation.h"

// Finish does whatever is left, so a job that is not started only costs time.
cTrailingDigest::cTrailingDigest(std::span<const unsigned char> buffer) : m_buffer(buffer)
{
    constexpr size_t kSizeWorthAThread = 1 << 20;
    Sha256Init(m_hash);
    if (buffer.size() >= kSizeWorthAThread && m_wake.Init(0, false, false))
        Start();
}

void cTrailingDigest::SetFilledSize(size_t size)
{
    m_filledSize = size;
    m_wake.Set();
}

FileDigest cTrailingDigest::Finish()
{
    // CatchUp uses the hash state without a lock, so the job must have ended first.
    StopAndJoin();
    CatchUp();
    FileDigest digest;
    Sha256Final(m_hash, digest.data());
    return digest;
}

int cTrailingDigest::Run()
{
    const cNoCancellation keepTheHashWhole;
    while (!IsStopRequested() && m_wake.Wait())
        CatchUp();
    return 0;
}

void cTrailingDigest::CatchUp()
{
    const auto added = m_buffer.first(m_filledSize).subspan(m_digestedSize);
    Sha256Update(m_hash, added.data(), added.size());
    m_digestedSize += added.size();
}

#pragma once

#include "package/data_blocks.h"
#include "system/threads/job.h"

// Digests a buffer on a thread of its own while the owner's thread is still filling it from the front.
class cTrailingDigest : private cJob
{
public:
    explicit cTrailingDigest(std::span<const unsigned char> buffer);
    ~cTrailingDigest() override { StopAndJoin(); }

    // These bytes must not change any more.
    void SetFilledSize(size_t size);
    // Of the filled part. For one call.
    FileDigest Finish();

private:
    int Run() override;
    void OnStopRequest() override { m_wake.Set(); }
    void CatchUp();

    const std::span<const unsigned char> m_buffer;
    std::atomic<size_t> m_filledSize = 0;
    sEvent m_wake;

    // The job's while it runs.
    size_t m_digestedSize = 0;
    sSha256Ctx m_hash;
};

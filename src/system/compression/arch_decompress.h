#pragma once

#include "system/compression/decompress_io_target.h"
#include "system/threads/job.h"

#include <condition_variable>
#include <vector>

// A decompressing stream whose decoder runs as a job, from the source's beginning and a little ahead of the reader.
// The most derived class must call StopProducer in its destructor.
class cBaseArchDecompress : public cDecompressIOTarget, protected cJob
{
public:
    void Close() override;

protected:
    uint32_t FillBuffer(uint64_t offset, std::span<unsigned char> buffer) override { return ReadAt(offset, buffer); }
    bool Rewind(uint64_t offset) override;

    // The reader's side. ReadAt gives fewer bytes than asked for only where the decoding ends.
    uint32_t ReadAt(uint64_t offset, std::span<unsigned char> destination);
    void StopProducer();

    // The producer's side. HandOver waits until the reader is done with the last stretch; false means stop.
    bool HandOver(uint64_t offset, std::span<const unsigned char> bytes);
    void EndRun();

private:
    void OnStopRequest() override;
    bool CanServe(uint64_t offset);
    bool RestartProducer(uint64_t offset);
    uint64_t Produced() const { return m_stretchOffset + m_stretch.size(); }

    std::mutex m_fillLock; // one fill at a time; the producer never takes it
    // Guards the fields below. The job's lock is never taken while this one is held.
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<unsigned char> m_stretch; // the decoded bytes that were handed over last
    uint64_t m_stretchOffset = 0;
    uint64_t m_requestOffset = 0; // the next byte that the reader wants
    bool m_runEnded = true;
};

// The job body for decoders that pull their input and push their output through callbacks.
class cCBBasedArchStream : public cBaseArchDecompress
{
protected:
    // Decodes the whole source from its beginning.
    virtual bool RunDecoder(unsigned char* window) = 0;
    virtual int RunProducer();

    // For decoders that address their bytes by offset. False means stop.
    static bool ReadSource(uint64_t offset, void* destination, uint32_t count, cCBBasedArchStream& stream);
    static bool DeliverOutput(uint64_t offset, const unsigned char* bytes, uint32_t count, cCBBasedArchStream& stream);

private:
    int Run() final;
};

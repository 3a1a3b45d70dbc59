#pragma once

#include "system/compression/decompress.h"

#include <memory>

struct z_stream_s;

// Inflates zlib streams (RFC 1950), whole or piece by piece.
class cZDecompress : public cDecompress
{
public:
    cZDecompress();
    ~cZDecompress() override;

    eCompressionMethod GetMethod() const override { return eCompressionMethod::Deflate; }
    // True also for damaged or cut data. Does not disturb the inflation that the operations below continue.
    bool Decompress(const _typebuf<unsigned char>& input, _typebuf<unsigned char>& output) override;

    void Init();
    void EnsureInit();
    bool Reset();

    // One call of inflate; the two counts come back as the bytes consumed and written. A null input goes on with what
    // the last call left over. False on an error, and when input was offered but no progress is possible.
    bool Step(const void* input, uint64_t& inputCount, void* output, uint64_t& outputSpace);
    // Replaces the output by what this input adds. False on an error; true when the input runs out, as more may follow.
    bool DecompressToBuffer(const void* input, uint32_t length, _typebuf<unsigned char>& output);

private:
    enum class eOutcome { Done, Damaged, OverLimit };

    eOutcome InflateAll(std::span<const unsigned char> input, _typebuf<unsigned char>& output, size_t limit);

    bool m_initialised = false;
    std::unique_ptr<z_stream_s> m_stream;
};

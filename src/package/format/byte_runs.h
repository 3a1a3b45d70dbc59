#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Runs of bytes that lie apart in memory, read as one sequence. It does not own them.
class cByteRuns
{
public:
    struct sRun {
        uint64_t start;
        std::span<const unsigned char> bytes;
    };

    void Append(std::span<const unsigned char> bytes);

    uint64_t Size() const { return m_size; }
    std::span<const sRun> Runs() const { return m_runs; }
    // The range must lie inside the sequence.
    std::vector<unsigned char> Copy(uint64_t start, size_t count) const;

private:
    std::vector<sRun> m_runs;
    uint64_t m_size = 0;
};

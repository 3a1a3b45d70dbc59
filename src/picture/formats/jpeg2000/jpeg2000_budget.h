// What OpenJPEG may keep and do for the codestreams of one file: the bytes of its bookkeeping and its visits to
// packets and code blocks. A file that holds many codestreams, as an icon family does, has one budget for them all.
#pragma once

#include <algorithm>
#include <cstdint>

struct sJpeg2000Cost {
    uint64_t bytes = 0;
    uint64_t visits = 0;
};

struct sJpeg2000Budget {
    uint64_t bytes;
    uint64_t visits;

    bool Holds(const sJpeg2000Cost& cost) const { return cost.bytes <= bytes && cost.visits <= visits; }
    // What is left after a cost; nothing of what it passes.
    void Spend(const sJpeg2000Cost& cost)
    {
        bytes -= std::min(bytes, cost.bytes);
        visits -= std::min(visits, cost.visits);
    }
    sJpeg2000Budget Within(const sJpeg2000Budget& other) const
    {
        return {std::min(bytes, other.bytes), std::min(visits, other.visits)};
    }
};

// That of a file of so many bytes.
sJpeg2000Budget Jpeg2000BudgetOf(uint64_t fileSize);

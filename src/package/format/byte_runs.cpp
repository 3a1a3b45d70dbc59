/*
 * Strings separate spans together by noting the offset at which each starts, so that Copy can
 * gather a range across them.
 */
#include "package/format/byte_runs.h"

#include <algorithm>

void cByteRuns::Append(std::span<const unsigned char> bytes)
{
    m_runs.push_back({m_size, bytes});
    m_size += bytes.size();
}

std::vector<unsigned char> cByteRuns::Copy(uint64_t start, size_t count) const
{
    std::vector<unsigned char> copy;
    copy.reserve(count);
    // With runs of 10 and 5 bytes, a start of 10 skips the first.
    auto run = std::ranges::partition_point(m_runs, [&](const sRun& r) { return r.start + r.bytes.size() <= start; });
    for (; copy.size() < count; ++run) {
        const auto rest = run->bytes.subspan(start + copy.size() - run->start);
        copy.insert(copy.end(), rest.begin(), rest.begin() + std::min(rest.size(), count - copy.size()));
    }
    return copy;
}

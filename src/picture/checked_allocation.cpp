#include "picture/checked_allocation.h"

#include <sys/mman.h>

void ClearLazily(std::span<std::byte> memory)
{
    constexpr size_t kPageSize = 4096;
    constexpr size_t kLargeBlock = 1 << 20;
    constexpr size_t kLargestHugePagedBlock = 256 << 20;
    if (memory.size() >= kLargeBlock) {
        const size_t head = -reinterpret_cast<uintptr_t>(memory.data()) % kPageSize;
        const size_t pages = (memory.size() - head) / kPageSize * kPageSize;
        // Faulting a photograph in by small pages takes as long as decoding it. Above the limit, a few scattered writes
        // would claim too much.
        if (pages <= kLargestHugePagedBlock)
            madvise(&memory[head], pages, MADV_HUGEPAGE);
        if (madvise(&memory[head], pages, MADV_DONTNEED) == 0) {
            std::ranges::fill(memory.first(head), std::byte());
            memory = memory.subspan(head + pages);
        }
    }
    std::ranges::fill(memory, std::byte());
}

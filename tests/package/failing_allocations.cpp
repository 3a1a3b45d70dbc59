#include "package/failing_allocations.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <pthread.h>
#include <thread>

namespace {

constexpr std::size_t kLargeAllocation = 128 * 1024;
// The spared thread looks this often for a failure elsewhere, and this many times at most: 5 s.
constexpr std::chrono::milliseconds kWaitStep(10);
constexpr int kWaitsForAFailure = 500;

std::atomic<bool> gFailing = false;
std::atomic<int> gFailed = 0;
pthread_t gSpared;

// On the spared thread, the first large allocation waits for a failure elsewhere; later ones don't wait.
void WaitForAFailureElsewhere()
{
    for (int waits = 0; waits < kWaitsForAFailure && gFailed == 0; ++waits)
        std::this_thread::sleep_for(kWaitStep);
}

} // namespace

cMemoryRunsOutOnOtherThreads::cMemoryRunsOutOnOtherThreads()
{
    gSpared = pthread_self();
    gFailed = 0;
    gFailing = true;
}

cMemoryRunsOutOnOtherThreads::~cMemoryRunsOutOnOtherThreads()
{
    gFailing = false;
}

int cMemoryRunsOutOnOtherThreads::Failed() const
{
    return gFailed;
}

// The program's own allocator, which the rest of operator new's forms call.
void* operator new(std::size_t size)
{
    if (size >= kLargeAllocation && gFailing) {
        if (!pthread_equal(pthread_self(), gSpared)) {
            ++gFailed;
            throw std::bad_alloc();
        }
        WaitForAFailureElsewhere();
    }
    if (void* const memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

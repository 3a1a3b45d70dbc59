#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>

// The shortest of several runs, which is the one least disturbed by other work on the machine.
template <typename Work>
double BestSeconds(Work&& work, int runs = 5)
{
    double best = std::numeric_limits<double>::max();
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// Keeps the compiler from dropping the work that made `value`.
template <typename T>
void KeepResult(const T& value)
{
    asm volatile("" : : "g"(&value) : "memory");
}

// Prints our time as a ratio to the peer's, beside the highest ratio that we aim for.
inline void ReportRatio(const char* what, double ours, double peer, double goal)
{
    std::printf("%-60s %9.2f ms / %9.2f ms = %5.2f (goal %.2f)%s\n", what, ours * 1e3, peer * 1e3, ours / peer, goal,
                ours / peer > goal ? " MISSED" : "");
}

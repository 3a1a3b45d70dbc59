// Steps of a child process between fork and exec, where only async-signal-safe calls are allowed: the parent may have
// other threads, one of which may hold the allocator's lock.
#pragma once

#include <span>

void RestoreDefaultSignals();
// Closes every descriptor above the standard three but those `kept`, which must be sorted.
void CloseDescriptorsBut(std::span<const int> kept);
// Execs the program, with `input`, `output` and `errors` as its standard streams (-1 keeps ours). When that fails,
// writes "!" to `failureReport` and ends with cChildProcess::kNotExecutableCode.
[[noreturn]] void BecomeProgram(const char* const* arguments, int input, int output, int errors, int failureReport);

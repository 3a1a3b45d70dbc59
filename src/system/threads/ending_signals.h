#pragma once

#include <csignal>
#include <span>

// The signals by which a terminal, a user or the system asks a program to end. A program that cleans up on one ends
// afterwards by the same signal, so that its caller sees how it ended.
inline constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The ending signals as one set, to hold back while a step must not be cut in two.
sigset_t EndingSignalSet();
// Those signals as one set.
sigset_t SignalSetOf(std::span<const int> numbers);

/*
 * Builds signal sets from lists of numbers, ready for calls such as pthread_sigmask.
 */
#include "system/threads/ending_signals.h"

sigset_t EndingSignalSet()
{
    return SignalSetOf(kEndingSignals);
}

sigset_t SignalSetOf(std::span<const int> numbers)
{
    sigset_t set;
    sigemptyset(&set);
    for (const int number : numbers)
        sigaddset(&set, number);
    return set;
}

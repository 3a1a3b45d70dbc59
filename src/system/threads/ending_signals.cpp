#include "system/threads/ending_signals.h"

sigset_t EndingSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int number : kEndingSignals)
        sigaddset(&set, number);
    return set;
}

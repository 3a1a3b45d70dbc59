#pragma once

#include <csignal>
#include <cstdint>

// From now on SIGSEGV, SIGFPE and SIGBUS are thrown as their number (an int) on the thread that faulted, and SIGPIPE
// and SIGHUP are ignored. Called once, at start-up.
void InstallCrashHandlers();
// Whether the program was started with the signal ignored, as under nohup, which InstallCrashHandlers may since have
// made it.
bool WasIgnoredAtStart(int signalNumber);

[[noreturn]] void CrashSignalHandler(int signalNumber, siginfo_t* information, void* context);

// Sends a fault report to the trace sink and gives 0.
int ReportFault(uint64_t value, uint64_t code);

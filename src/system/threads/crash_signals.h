#pragma once

#include <csignal>
#include <cstdint>

// From now on SIGSEGV, SIGFPE and SIGBUS are thrown as their number (an int) on the thread that faulted, SIGPIPE is
// ignored, and SIGHUP is held back on this thread until the mode says what a hang-up does: IgnoreHangUps, or a handler
// of its own and then ReleaseHangUps. Called once, at start-up, on the thread that runs the mode.
void InstallCrashHandlers();
// For a mode that outlives the terminal that started it: drops a hang-up that came while it was held, and every later
// one.
void IgnoreHangUps();
// Lets in a hang-up that came while it was held, as the program was started: one that it was started blocking stays
// blocked.
void ReleaseHangUps();
// Whether the program was started with the signal ignored, as under nohup, which InstallCrashHandlers may since have
// made it.
bool WasIgnoredAtStart(int signalNumber);

[[noreturn]] void CrashSignalHandler(int signalNumber, siginfo_t* information, void* context);

// Sends a fault report to the trace sink and gives 0.
int ReportFault(uint64_t value, uint64_t code);

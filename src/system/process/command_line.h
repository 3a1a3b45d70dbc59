#pragma once

// Running programs without a shell. The calls block the calling thread.

#include "base/buffers.h"
#include "base/guardchar.h"

// The first byte that is not white space.
const char* SkipBlanks(const char* text);

// White space separates words, and double quotes around a word keep it whole; there are no escapes. The words point
// into `copy`. With `addTerminator` a null pointer follows the last, and is counted. False for a null line.
bool SplitCommandLine(const char* commandLine, _guardchar<char>& copy, _typebuf<const char*>& words,
                      bool addTerminator);

// The results of RunProgram and RunCommand other than the program's own exit code.
constexpr int kRunFailed = -1;      // no words, no process, or its end is unknown
constexpr int kRunSignalBase = 128; // plus the signal that ended it
constexpr int kRunNotExecutable = 255;

// Runs the first argument, which is looked up in PATH unless it holds a '/', and gives its exit code. Without `wait`,
// a program that still runs after a moment gives 0.
int RunProgram(std::span<const char* const> arguments, bool wait);
inline int RunProgram(std::initializer_list<const char*> arguments, bool wait)
{
    return RunProgram(std::span(arguments.begin(), arguments.size()), wait);
}
int RunCommand(const char* commandLine, bool wait);

// True for the result 0.
bool RunCommandLine(const char* commandLine);
bool RunCommandLineFlag(const char* commandLine, bool wait);
// Doesn't wait: false when the program can't be executed or fails at once.
bool StartExecutable(const char* path);

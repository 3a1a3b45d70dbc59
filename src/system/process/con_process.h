#pragma once

#include "base/buffers.h"
#include "system/io/safe_fd.h"
#include "system/process/child_process.h"

#include <deque>

// A program run without a shell, with pipes for its input and output. One thread uses it at a time.
class cConProcess
{
public:
    ~cConProcess() { Close(); }

    // Both end an earlier child first. A program that can't be executed counts as started, and ends with a status
    // other than 0. The command line is split by SplitCommandLine.
    bool Start(const char* commandLine);
    bool Start(std::span<const char* const> arguments);

    // 1 while the child runs, else 0. Never blocks, and empties the output pipe so that the child doesn't either.
    int Poll();
    // The wait status once Poll has seen the end: 0 means exit code 0.
    int GetStatus() const { return m_status; }

    // Up to 4096 bytes of standard output and error; false, at once, when there are none. Of output that is not
    // collected only the latest mebibyte is kept.
    bool ReadOutput(_typebuf<unsigned char>& bytes);
    bool WriteInput(const void* bytes, size_t length);

    // Sends SIGTERM and forgets the child; true as well when none runs.
    bool Terminate();
    // Sends SIGINT; false when no child runs.
    bool Interrupt();
    void Close();

private:
    void DrainOutput();

    cChildProcess m_child;
    cSafeFD m_input;
    cSafeFD m_output;
    std::deque<unsigned char> m_unread;
    int m_status = 0;
};

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>

// Runs a shell command with `input` on its standard input and gives what it printed. Throws, and so fails the test,
// when the command is missing or ends with an error.
std::string RunTool(const std::string& command, std::string_view input = {});

// A shell command that runs beside the test, such as a server, with nothing on its standard input and its output
// dropped. Like RunTool's commands, it runs in a process group of its own that ends with the test, however the test
// ends, and goes with all that it started when this goes.
class cBackgroundTool
{
public:
    explicit cBackgroundTool(const std::string& command);
    ~cBackgroundTool();
    cBackgroundTool(const cBackgroundTool&) = delete;
    cBackgroundTool& operator=(const cBackgroundTool&) = delete;

    // The process that runs the command.
    pid_t Pid() const;
    bool HasEnded();

private:
    std::unique_ptr<class cToolGroup> m_group;
};

// The same for a script run by Debian's Python, which has the packaged modules.
std::string RunPython(std::string_view script, std::string_view input = {});

// The text as one shell word.
std::string ShellQuote(std::string_view text);

// Runs the work in a child process and gives how far its resident memory grew, in kilobytes; -1 when the work gave
// false, crashed or ran past `seconds`. A sanitizer's shadow memory counts.
long PeakMemoryOfChild(bool (*work)(const void* context), const void* context, unsigned seconds = 120);

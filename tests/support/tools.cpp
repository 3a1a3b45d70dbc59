#include "support/tools.h"

#include "support/files.h"

#include <cstdlib>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

std::string RunTool(const std::string& command, std::string_view input)
{
    const cTempFolder folder;
    WriteWholeFile(folder / "in", input);
    const std::string line = "(" + command + "\n) <" + folder / "in" + " >" + folder / "out";
    if (std::system(line.c_str()) != 0)
        throw std::runtime_error("failed: " + command);
    return ReadWholeFile(folder / "out");
}

std::string RunPython(std::string_view script, std::string_view input)
{
    const cTempFolder folder;
    WriteWholeFile(folder / "script.py", script);
    return RunTool("/usr/bin/python3 " + folder / "script.py", input);
}

std::string ShellQuote(std::string_view text)
{
    std::string word = "'";
    for (const char c : text)
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

long PeakMemoryOfChild(bool (*work)(const void* context), const void* context, unsigned seconds)
{
    int ends[2];
    if (pipe(ends) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        alarm(seconds);
        struct rusage before, after;
        getrusage(RUSAGE_SELF, &before);
        const bool done = work(context);
        getrusage(RUSAGE_SELF, &after);
        const long peak = done ? after.ru_maxrss - before.ru_maxrss : -1;
        _exit(write(ends[1], &peak, sizeof peak) == sizeof peak ? 0 : 1);
    }
    close(ends[1]);
    long peak = -1;
    if (child < 0 || read(ends[0], &peak, sizeof peak) != sizeof peak)
        peak = -1;
    close(ends[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return peak;
}

#include "system/process/command_line.h"

#include "base/text/characters.h"
#include "system/process/child_process.h"
#include "system/threads/job.h"

#include <sys/wait.h>
#include <vector>

namespace {

// How long a program that is not waited for gets to fail.
constexpr unsigned kEarlyFailureMs = 10;

static_assert(kRunNotExecutable == cChildProcess::kNotExecutableCode);

int ResultOfStatus(int status)
{
    if (status == cChildProcess::kUnknownStatus)
        return kRunFailed;
    return WIFEXITED(status) ? WEXITSTATUS(status) : kRunSignalBase + WTERMSIG(status);
}

} // namespace

const char* SkipBlanks(const char* text)
{
    while (text && IsSpaceChar(*text))
        ++text;
    return text;
}

bool SplitCommandLine(const char* commandLine, _guardchar<char>& copy, _typebuf<const char*>& words, bool addTerminator)
{
    if (!commandLine)
        return false;
    copy = SkipBlanks(commandLine);
    std::vector<const char*> found;
    for (char* next = copy.text; next && *next;) {
        const bool quoted = *next == '"';
        if (quoted)
            ++next;
        found.push_back(next);
        while (*next && !(quoted ? *next == '"' : IsSpaceChar(*next)))
            ++next;
        if (*next)
            *next++ = 0;
        next += SkipBlanks(next) - next;
    }
    if (addTerminator && !found.empty())
        found.push_back(nullptr);
    words.Assign(found);
    return true;
}

int RunProgram(std::span<const char* const> arguments, bool wait)
{
    cChildProcess child;
    const cChildProcess::eStart start = child.Start(arguments);
    if (start == cChildProcess::eStart::NoProcess)
        return kRunFailed;
    if (wait || start == cChildProcess::eStart::NotExecutable)
        return ResultOfStatus(child.Wait());
    SleepMs(kEarlyFailureMs);
    return ResultOfStatus(child.Poll().value_or(0));
}

int RunCommand(const char* commandLine, bool wait)
{
    _guardchar<char> copy;
    _typebuf<const char*> words;
    SplitCommandLine(commandLine, copy, words, false);
    return RunProgram(words.Span(), wait);
}

bool RunCommandLine(const char* commandLine)
{
    return RunCommandLineFlag(commandLine, true);
}

bool RunCommandLineFlag(const char* commandLine, bool wait)
{
    return RunCommand(commandLine, wait) == 0;
}

bool StartExecutable(const char* path)
{
    return RunProgram({path}, false) == 0;
}

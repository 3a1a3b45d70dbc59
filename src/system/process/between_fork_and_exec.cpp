#include "system/process/between_fork_and_exec.h"

#include "system/io/safe_fd.h"
#include "system/process/child_process.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr int kFirstOwnDescriptor = STDERR_FILENO + 1;

// Kernels before 5.9 have no close_range, and those before 5.11 not its flag. The limit can be in the billions, but
// descriptors are handed out from below.
unsigned HighestDescriptorTried()
{
    constexpr rlim_t kHighestTried = 65535;
    rlimit limit = {kHighestTried, kHighestTried};
    getrlimit(RLIMIT_NOFILE, &limit);
    return unsigned(std::min(limit.rlim_cur, kHighestTried + 1) - 1);
}

void CloseRange(unsigned first, unsigned last)
{
    if (first > last || syscall(SYS_close_range, first, last, 0) == 0)
        return;
    for (unsigned descriptor = first; descriptor <= std::min(last, HighestDescriptorTried()); ++descriptor)
        close(int(descriptor));
}

void CloseOtherDescriptorsOnExec()
{
    if (syscall(SYS_close_range, kFirstOwnDescriptor, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
    for (unsigned descriptor = kFirstOwnDescriptor; descriptor <= HighestDescriptorTried(); ++descriptor)
        fcntl(int(descriptor), F_SETFD, FD_CLOEXEC);
}

} // namespace

void RestoreDefaultSignals()
{
    for (int number = 1; number < NSIG; ++number)
        signal(number, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

void CloseDescriptorsBut(std::span<const int> kept)
{
    unsigned first = kFirstOwnDescriptor;
    for (const int descriptor : kept) {
        if (descriptor < kFirstOwnDescriptor)
            continue;
        CloseRange(first, unsigned(descriptor) - 1);
        first = unsigned(descriptor) + 1;
    }
    CloseRange(first, ~0U);
}

[[noreturn]] void BecomeProgram(const char* const* arguments, int input, int output, int errors, int failureReport)
{
    RestoreDefaultSignals();
    CloseOtherDescriptorsOnExec();
    const auto redirect = [](int from, int to) { return from < 0 || dup2(from, to) == to; };
    if (redirect(input, STDIN_FILENO) && redirect(output, STDOUT_FILENO) && redirect(errors, STDERR_FILENO))
        execvp(arguments[0], const_cast<char* const*>(arguments));
    WriteFully(failureReport, "!", 1);
    _exit(cChildProcess::kNotExecutableCode);
}

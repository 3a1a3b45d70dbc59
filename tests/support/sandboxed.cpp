// Linked into each test program that changes the machine's folders, /etc, /usr, /opt, /var, /root and /home, which it
// may do only in the sandbox that `./dev test` starts it in (tests/support/sandbox). Started otherwise, as by hand, it
// refuses before it touches anything, and says how it is meant to run.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The sandbox's scratch folder is the last mount at /dev/shm: only root can have mounted it there, whatever the
// environment says. A line of /proc/self/mountinfo has the mount point fifth, and the type and source after " - ".
bool InTheSandbox()
{
    FILE* const mounts = std::fopen("/proc/self/mountinfo", "re");
    if (!mounts)
        return false;
    bool sandbox = false;
    char* line = nullptr;
    size_t size = 0;
    while (getline(&line, &size, mounts) > 0) {
        char point[4096], type[256], source[256];
        const char* const rest = std::strstr(line, " - ");
        if (std::sscanf(line, "%*s %*s %*s %*s %4095s", point) != 1 || std::strcmp(point, "/dev/shm") != 0 || !rest)
            continue;
        sandbox = std::sscanf(rest, " - %255s %255s", type, source) == 2 && std::strcmp(type, "tmpfs") == 0 &&
                  std::strcmp(source, "sandbox") == 0;
    }
    std::free(line);
    std::fclose(mounts);
    return sandbox;
}

// Before the tests are even registered, and before any other initialiser of the program.
[[gnu::constructor(101)]] void RefuseOutsideTheSandbox()
{
    if (InTheSandbox())
        return;
    std::fprintf(stderr,
                 "%s changes the machine's folders, and so runs only in the sandbox, which keeps them as they are: "
                 "./dev test %s\n",
                 program_invocation_short_name, PKGDECK_SANDBOXED_TEST);
    std::_Exit(2);
}

} // namespace

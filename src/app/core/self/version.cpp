#include "app/core/self/version.h"

#include "base/text/numbers.h"
#include "system/files/file_system.h"
#include "system/io/safe_fd.h"
#include "system/process/child_process.h"

#include <array>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

uint64_t ReadVersionLine(int descriptor)
{
    std::array<char, 2 * sizeof(uint64_t)> digits;
    for (char& digit : digits)
        if (TEMP_FAILURE_RETRY(read(descriptor, &digit, 1)) != 1 || digit == '\n')
            return kUnknownVersion;

    uint64_t version = 0;
    for (size_t pair = 0; pair < digits.size(); pair += 2) {
        const int byte = ParseHexByte(&digits[pair]);
        if (byte < 0)
            return kUnknownVersion;
        version = version << 8 | byte;
    }
    return version;
}

} // namespace

_guardchar<char> FormatVersion(uint64_t version)
{
    std::string text = std::to_string(MajorVersionOf(version));
    do {
        version <<= 16;
        text += '.' + std::to_string(MajorVersionOf(version));
    } while (version << 16 != 0);
    return text.c_str();
}

int PrintVersion()
{
    return std::printf("%016" PRIX64 "\n", GetOwnVersion()) > 0 && std::fflush(stdout) == 0 ? 0 : 1;
}

uint64_t QueryManagerVersion(const char* path)
{
    cSafeFD readEnd, writeEnd;
    if (GetPathType(path) != ePathType::File || !MakePipe(readEnd, writeEnd))
        return kUnknownVersion;

    cChildProcess manager;
    manager.Start(std::array{path, "version"}, -1, writeEnd.Get(), cChildProcess::eErrors::Ours);
    writeEnd.Reset();
    const uint64_t version = ReadVersionLine(readEnd.Get());
    readEnd.Reset();
    manager.Wait();
    return version;
}

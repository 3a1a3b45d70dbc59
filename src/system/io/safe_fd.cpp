#include "system/io/safe_fd.h"

#include "system/threads/cancellation.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

void cSafeFD::Attach(int descriptor)
{
    if (IsValid() && descriptor != m_descriptor) {
        const cNoCancellation noCancellation;
        const int error = errno;
        close(m_descriptor);
        errno = error;
    }
    m_descriptor = descriptor;
}

int AboveStandardStreams(int descriptor)
{
    if (descriptor < 0 || descriptor > STDERR_FILENO)
        return descriptor;
    const cNoCancellation noCancellation;
    const int moved = fcntl(descriptor, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    close(descriptor);
    return moved;
}

size_t WriteFully(int descriptor, const void* bytes, size_t count)
{
    size_t done = 0;
    while (done < count) {
        const size_t piece = std::min<size_t>(count - done, SSIZE_MAX);
        const ssize_t written = TEMP_FAILURE_RETRY(write(descriptor, static_cast<const char*>(bytes) + done, piece));
        if (written <= 0)
            break;
        done += written;
    }
    return done;
}

bool MakePipe(cSafeFD& readEnd, cSafeFD& writeEnd)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return false;
    readEnd.Attach(AboveStandardStreams(ends[0]));
    writeEnd.Attach(AboveStandardStreams(ends[1]));
    return readEnd.IsValid() && writeEnd.IsValid();
}

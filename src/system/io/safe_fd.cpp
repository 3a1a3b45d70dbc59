#include "system/io/safe_fd.h"

#include "system/threads/cancellation.h"

#include <fcntl.h>
#include <unistd.h>

void cSafeFD::Attach(int descriptor)
{
    if (IsValid() && descriptor != m_descriptor) {
        const cNoCancellation noCancellation;
        close(m_descriptor);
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

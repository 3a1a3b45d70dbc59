#include "system/process/con_process.h"

#include "system/process/command_line.h"
#include "system/threads/cancellation.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr size_t kPieceSize = 4096;
constexpr size_t kMostUnread = 1 << 20;

} // namespace

bool cConProcess::Start(const char* commandLine)
{
    _guardchar<char> copy;
    _typebuf<const char*> words;
    SplitCommandLine(commandLine, copy, words, false);
    return Start(words.Span());
}

bool cConProcess::Start(std::span<const char* const> arguments)
{
    Close();
    m_status = 0;
    cSafeFD childInput, childOutput;
    const bool started =
        MakePipe(childInput, m_input) && MakePipe(m_output, childOutput) &&
        fcntl(m_output.Get(), F_SETFL, O_NONBLOCK) == 0 &&
        m_child.Start(arguments, childInput.Get(), childOutput.Get()) != cChildProcess::eStart::NoProcess;
    if (!started)
        Close();
    return started;
}

int cConProcess::Poll()
{
    if (m_child.Exists())
        m_status = m_child.Poll().value_or(0);
    DrainOutput();
    return m_child.Exists() ? 1 : 0;
}

void cConProcess::DrainOutput()
{
    // Never blocks, and is reached from the destructor.
    const cNoCancellation noCancellation;
    // Bounded, so that a child that writes without pause can't hold the caller.
    for (size_t taken = 0; taken < kMostUnread;) {
        unsigned char piece[kPieceSize];
        const ssize_t count = read(m_output.Get(), piece, sizeof piece);
        if (count <= 0)
            break;
        m_unread.insert(m_unread.end(), piece, piece + count);
        taken += count;
    }
    if (m_unread.size() > kMostUnread)
        m_unread.erase(m_unread.begin(), m_unread.end() - kMostUnread);
}

bool cConProcess::ReadOutput(_typebuf<unsigned char>& bytes)
{
    if (m_unread.empty())
        DrainOutput();
    if (m_unread.empty())
        return false;
    bytes.Resize(std::min(m_unread.size(), kPieceSize));
    const auto end = m_unread.begin() + bytes.Size();
    std::copy(m_unread.begin(), end, bytes.data);
    m_unread.erase(m_unread.begin(), end);
    return true;
}

bool cConProcess::WriteInput(const void* bytes, size_t length)
{
    return m_input.IsValid() && WriteFully(m_input.Get(), bytes, length) == length;
}

bool cConProcess::Terminate()
{
    if (!Poll())
        return true;
    const bool sent = m_child.Signal(SIGTERM);
    m_child.Forget();
    m_status = cChildProcess::kUnknownStatus;
    return sent;
}

bool cConProcess::Interrupt()
{
    return Poll() && m_child.Signal(SIGINT);
}

void cConProcess::Close()
{
    Terminate();
    m_input.Reset();
    m_output.Reset();
    m_unread.clear();
}

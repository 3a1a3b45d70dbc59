/*
 * Moves bytes over a connected descriptor with every wait bounded by a time-out and an optional
 * deadline. Send and Receive first go through Prepare, which checks the connection and sets the
 * time-out on the socket, then make one transfer and record its outcome with Report. The looping
 * calls are built on these two: the raw ones name the base class's versions, the others call the
 * virtual ones.
 */
#include "net/tcp_socket.h"

#include <cerrno>
#include <netinet/in.h>
#include <unistd.h>

namespace {

// Repeats move(bytes done so far) until the length is reached or it gives 0.
template <typename Move>
uint32_t Repeat(uint32_t length, Move&& move)
{
    uint32_t done = 0;
    // The length is tested before the move, as a receive of 0 bytes would give 0 and be taken for
    // the peer's close.
    for (uint32_t count; done < length && (count = move(done)) > 0;)
        done += count;
    return done;
}

} // namespace

// Drops any connection held before. The result is what tells a caller such as cTCPClient::Attempt
// that its descriptor was no good.
bool cTCPSocket::SetSocket(int descriptor)
{
    Close();
    m_socket.Attach(AboveStandardStreams(descriptor));
    return IsConnected();
}

void cTCPSocket::Close()
{
    if (IsConnected())
        shutdown(Descriptor(), SHUT_RDWR);
    m_socket.Reset();
    // A new socket starts with the system's own time-outs. If the old values were kept here,
    // Prepare would think them set already and skip setsockopt.
    m_receiveTimeout.appliedMs = m_sendTimeout.appliedMs = std::nullopt;
}

bool cTCPSocket::GetPeerAddress(Ipv4Address& address)
{
    if (!IsConnected())
        return Report(kSocketNotConnected);
    sockaddr_in peer{};
    socklen_t size = sizeof peer;
    if (getpeername(Descriptor(), reinterpret_cast<sockaddr*>(&peer), &size) != 0)
        return Report(kSocketCallFailed);
    std::memcpy(address.data(), &peer.sin_addr, address.size());
    return Report(kSocketOk);
}

void cTCPSocket::SetDeadline(uint32_t fromNowMs)
{
    m_deadline = std::nullopt;
    if (fromNowMs > 0)
        m_deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(fromNowMs);
}

uint32_t cTCPSocket::WithinDeadline(uint32_t milliseconds) const
{
    if (!m_deadline)
        return milliseconds;
    // Rounded up, so that 0.3 ms left gives 1 and 0 means that the deadline has truly passed. With
    // 1500.2 ms left, a wait of 20000 becomes 1501.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*m_deadline - std::chrono::steady_clock::now());
    return left.count() <= 0 ? 0 : static_cast<uint32_t>(std::min<int64_t>(left.count(), milliseconds));
}

bool cTCPSocket::Prepare(sTimeout& timeout, uint32_t wantedMs)
{
    if (!IsConnected())
        return Report(kSocketNotConnected);
    // A time-out of 0 would wait for ever.
    const uint32_t milliseconds = WithinDeadline(wantedMs);
    if (milliseconds == 0)
        return Report(kSocketCallFailed);
    // Saves a system call while the time-out stays the same. Near a deadline it shrinks from call
    // to call and is set again.
    if (timeout.appliedMs != milliseconds) {
        timeval value{};
        // 1500 ms becomes 1 s and 500000 µs.
        value.tv_sec = milliseconds / 1000;
        value.tv_usec = milliseconds % 1000 * 1000;
        if (setsockopt(Descriptor(), SOL_SOCKET, timeout.option, &value, sizeof value) != 0)
            return Report(kSocketCallFailed);
        timeout.appliedMs = milliseconds;
    }
    return true;
}

uint32_t cTCPSocket::Send(const void* buffer, uint32_t length)
{
    if (!Prepare(m_sendTimeout, m_sendTimeout.wantedMs))
        return 0;
    // MSG_NOSIGNAL turns a send to a closed connection into an error; otherwise SIGPIPE would end
    // the process by default.
    const ssize_t count = TEMP_FAILURE_RETRY(send(Descriptor(), buffer, length, MSG_NOSIGNAL));
    return Report(count < 0 ? kSocketCallFailed : kSocketOk) ? count : 0;
}

uint32_t cTCPSocket::Receive(void* buffer, uint32_t length, std::optional<uint32_t> timeoutMs)
{
    if (!Prepare(m_receiveTimeout, timeoutMs.value_or(m_receiveTimeout.wantedMs)))
        return 0;
    const ssize_t count = TEMP_FAILURE_RETRY(recv(Descriptor(), buffer, length, 0));
    if (count < 0) {
        // ETIMEDOUT means that the system gave the connection up. Our own receive time-out shows
        // as EAGAIN and counts as a failed call.
        Report(errno == ETIMEDOUT ? kSocketUnreachable : kSocketCallFailed);
        return 0;
    }
    Report(count == 0 ? kSocketNotConnected : kSocketOk);
    return count;
}

uint32_t cTCPSocket::ReceiveRaw(void* buffer, uint32_t length)
{
    return Repeat(length,
                  [&](uint32_t done) { return cTCPSocket::Receive(static_cast<char*>(buffer) + done, length - done); });
}

uint32_t cTCPSocket::ReceiveCount(void* buffer, uint32_t length)
{
    return Repeat(length, [&](uint32_t done) { return Receive(static_cast<char*>(buffer) + done, length - done); });
}

bool cTCPSocket::SendRaw(ByteSpan bytes)
{
    const auto sendRest = [&](uint32_t done) { return cTCPSocket::Send(&bytes[done], bytes.size() - done); };
    // An empty span succeeds without a call, so `bytes[done]` is never asked for past the end.
    return Repeat(bytes.size(), sendRest) == bytes.size();
}

uint64_t cTCPSocket::SendFrom(cChunkSource& source, uint32_t limit)
{
    uint64_t total = 0;
    for (ByteSpan chunk; !(chunk = source.NextChunk(limit)).empty(); limit = chunk.size()) {
        const uint32_t sent = Send(chunk.data(), chunk.size());
        total += sent;
        if (sent < chunk.size())
            break;
    }
    return total;
}

// True for a source that is empty from the start. On false, earlier chunks and part of the current
// one may have gone out.
bool cTCPSocket::SendAllFrom(cChunkSource& source)
{
    for (ByteSpan chunk; !(chunk = source.NextChunk(UINT32_MAX)).empty();)
        if (!SendExact(chunk.data(), chunk.size()))
            return false;
    return true;
}

/*
 * Opens IPv4 connections to an address or a host name within a time limit. ConnectHost turns the
 * name into an address and passes it to Connect, which shortens the wait to the socket's deadline
 * and has Attempt start the connection without blocking. AwaitConnection then polls for the
 * outcome, and Attempt puts the descriptor back into blocking mode for the transfers that follow.
 */
#include "net/tcp_client.h"

#include "base/text/date_time.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <memory>
#include <netdb.h>
#include <netinet/tcp.h>
#include <poll.h>

std::optional<Ipv4Address> ParseIpv4Address(std::string_view text)
{
    Ipv4Address address;
    for (unsigned char& part : address) {
        // The last number takes all the remaining text, so the "4.5" left of "1.2.3.4.5" stops at
        // its dot and fails. With too few numbers, as in "1.2.3", no dot is found and `end` is
        // npos. 256 is out of range for the byte.
        const size_t end = &part == &address.back() ? text.size() : text.find('.');
        const std::string_view digits = text.substr(0, end);
        const auto [stop, error] = std::from_chars(digits.begin(), digits.end(), part);
        if (end == text.npos || error != std::errc() || stop != digits.end())
            return std::nullopt;
        // After the last number `end + 1` lies past the text, and remove_prefix may not go beyond
        // its size.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return address;
}

bool ResolveHostAddress(const char* name, Ipv4Address& address)
{
    if (!name)
        return false;
    if (const auto spelt = ParseIpv4Address(name)) {
        address = *spelt;
        return true;
    }
    addrinfo wanted{};
    wanted.ai_family = AF_INET;
    wanted.ai_socktype = SOCK_STREAM;
    addrinfo* first = nullptr;
    if (getaddrinfo(name, nullptr, &wanted, &first) != 0)
        return false;
    // Frees the whole answer list on return; just the first address is used.
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> answers(first, freeaddrinfo);
    std::memcpy(address.data(), &reinterpret_cast<const sockaddr_in*>(first->ai_addr)->sin_addr, address.size());
    return true;
}

bool cTCPClient::ConnectHost(const char* name, uint16_t port, uint32_t timeoutMs)
{
    Close();
    Ipv4Address address;
    return ResolveHostAddress(name, address) ? Connect(address, port, timeoutMs) : Report(kSocketNotConnected);
}

bool cTCPClient::Connect(const Ipv4Address& address, uint16_t port, uint32_t timeoutMs)
{
    timeoutMs = WithinDeadline(timeoutMs);
    if (timeoutMs == 0)
        return Report(kSocketConnectTimedOut);
    // Close leaves the recorded error alone, so GetLastError still tells why the attempt failed.
    if (!Report(Attempt(address, port, timeoutMs)))
        Close();
    return IsConnected();
}

eSocketError cTCPClient::Attempt(const Ipv4Address& address, uint16_t port, uint32_t timeoutMs)
{
    if (!SetSocket(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)))
        return kSocketCallFailed;
    const int on = 1;
    setsockopt(Descriptor(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);

    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    std::memcpy(&peer.sin_addr, address.data(), address.size());
    // An interrupted connect goes on in the background like one in progress, so it is awaited, not
    // called again.
    if (connect(Descriptor(), reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0) {
        const eSocketError outcome =
            errno == EINPROGRESS || errno == EINTR ? AwaitConnection(timeoutMs) : kSocketUnreachable;
        if (outcome != kSocketOk)
            return outcome;
    }
    // Clears O_NONBLOCK, as the send and receive time-outs work on blocking calls.
    return fcntl(Descriptor(), F_SETFL, 0) == 0 ? kSocketOk : kSocketCallFailed;
}

eSocketError cTCPClient::AwaitConnection(uint32_t timeoutMs)
{
    const uint32_t start = ElapsedMs();
    pollfd waited{Descriptor(), POLLOUT, 0};
    int ready;
    do {
        // The rest is worked out anew after each signal: of 5000 ms, 3800 are left after 1200. A
        // negative value would make poll wait for ever, hence the clamp.
        const int64_t left = int64_t(timeoutMs) - (ElapsedMs() - start);
        ready = poll(&waited, 1, std::clamp<int64_t>(left, 0, INT32_MAX));
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0)
        return ready == 0 ? kSocketConnectTimedOut : kSocketCallFailed;

    // A refused connection is writable too.
    int error = 0;
    socklen_t size = sizeof error;
    const bool connected = getsockopt(Descriptor(), SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    return connected ? kSocketOk : kSocketConnectFailed;
}

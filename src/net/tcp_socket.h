#pragma once

#include "net/crypto/secrets.h"
#include "system/io/safe_fd.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <sys/socket.h>

using Ipv4Address = std::array<unsigned char, 4>;

enum eSocketError {
    kSocketOk = 0,
    kSocketCallFailed = 1,
    kSocketConnectTimedOut = 2,
    kSocketConnectFailed = 3,
    kSocketNotConnected = 4, // also the peer's orderly close, and a name that can't be resolved
    kSocketUnreachable = 5,
};

// Yields data to send, piece by piece.
class cChunkSource
{
public:
    virtual ~cChunkSource() = default;
    // Empty at the end.
    virtual ByteSpan NextChunk(uint32_t limit) = 0;
};

// A blocking TCP socket whose calls are bounded by time-outs. One thread uses it at a time.
class cTCPSocket
{
public:
    static constexpr uint32_t kDefaultTimeoutMs = 20000;

    virtual ~cTCPSocket() { Close(); }

    // Both give the count of bytes moved, which may be short, or 0 with the cause in GetLastError.
    virtual uint32_t Send(const void* buffer, uint32_t length);
    virtual uint32_t Receive(void* buffer, uint32_t length, std::optional<uint32_t> timeoutMs = std::nullopt);

    // Takes a descriptor over.
    bool SetSocket(int descriptor);
    void Close();
    // A connection that the peer has closed counts until it is closed here.
    bool IsConnected() const { return m_socket.IsValid(); }
    eSocketError GetLastError() const { return m_lastError; }
    bool GetPeerAddress(Ipv4Address& address);
    void SetReceiveTimeout(uint32_t milliseconds) { m_receiveTimeout.wantedMs = milliseconds; }
    void SetSendTimeout(uint32_t milliseconds) { m_sendTimeout.wantedMs = milliseconds; }
    // No call waits beyond that many milliseconds from now, and once they have passed every call fails, so that a peer
    // that sends a byte now and then can't hold the caller for ever. It holds across connections; 0 removes it.
    void SetDeadline(uint32_t fromNowMs);

    // These go on until the length is reached or nothing more comes. The raw ones bypass any override.
    uint32_t ReceiveRaw(void* buffer, uint32_t length);
    bool SendRaw(ByteSpan bytes);
    uint32_t ReceiveCount(void* buffer, uint32_t length);
    bool ReceiveExact(void* buffer, uint32_t length) { return ReceiveCount(buffer, length) == length; }

    // One send.
    uint32_t Write(const void* buffer, uint32_t length) { return Send(buffer, length); }
    bool SendExact(const void* buffer, uint32_t length) { return Send(buffer, length) == length; }
    // Both stop at a short send. After the first chunk, the limit asked for is the length of the one before.
    uint64_t SendFrom(cChunkSource& source, uint32_t limit);
    bool SendAllFrom(cChunkSource& source);

protected:
    int Descriptor() const { return m_socket.Get(); }
    // A wait of that long, shortened to end at the deadline; 0 once that has passed.
    uint32_t WithinDeadline(uint32_t milliseconds) const;
    // Records the outcome of an operation; true for success.
    bool Report(eSocketError outcome) { return (m_lastError = outcome) == kSocketOk; }

private:
    struct sTimeout {
        int option;
        uint32_t wantedMs = kDefaultTimeoutMs;
        std::optional<uint32_t> appliedMs = std::nullopt;
    };

    bool Prepare(sTimeout& timeout, uint32_t milliseconds);

    cSafeFD m_socket;
    eSocketError m_lastError = kSocketOk;
    std::optional<std::chrono::steady_clock::time_point> m_deadline;
    sTimeout m_receiveTimeout{SO_RCVTIMEO};
    sTimeout m_sendTimeout{SO_SNDTIMEO};
};

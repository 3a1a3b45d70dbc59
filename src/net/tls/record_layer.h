#pragma once

#include "net/tcp_socket.h"
#include "net/tls/record_protection.h"

#include <memory>
#include <vector>

// The TLS records of one connection, each direction in the clear until it is given a protection. It sends no alerts: a
// failure just ends the exchange. The thread that owns the socket uses it.
class cTlsRecordLayer
{
public:
    explicit cTlsRecordLayer(cTCPSocket& socket) : m_socket(socket) {}

    void ProtectReading(std::unique_ptr<cRecordProtection> protection) { m_reading = std::move(protection); }
    void ProtectWriting(std::unique_ptr<cRecordProtection> protection) { m_writing = std::move(protection); }
    void SetVersion(eTlsVersion version) { m_version = version; }

    // The content is valid until the next read. Nothing after a failure, or when the peer closed between two records.
    std::optional<sTlsRecord> ReadRecord();
    // `plainVersion` is what the header of an unprotected record says.
    bool WriteRecord(const sTlsRecord& record, eTlsVersion plainVersion = kTls12);
    // Tickets are kept, and never sent back.
    void KeepSessionTicket(ByteSpan message) { m_sessionTicket.assign(message.begin(), message.end()); }

    // Application data. Both give the count of bytes moved.
    uint32_t Send(ByteSpan data);
    // 0 once nothing more will come; HasFailed then tells a fault from the end of the data.
    uint32_t Receive(WritableBytes out);
    bool HasFailed() const { return m_state == eState::Failed; }

private:
    enum class eState { Open, Ended, Failed };

    std::nullopt_t Finish(eState state);
    void TakeRecordAfterHandshake(const sTlsRecord& record);

    cTCPSocket& m_socket;
    std::optional<eTlsVersion> m_version; // once the server has chosen
    std::unique_ptr<cRecordProtection> m_reading, m_writing;
    eState m_state = eState::Open;
    std::vector<unsigned char> m_body; // of the last record read
    ByteSpan m_pending;                // its undelivered application data
    std::vector<unsigned char> m_sessionTicket;
};

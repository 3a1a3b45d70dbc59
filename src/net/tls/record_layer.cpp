/*
 * Frames the bytes of a socket as TLS records and carries application data in them. ReadRecord and
 * WriteRecord go through the protection of their direction if it has one. Receive reads records
 * until one leaves data in m_pending, a view into m_body, which the next read overwrites; it
 * therefore reads only when m_pending is empty. Once m_state has left Open it never returns there,
 * and no further record is read.
 */
#include "net/tls/record_layer.h"

namespace {

constexpr size_t kLongestContent = 16384;
constexpr uint8_t kCloseNotify = 0;

} // namespace

// The result converts to an empty optional, so a reader can note the reason and return in one
// statement.
std::nullopt_t cTlsRecordLayer::Finish(eState state)
{
    m_state = state;
    return std::nullopt;
}

std::optional<sTlsRecord> cTlsRecordLayer::ReadRecord()
{
    if (m_state != eState::Open)
        return std::nullopt;
    std::array<unsigned char, sRecordHeader::kSize> bytes;
    const uint32_t count = m_socket.ReceiveRaw(bytes.data(), bytes.size());
    // Only a close before the first header byte is an end; a header cut short, say after 3 of its
    // 5 bytes, is a failure.
    if (count < bytes.size())
        return Finish(count == 0 && m_socket.GetLastError() == kSocketNotConnected ? eState::Ended : eState::Failed);

    cByteReader in = TlsReader(bytes);
    // Braces evaluate their members from left to right, which reads the fields in wire order.
    const sRecordHeader header{in.U8(), in.U16(), in.U16()};
    const bool versionFits = m_version == kTls12 && !m_reading ? header.version == kTls12
                                                               : header.version >= kTls10 && header.version <= kTls13;
    m_body.resize(header.length);
    if (!versionFits || m_socket.ReceiveRaw(m_body.data(), m_body.size()) < m_body.size())
        return Finish(eState::Failed);
    const auto record = m_reading ? m_reading->Open(header, m_body) : sTlsRecord{header.type, m_body};
    return record ? record : Finish(eState::Failed);
}

bool cTlsRecordLayer::WriteRecord(const sTlsRecord& record, eTlsVersion plainVersion)
{
    cTlsWriter out;
    if (m_writing)
        return m_writing->Seal(record, out) && m_socket.SendRaw(out.Span());
    out.U8(record.type);
    out.U16(plainVersion);
    out.Field(2, record.content);
    // Field keeps just the low 16 bits of the count, so longer content is stopped here, before
    // anything is sent.
    return record.content.size() <= UINT16_MAX && m_socket.SendRaw(out.Span());
}

uint32_t cTlsRecordLayer::Send(ByteSpan data)
{
    size_t sent = 0;
    while (sent < data.size()) {
        // 40000 bytes go out as 16384, 16384 and 7232.
        const ByteSpan piece = data.subspan(sent, std::min(data.size() - sent, kLongestContent));
        if (!WriteRecord({kApplicationDataRecord, piece}))
            break;
        sent += piece.size();
    }
    return sent;
}

uint32_t cTlsRecordLayer::Receive(WritableBytes out)
{
    // A record of empty application data leaves m_pending empty, so the loop simply reads on.
    while (m_pending.empty()) {
        const auto record = ReadRecord();
        if (!record)
            return 0;
        TakeRecordAfterHandshake(*record);
    }
    const size_t count = std::min(out.size(), m_pending.size());
    std::ranges::copy(m_pending.first(count), out.begin());
    m_pending = m_pending.subspan(count);
    return count;
}

// Whatever is not expected at this point, such as another alert or handshake message, ends the
// exchange as failed.
void cTlsRecordLayer::TakeRecordAfterHandshake(const sTlsRecord& record)
{
    const ByteSpan content = record.content;
    if (record.type == kApplicationDataRecord)
        m_pending = content;
    else if (record.type == kHandshakeRecord && m_version == kTls13 && TlsReader(content).Peek() == kNewSessionTicket)
        KeepSessionTicket(content);
    else if (record.type == kAlertRecord && content.size() == 2 && content[1] == kCloseNotify)
        Finish(eState::Ended);
    else
        Finish(eState::Failed);
}

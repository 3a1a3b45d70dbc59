#pragma once

#include "net/tcp_socket.h"
#include "system/io/file_io_target.h"

// A connection as a stream, without size or position.
class cSocketIO : public cFileIOTarget
{
public:
    // Both give IsOpen.
    bool Attach(cTCPSocket* socket)
    {
        m_socket = socket;
        return IsOpen();
    }
    bool Attach(std::unique_ptr<cTCPSocket> socket)
    {
        m_owned = std::move(socket);
        return Attach(m_owned.get());
    }

    int64_t GetSize() override { return -1; }
    uint32_t Read(void* buffer, uint32_t count) override { return m_socket ? m_socket->Receive(buffer, count) : 0; }
    uint32_t Write(const void* buffer, uint32_t count) override { return m_socket ? m_socket->Send(buffer, count) : 0; }
    // Only the peer's orderly close is an end of the data; a time-out or a reset is not.
    bool HasReadError() override
    {
        return m_socket && m_socket->GetLastError() != kSocketOk && m_socket->GetLastError() != kSocketNotConnected;
    }
    bool Seek(uint64_t) override { return false; }
    bool SeekFromEnd(uint64_t) override { return false; }
    bool SetSize(uint64_t) override { return false; }
    void Close() override
    {
        if (m_socket)
            m_socket->Close();
        Attach(std::unique_ptr<cTCPSocket>());
    }
    bool IsOpen() override { return m_socket && m_socket->IsConnected(); }
    std::unique_ptr<cFileIOTarget> Clone(bool) override { return nullptr; }

private:
    cTCPSocket* m_socket = nullptr;
    std::unique_ptr<cTCPSocket> m_owned;
};

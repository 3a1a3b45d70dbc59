#pragma once

#include "net/tcp_socket.h"

#include <string_view>

// The start-up hook that users of the network call first. Linux needs none.
inline bool InitSockets()
{
    return true;
}

// The address that a whole text of four numbers from 0 to 255 spells.
std::optional<Ipv4Address> ParseIpv4Address(std::string_view text);
// Such a text is taken as it stands; any other name is looked up. Any thread may call it.
bool ResolveHostAddress(const char* name, Ipv4Address& address);

// A socket that makes its own connection. One thread uses it at a time.
class cTCPClient : public cTCPSocket
{
public:
    virtual bool Connect(const Ipv4Address& address, uint16_t port, uint32_t timeoutMs);
    bool ConnectHost(const char* name, uint16_t port, uint32_t timeoutMs);

private:
    eSocketError Attempt(const Ipv4Address& address, uint16_t port, uint32_t timeoutMs);
    eSocketError AwaitConnection(uint32_t timeoutMs);
};

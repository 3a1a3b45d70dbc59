#pragma once

#include "net/http/http_transport.h"
#include "support/tools.h"

#include <optional>
#include <string>

// A server process on loopback, for as long as this lives, and not after the test, however the test ends. The shell
// command must listen on any free port.
class cTestServer
{
public:
    explicit cTestServer(const std::string& command);

    uint16_t Port() const { return m_port; }
    std::string Url(const std::string& scheme, const std::string& path, const std::string& host = "localhost") const;

private:
    cBackgroundTool m_process;
    uint16_t m_port = 0;
};

// The body of a successful exchange with status 200.
std::optional<std::string> Fetch(cHttpTransport& transport, const std::string& url, bool closeAfter = true);

/*
 * Starts a server for a test, finds the port that it listens on and fetches bodies from it over
 * HTTP or HTTPS.
 */
#include "net/test_server.h"

#include "net/http/memory_responses.h"
#include "support/files.h"
#include "support/tools.h"

#include <stdexcept>

cTestServer::cTestServer(const std::string& command) : m_process(command)
{
    // Not every server says which port it got, so the kernel is asked.
    const std::string askForPort = "ss -4Hltnp | awk '/pid=" + std::to_string(m_process.Pid()) +
                                   ",/ { sub(/.*:/, \"\", $4); print $4 }'; sleep 0.01";
    // No output yet makes atoi return 0, so the question is repeated, with the command's own sleep
    // as the pause. A server that ends first would never get a port, hence the exception.
    while ((m_port = std::atoi(RunTool(askForPort).c_str())) == 0)
        if (m_process.HasEnded())
            throw std::runtime_error("ended without listening: " + command);
}

std::string cTestServer::Url(const std::string& scheme, const std::string& path, const std::string& host) const
{
    return scheme + "://" + host + ":" + std::to_string(m_port) + path;
}

// A failed exchange and any status but 200 both give nothing.
std::optional<std::string> Fetch(cHttpTransport& transport, const std::string& url, bool closeAfter)
{
    cSiHttpResponse response;
    if (!transport.Perform(cHttpRequest(kHttpGet, url.c_str()), response, closeAfter) ||
        response.GetStatus() != kHttpStatusOk)
        return std::nullopt;
    _typebuf<unsigned char> body;
    response.GetBody(body);
    return StringOf(body.Span());
}

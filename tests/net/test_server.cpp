#include "net/test_server.h"

#include "net/http/memory_responses.h"
#include "support/files.h"
#include "support/tools.h"

#include <csignal>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

cTestServer::cTestServer(const std::string& command)
{
    const std::string line = "exec " + command + " </dev/null >/dev/null";
    const char* arguments[] = {"sh", "-c", line.c_str(), nullptr};
    if (posix_spawn(&m_process, "/bin/sh", nullptr, nullptr, const_cast<char**>(arguments), environ) != 0)
        throw std::runtime_error("can't start " + command);
    // Not every server says which port it got, so the kernel is asked.
    const std::string askForPort =
        "ss -4Hltnp | awk '/pid=" + std::to_string(m_process) + ",/ { sub(/.*:/, \"\", $4); print $4 }'; sleep 0.01";
    while ((m_port = std::atoi(RunTool(askForPort).c_str())) == 0)
        if (waitpid(m_process, nullptr, WNOHANG) != 0)
            throw std::runtime_error("ended without listening: " + command);
}

cTestServer::~cTestServer()
{
    kill(m_process, SIGKILL);
    waitpid(m_process, nullptr, 0);
}

std::string cTestServer::Url(const std::string& scheme, const std::string& path, const std::string& host) const
{
    return scheme + "://" + host + ":" + std::to_string(m_port) + path;
}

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

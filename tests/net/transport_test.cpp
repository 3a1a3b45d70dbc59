/*
 * Tests when the transport keeps, drops or gives up a connection, and how the TCP client under it
 * reports failure. A local Python server gives each path its own behaviour, such as a reset or a
 * slow trickle. Errors of the peer and time limits must both end in a failed fetch.
 */
#include "net/test_server.h"
#include "support/files.h"
#include "support/tools.h"

#include <gtest/gtest.h>

namespace {

const std::string kServer = "/usr/bin/python3 " + ShellQuote(ProjectPath("tests/net/http_server.py"));

} // namespace

TEST(HttpTransport, KeepsOnlyAConnectionThatWasReadToItsEnd)
{
    const cTestServer server(kServer), otherServer(kServer);
    cHttpTransport transport;
    // The body tells connections apart: equal bodies mean that the same one was used again. The
    // false asks for it to stay open.
    const auto connectionOf = [&](const cTestServer& asked, const char* path) {
        return Fetch(transport, asked.Url("http", path), false).value();
    };
    const std::string first = connectionOf(server, "/length");
    EXPECT_EQ(connectionOf(server, "/length"), first);
    EXPECT_EQ(connectionOf(server, "/trailer"), first);
    EXPECT_EQ(connectionOf(server, "/length"), first);
    // A reply with doubtful framing must cost the connection, since unread bytes could pass for
    // the next reply.
    EXPECT_FALSE(Fetch(transport, server.Url("http", "/length-and-chunks"), false));
    EXPECT_FALSE(transport.IsConnected());
    const std::string second = connectionOf(server, "/length");
    EXPECT_NE(connectionOf(otherServer, "/length"), second);
}

TEST(HttpTransport, OnlyAnOrderlyCloseEndsABodyWithoutLength)
{
    const cTestServer server(kServer);
    cHttpTransport transport;
    EXPECT_TRUE(Fetch(transport, server.Url("http", "/close")));
    EXPECT_FALSE(Fetch(transport, server.Url("http", "/reset")));
}

// A byte now and then keeps every receive within its time-out; only the deadline ends such an exchange.
TEST(HttpTransport, EndsAnExchangeAtItsDeadline)
{
    const cTestServer server(kServer);
    cHttpTransport transport;
    // The deadline covers all later exchanges together and not each one anew, so the next fetch
    // fails as well; 0 lifts it.
    transport.SetDeadline(1500);
    EXPECT_FALSE(Fetch(transport, server.Url("http", "/trickle")));
    EXPECT_FALSE(Fetch(transport, server.Url("http", "/length"))) << "the deadline has passed";
    transport.SetDeadline(0);
    EXPECT_TRUE(Fetch(transport, server.Url("http", "/length")));
}

TEST(TcpClient, ReportsTimeOutsAndRefusals)
{
    cTCPClient client;
    uint16_t port;
    {
        // The block ends the server, so that its port refuses the second connection.
        const cTestServer server(kServer);
        port = server.Port();
        ASSERT_TRUE(client.ConnectHost("127.0.0.1", port, 20000));
        char byte;
        // Nothing was requested, so the server stays silent and the short wait runs out.
        EXPECT_EQ(client.Receive(&byte, 1, 20), 0u);
        EXPECT_EQ(client.GetLastError(), kSocketCallFailed);
    }
    EXPECT_FALSE(client.ConnectHost("127.0.0.1", port, 20000));
    EXPECT_EQ(client.GetLastError(), kSocketConnectFailed);
    EXPECT_FALSE(client.IsConnected());
}

TEST(TcpClient, TakesOnlyFourWholeNumbersAsAnAddress)
{
    EXPECT_EQ(ParseIpv4Address("10.0.0.255"), (Ipv4Address{10, 0, 0, 255}));
    // The first name starts with a whole address, so what follows the fourth number must count.
    for (const char* name : {"10.0.0.1.example.com", "1.2.3.4x", "1.2.3.256", "1.2.-3.4", "1.2.3", "1..2.3", ""})
        EXPECT_FALSE(ParseIpv4Address(name)) << name;
}

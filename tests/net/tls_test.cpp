/*
 * Runs the HTTPS client against OpenSSL, GnuTLS and a scripted peer that misbehaves on demand. All
 * of them use certificates and a payload made once per run, and each fetch has a new transport, so
 * no connection carries over. The real servers show that the supported suites work and that bad
 * certificates are refused. The scripted peer breaks one thing at a time, and the test states
 * exactly which faults may still give a body. The ClientHello is compared byte for byte.
 */
#include "net/test_server.h"
#include "net/tls/hello.h"
#include "support/files.h"
#include "support/tools.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The certificates and a payload, made once.
struct sSite {
    cTempFolder folder;
    // 3 MiB is at least 192 records of TLS's largest size, 16384 bytes, so the record sequence
    // numbers are well used.
    std::string payload = std::string(3 << 20, 0);

    sSite()
    {
        RunTool("/usr/bin/python3 " + ShellQuote(ProjectPath("tests/support/make_certificates.py")) + " " +
                ShellQuote(folder.Path()));
        // The generator has its default seed, so the payload is the same in every run.
        std::ranges::generate(payload, std::minstd_rand());
        WriteWholeFile(folder / "payload", payload);
    }
};

const sSite& Site()
{
    // Made at the first call, so a run that needs no site does not pay for it, and the folder
    // lasts until the program ends.
    static const sSite site;
    return site;
}

// The server runs inside the folder, because -WWW serves files relative to its working directory.
// Security level 0 lets OpenSSL present even the weak certificates, so that the client has to
// refuse them. `options` comes last so that its own -cipher replaces the general one.
std::string OpenSslServer(const std::string& certificate, const std::string& options = "")
{
    const std::string file = certificate + ".pem";
    return "env -C " + Site().folder.Path() + " openssl s_server -4 -accept 127.0.0.1:0 -WWW -quiet -cert " + file +
           " -cert_chain " + file + " -cipher ALL:@SECLEVEL=0 " + options + " 2>/dev/null";
}

// All versions and ciphers are taken out before `priorities` adds its own, so nothing else can be
// negotiated. The text is not quoted, which lets a caller append an option such as --noticket
// after a space.
std::string GnuTlsServer(const std::string& priorities, const std::string& certificate = "good")
{
    const std::string file = Site().folder / (certificate + ".pem");
    return "gnutls-serv -p 0 -q --disable-client-cert --x509keyfile " + file + " --x509certfile " + file +
           " --httpdata " + Site().folder / "payload" + " --priority NORMAL:-VERS-ALL:-CIPHER-ALL:" + priorities +
           " 2>/dev/null";
}

// `host` goes into the URL and is thus the name that the certificate must prove; `store` picks the
// roots to trust.
std::optional<std::string> FetchFrom(const cTestServer& server, const std::string& host = "localhost",
                                     const std::string& store = "root.pem")
{
    const cTrustAnchors anchors((Site().folder / store).c_str());
    cHttpTransport transport(anchors);
    return Fetch(transport, server.Url("https", "/payload", host));
}

// The faults that the client accepted, each with the body that it delivered.
std::string AcceptedFaults(const std::string& version, const std::vector<std::string>& faults)
{
    std::string command = "/usr/bin/python3 " + ShellQuote(ProjectPath("tests/net/scripted_peer.py")) + " " +
                          Site().folder / "good.pem" + " " + version;
    for (const std::string& fault : faults)
        command += " " + fault;
    const cTestServer server(command + " none");
    std::string accepted;
    // Faults and fetches are matched by order alone: the client must connect exactly once for
    // each, or later results would get the wrong names.
    for (const std::string& fault : faults)
        if (const auto body = FetchFrom(server))
            accepted += fault + ": " + *body + "\n";
    // The sound exchange comes last, to show that the peer was still serving and that the refusals
    // before it were due to the faults.
    EXPECT_EQ(FetchFrom(server), "first second") << "the peer must be sound without a fault";
    return accepted;
}

} // namespace

TEST(Tls, FetchesFromOpenSslWithEverySuite)
{
    // The -sigalgs options force the signature schemes one by one, and -no_ticket leaves the
    // session ticket message out of the TLS 1.2 handshake.
    const std::pair<const char*, const char*> servers[] = {
        {"good", "-tls1_3 -ciphersuites TLS_AES_128_GCM_SHA256"},
        {"good-3072", "-tls1_3 -ciphersuites TLS_AES_256_GCM_SHA384 -sigalgs rsa_pss_rsae_sha512:RSA+SHA512"},
        {"good", "-tls1_2 -cipher ECDHE-RSA-AES128-SHA"},
        {"good", "-tls1_2 -cipher ECDHE-RSA-AES128-SHA -no_ticket -sigalgs RSA+SHA256"},
        {"good-3072", "-tls1_2 -cipher ECDHE-RSA-AES256-SHA -sigalgs RSA+SHA512"},
        {"good", "-tls1_2 -cipher ECDHE-RSA-AES256-SHA -no_ticket -sigalgs rsa_pss_rsae_sha384:RSA+SHA256"},
        {"good-reversed", "-tls1_3"},
        {"good-reversed", "-tls1_2 -cipher ECDHE-RSA-AES128-SHA"},
        {"good-odd-extension", "-tls1_3"},
    };
    // Compared inside EXPECT_TRUE so that a failure does not print megabytes. The temporary server
    // lives until the end of the statement, so through the whole fetch.
    for (const auto& [certificate, options] : servers)
        EXPECT_TRUE(FetchFrom(cTestServer(OpenSslServer(certificate, options))) == Site().payload) << options;
}

TEST(Tls, FetchesFromGnuTlsWithEverySuite)
{
    for (const char* priorities :
         {"+VERS-TLS1.3:+AES-128-GCM", "+VERS-TLS1.3:+AES-256-GCM", "+VERS-TLS1.2:+AES-128-CBC",
          "+VERS-TLS1.2:+AES-256-CBC", "+VERS-TLS1.2:+AES-128-CBC --noticket", "+VERS-TLS1.2:+AES-256-CBC --noticket"})
        EXPECT_TRUE(FetchFrom(cTestServer(GnuTlsServer(priorities)), "127.0.0.1") == Site().payload) << priorities;
    for (const char* priorities : {"+VERS-TLS1.3:+AES-128-GCM", "+VERS-TLS1.2:+AES-128-CBC"})
        EXPECT_TRUE(FetchFrom(cTestServer(GnuTlsServer(priorities, "good-reversed")), "127.0.0.1") == Site().payload)
            << "reversed " << priorities;
}

TEST(Tls, RefusesServersThatCanNotProveTheirName)
{
    for (const char* certificate : {"unknown-root", "self-signed", "expired", "wrong-name", "issuer-no-authority",
                                    "issuer-for-mail", "issuer-for-other-names", "sha1", "short-key", "client-only"}) {
        const cTestServer server(OpenSslServer(certificate));
        EXPECT_FALSE(FetchFrom(server)) << certificate;
        EXPECT_FALSE(FetchFrom(server, "127.0.0.1")) << certificate;
    }
    // The good certificate must fail as well when its root is not trusted, be it that the store is
    // missing or that the system's roots are used.
    const cTestServer server(OpenSslServer("good"));
    EXPECT_FALSE(FetchFrom(server, "localhost", "no-such-store.pem"));
    cHttpTransport withSystemAnchors;
    EXPECT_FALSE(Fetch(withSystemAnchors, server.Url("https", "/payload")));
}

TEST(Tls, FailsCleanlyBeyondItsLimits)
{
    // For example, -groups P-256 leaves no common group, since the hello offers X25519 (001D)
    // alone, and -verify 1 asks for a client certificate.
    for (const char* options : {"-no_middlebox", "-max_send_frag 512", "-groups P-256", "-verify 1"})
        EXPECT_FALSE(FetchFrom(cTestServer(OpenSslServer("good", options)))) << options;
}

TEST(Tls, NoFaultOfThePeerOrTheWireSucceeds)
{
    // Every record is flipped once and cut once, so ten records add 20 faults to the 8 named ones.
    constexpr int kRecordsSent = 10;
    std::vector<std::string> faults = {"wrong-key",      "no-signature", "sha1-signature", "empty-chain",
                                       "wrong-finished", "zero-share",   "late-handshake", "fatal-alert"};
    for (int record = 0; record < kRecordsSent; ++record)
        for (const char* damage : {"flip:", "cut:"})
            faults.push_back(damage + std::to_string(record));
    // The faults of one version go before the shared ones. The expected texts below depend on this
    // order.
    const auto with = [&](std::vector<std::string> more) {
        more.insert(more.end(), faults.begin(), faults.end());
        return more;
    };
    // What is accepted does no harm: nothing depends on the byte in change_cipher_spec.
    EXPECT_EQ(AcceptedFaults("1.3", with({"no-close-notify", "pkcs1-signature", "other-session"})),
              "no-close-notify: first second\nflip:1: first second\n");
    // TLS 1.2 allows PKCS #1 signatures in the handshake while 1.3 does not, so the same fault is
    // accepted here and refused above.
    EXPECT_EQ(AcceptedFaults("1.2", with({"pkcs1-signature", "downgrade", "bad-padding"})),
              "pkcs1-signature: first second\nflip:4: first second\n");
}

TEST(Tls, TheClientHelloHasItsFixedForm)
{
    // 32 bytes in hex, for the random, the session ID and the key share, which stay zero in a
    // hello that nobody has filled.
    const std::string zeros(64, '0');
    std::string hex;
    for (const unsigned char byte : sClientHello().Body("h"))
        hex += {"0123456789ABCDEF"[byte >> 4], "0123456789ABCDEF"[byte & 15]};
    // The lengths depend on the name: for "h" the last extension is 0006, 0004, 00, 0001, 68, and
    // all extensions together take 0067 (103) bytes. Another extension or a longer name changes
    // them.
    EXPECT_EQ(hex, "0303" + zeros + "20" + zeros +
                       "000813011302C013C01401000067000B00020100000A00040002001D00230000"
                       "000D000E000C040105010601080408050806002D00020101002B0005040304030300330026"
                       "0024001D0020" +
                       zeros + "00000006000400000168");
}

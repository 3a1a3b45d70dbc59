/*
 * Checks how a request is built from a URL, headers and form parts, and how a relative reference
 * is resolved against a base URL. The request tests compare the serialized bytes, because a bad
 * URL is not reported by the constructor but makes Serialize fail. Form data goes through Python's
 * email parser, so that the multipart syntax is judged by an independent reader. The reference
 * tests run a table against one base.
 */
#include "net/http/http_request.h"
#include "net/http/url_reference.h"
#include "support/files.h"
#include "support/tools.h"

#include <gtest/gtest.h>

namespace {

// A written request begins with its method, so "refused" can not be mistaken for one.
std::string Serialized(const cHttpRequest& request)
{
    _typebuf<unsigned char> bytes;
    return request.Serialize(bytes) ? StringOf(bytes.Span()) : "refused";
}

} // namespace

TEST(HttpRequest, ParsesUrls)
{
    // The scheme is matched in any case and gives the port when the URL has none. The host keeps
    // its spelling.
    const struct {
        const char *url, *host;
        int port;
    } cases[] = {
        {"HTTP://Example.COM", "Example.COM", 80},
        {"https://h", "h", 443},
        {"https://h:65535/a%20b#c", "h", 65535},
    };
    for (const auto& c : cases) {
        const cHttpRequest request(kHttpGet, c.url);
        EXPECT_STREQ(request.GetHost(), c.host) << c.url;
        EXPECT_EQ(request.GetPort(), c.port) << c.url;
    }
    // Ports run from 1 to 65535, so 0 and 65536 are the nearest wrong ones. A space or line break
    // has to be refused because it would end the request target early, and what follows "\r\n"
    // would become a header of its own.
    for (const char* url : {"", "http:/", "ftp://h/", "http://h:0/", "http://h:/", "http://h:65536/", "http://h:8a/",
                            "http://h:-1/", "http://h/a b", "http://h/\r\nX: y", "http://h/\xC3\xA9",
                            // RFC 9110 has an empty host refused.
                            "http://:81/x", "https://", "https://#x"})
        EXPECT_EQ(Serialized(cHttpRequest(kHttpGet, url)), "refused") << url;
    // The fragment stays with the client.
    EXPECT_TRUE(Serialized(cHttpRequest(kHttpGet, "https://h:65535/a%20b#c")).starts_with("GET /a%20b HTTP/1.1\r\n"));
}

TEST(HttpRequest, WritesHeadersInByteOrder)
{
    cHttpRequest request(kHttpGet, "https://h:8443/a?b=1", 5);
    // Names that differ in case are separate headers here: "A" (65) is written before "a" (97),
    // whatever the order of the calls.
    for (const char* name : {"b", "A", "a", "gone"})
        EXPECT_TRUE(request.SetHeader(name, "1"));
    // A null value removes the header, and a second value replaces the first instead of adding a
    // line.
    EXPECT_TRUE(request.SetHeader("gone", nullptr) && request.SetHeader("a", "2"));
    // Both calls must fail: the request writes Host itself, so no spelling of it may be set, and a
    // line break in a value would start another header.
    EXPECT_FALSE(request.SetHeader("HOST", "x") || request.SetHeader("b", "1\r\nEvil: 1"));
    EXPECT_EQ(Serialized(request), "GET /a?b=1 HTTP/1.1\r\nHost: h:8443\r\n"
                                   "User-Agent: PYXNetHTTP (compatible; cross-platform)\r\n"
                                   "A: 1\r\na: 2\r\nb: 1\r\n\r\n");
}

TEST(HttpRequest, FormPartsAreReadByPython)
{
    cHttpRequest request(kHttpPost, "http://h/");
    ASSERT_TRUE(request.AddFormPart("f", "xy", 2, nullptr, nullptr));
    // The CR LF inside the data must come back unchanged: the size says where the data ends, not
    // its content.
    ASSERT_TRUE(request.AddFormPart("g", "1\r\n2", 4, "image/png", "filename=\"a.png\""));
    // The request line is cut off first, since the email parser expects headers at once. The
    // assert holds Content-Length to the exact number of bytes after the first blank line.
    const char script[] = R"(
import email, sys
raw = sys.stdin.buffer.read()
message = email.message_from_bytes(raw.split(b"\r\n", 1)[1])
assert int(message["Content-Length"]) == len(raw.split(b"\r\n\r\n", 1)[1])
for part in message.get_payload():
    print(part.get_param("name", header="Content-Disposition"), part.get_filename(), part.get_content_type(),
          part.get_payload(decode=True))
)";
    // The part without a type or file name reads as text/plain and None.
    EXPECT_EQ(RunPython(script, Serialized(request)), "f None text/plain b'xy'\ng a.png image/png b'1\\r\\n2'\n");
}

TEST(HttpRequest, PercentEncodes)
{
    _guardchar<char> out;
    // The size counts bytes: "a b/" is four, the two of the accented letter make six and "~" is
    // the seventh, so "cut" stays out.
    UrlEncode("a b/\xC3\xA9~cut", 7, out);
    EXPECT_STREQ(out.Text(), "a%20b%2F%C3%A9~");
}

// RFC 3986 5.4: every example of normal and abnormal references, and the forms that servers send in Location.
TEST(UrlReference, ResolvesAsTheRfcsExamplesDo)
{
    // Targets have no fragment, so "g?y#s" gives "g?y". Dot segments are removed from the path but
    // not from a query. For "g;x=1/../y" the base's last segment "d;p" goes first, then ".." takes
    // away "g;x=1", which leaves /b/c/y. Surplus ".." stop at the root.
    const std::pair<const char*, const char*> cases[] = {
        {"g:h", "g:h"},
        {"g", "http://a/b/c/g"},
        {"./g", "http://a/b/c/g"},
        {"g/", "http://a/b/c/g/"},
        {"/g", "http://a/g"},
        {"//g", "http://g"},
        {"?y", "http://a/b/c/d;p?y"},
        {"g?y", "http://a/b/c/g?y"},
        {"#s", "http://a/b/c/d;p?q"},
        {"g#s", "http://a/b/c/g"},
        {"g?y#s", "http://a/b/c/g?y"},
        {";x", "http://a/b/c/;x"},
        {"g;x", "http://a/b/c/g;x"},
        {"g;x?y#s", "http://a/b/c/g;x?y"},
        {"", "http://a/b/c/d;p?q"},
        {".", "http://a/b/c/"},
        {"./", "http://a/b/c/"},
        {"..", "http://a/b/"},
        {"../", "http://a/b/"},
        {"../g", "http://a/b/g"},
        {"../..", "http://a/"},
        {"../../", "http://a/"},
        {"../../g", "http://a/g"},
        {"../../../g", "http://a/g"},
        {"../../../../g", "http://a/g"},
        {"/./g", "http://a/g"},
        {"/../g", "http://a/g"},
        {"g.", "http://a/b/c/g."},
        {".g", "http://a/b/c/.g"},
        {"g..", "http://a/b/c/g.."},
        {"..g", "http://a/b/c/..g"},
        {"./../g", "http://a/b/g"},
        {"./g/.", "http://a/b/c/g/"},
        {"g/./h", "http://a/b/c/g/h"},
        {"g/../h", "http://a/b/c/h"},
        {"g;x=1/./y", "http://a/b/c/g;x=1/y"},
        {"g;x=1/../y", "http://a/b/c/y"},
        {"g?y/./x", "http://a/b/c/g?y/./x"},
        {"g?y/../x", "http://a/b/c/g?y/../x"},
        {"g#s/./x", "http://a/b/c/g"},
        {"g#s/../x", "http://a/b/c/g"},
        {"http:g", "http:g"},
        {"HTTPS://Other:8443/x/../y", "HTTPS://Other:8443/y"},
    };
    for (const auto& [reference, target] : cases)
        EXPECT_EQ(ResolveUrlReference("http://a/b/c/d;p?q", reference), target) << reference;
    // A base without a path needs a slash put in, or the reference would run into the port.
    EXPECT_EQ(ResolveUrlReference("https://host:8443", "sound"), "https://host:8443/sound");
}

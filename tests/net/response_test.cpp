/*
 * Feeds replies held in memory to the two response readers and checks which are accepted, what
 * body they give and whether the source could serve another exchange. Replies are put together
 * from a few shared beginnings, and a helper turns each into its body or nothing. A source that
 * limits its reads imitates a network that delivers data in arbitrary pieces. The refusals matter
 * as much as the bodies: a reply whose end is in doubt must fail rather than give a wrong or
 * partial body.
 */
#include "net/http/memory_responses.h"
#include "support/files.h"
#include "system/io/buf_wrapper_io.h"

#include <gtest/gtest.h>

namespace {

// Gives `first` bytes in its first read and at most `rest` in each later one.
class cSplitSource : public cBufWrapperIO
{
public:
    cSplitSource(std::string_view bytes, uint32_t first, uint32_t rest)
        : cBufWrapperIO(BytesOf(bytes)), m_next(first), m_rest(rest)
    {}
    uint32_t Read(void* buffer, uint32_t count) override
    {
        // The exchange hands out the first limit once and leaves `rest` for all later reads. The
        // limit is used up even if the caller asked for less.
        return cBufWrapperIO::Read(buffer, std::min(count, std::exchange(m_next, m_rest)));
    }

private:
    uint32_t m_next, m_rest;
};

// Nothing means that Receive refused the reply, which differs from an accepted reply with an empty
// body. The default limits leave the reads as the caller asks for them.
std::optional<std::string> BodyOf(std::string_view reply, uint32_t first = UINT32_MAX, uint32_t rest = UINT32_MAX)
{
    cSplitSource source(reply, first, rest);
    cSiHttpResponse response;
    _typebuf<unsigned char> body;
    if (!response.Receive(&source))
        return std::nullopt;
    response.GetBody(body);
    return StringOf(body.Span());
}

// Stops after the status line, so that tests can add headers; kChunked also has the blank line and
// is followed by chunks. The later constants use the earlier ones, so their order must stay.
const std::string kOk = "HTTP/1.1 200 OK\r\n";
const std::string kChunked = kOk + "Transfer-Encoding: chunked\r\n\r\n";
// 15 bytes, to agree with the content-length below and with the chunks of 5 and A (ten) bytes.
const std::string kBody = "hello0123456789";
// Both end with the byte that makes them whole.
const std::string kDelimitedReplies[] = {
    kOk + "content-length:15\r\nX:\r\nServer: a long enough name\r\n\r\n" + kBody,
    kChunked + "5\r\nhello\r\nA\r\n0123456789\r\n0\r\nField: x\r\n\r\n",
};

} // namespace

TEST(HttpResponse, GivesTheSameBodyHoweverReadsSplitIt)
{
    // The surplus after a stated length must not reach the body. The last reply has neither length
    // nor chunks, so its body runs to the end of the source.
    for (const std::string& reply : {kDelimitedReplies[0] + "surplus", kDelimitedReplies[1], kOk + "\r\n" + kBody}) {
        EXPECT_EQ(BodyOf(reply, 1, 1), kBody) << reply;
        // Moves the first break through every position, so that it also falls between a CR and its
        // LF and inside a chunk's size.
        for (uint32_t first = 1; first <= reply.size(); ++first)
            EXPECT_EQ(BodyOf(reply, first), kBody) << first << reply;
    }
}

TEST(HttpResponse, TakesHeaderNamesAndTheChunkedCodingInAnyCase)
{
    for (const char* header : {"Transfer-Encoding: Chunked", "transfer-encoding: CHUNKED", "TRANSFER-ENCODING:cHuNkEd"})
        EXPECT_EQ(BodyOf(kOk + header + "\r\n\r\n5\r\nhello\r\n0\r\n\r\n"), "hello") << header;
}

TEST(HttpResponse, ACutReplyNeverSucceeds)
{
    // Only replies that mark their own end can be tested so: without a length or chunks, a cut
    // body looks like a whole one.
    for (const std::string& reply : kDelimitedReplies)
        for (size_t length = 1; length < reply.size(); ++length)
            EXPECT_FALSE(BodyOf(reply.substr(0, length))) << length << reply;
}

TEST(HttpResponse, RefusesMalformedReplies)
{
    // Several cases are well formed but for one thing. 0x2e is 46 and 46 bytes follow, so only the
    // notation can cause the refusal. The chunk size of 1 and sixteen zeros is 2^64, one more than
    // 64 bits hold. The last case drops kChunked's blank line, so that the second
    // Transfer-Encoding falls among the same headers.
    const std::string replies[] = {
        "HTTP/2 200 OK\r\n\r\n",
        "HTTP/1.1 000 X\r\n\r\n",
        "HTTP/1.1 20\r\n\r\n",
        kOk + "no colon\r\n\r\n",
        kOk + ": no name\r\n\r\n",
        kOk + "X: " + std::string(70000, 'x') + "\r\n\r\n",
        kOk + "Content-Length: -1\r\n\r\n",
        kOk + "Content-Length: none\r\n\r\n",
        kOk + "Content-Length: 18446744073709551615\r\n\r\n",
        kChunked + "\r\n\r\n",
        kChunked + "1;x=1\r\na\r\n0\r\n\r\n",
        kChunked + "10000000000000000\r\n\r\n",
        // Only decimal digits make a length, and a chunk's data ends with CR LF.
        kOk + "Content-Length: 0x2e\r\n\r\n" + std::string(46, 'x'),
        kOk + "Content-Length: +5\r\n\r\nhello",
        kOk + "Content-Length: 5 5\r\n\r\nhello",
        kChunked + "5\r\nhelloZZ0\r\n\r\n",
        kChunked + "5\r\nhello\rZ0\r\n\r\n",
        kChunked + "5\r\nhello\n\r0\r\n\r\n",
        kChunked + "0\r\rx\r\n",
        kChunked + "0\r\nField: x\r\r\n",
        // Two lengths, or a length beside chunks, leave the framing in doubt; only chunks are undone.
        kOk + "Content-Length: 5\r\nContent-Length: 6\r\n\r\nhello!",
        kOk + "Content-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
        kOk + "Transfer-Encoding: chunked\r\nContent-Length: 3\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
        kOk + "Transfer-Encoding: notchunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
        kOk + "Transfer-Encoding: gzip\r\n\r\nhello",
        kOk + "Transfer-Encoding: gzip, chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
        kChunked.substr(0, kChunked.size() - 2) + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
    };
    // The message is shortened because one reply is over 70000 bytes long.
    for (const std::string& reply : replies)
        EXPECT_FALSE(BodyOf(reply)) << reply.substr(0, 80);
}

TEST(HttpResponse, SkipsInterimRepliesAndTakesARepeatedLength)
{
    const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
    // The 102 reply states a length but has no body. If that length were believed, the first byte
    // of the real reply would be swallowed.
    const std::pair<std::string, std::string> cases[] = {
        {kContinue + kDelimitedReplies[0], kBody},
        {kContinue + "HTTP/1.1 102 Processing\r\nInterim: 1\r\nContent-Length: 1\r\n\r\n" + kDelimitedReplies[1],
         kBody},
        {kOk + "Content-Length: 5\r\nContent-length: 5\r\n\r\nhello", "hello"},
    };
    for (const auto& [reply, body] : cases) {
        EXPECT_EQ(BodyOf(reply), body) << reply;
        // Received again without the helper, to see that status and headers come from the final
        // reply and nothing is left of the interim ones.
        cBufWrapperIO source(BytesOf(reply));
        cSiHttpResponse response;
        ASSERT_TRUE(response.Receive(&source));
        EXPECT_EQ(response.GetStatus(), 200u);
        EXPECT_EQ(response.GetHeader("Interim"), nullptr);
    }
    // Nothing but an interim reply is a cut one.
    EXPECT_FALSE(BodyOf(kContinue));
}

TEST(HttpResponse, LeavesTheConnectionForAnotherOnlyAfterOneWholeReply)
{
    // Surplus bytes belong to no request, so the connection can not be used again, though the
    // reply itself is accepted. A body that ends with the source leaves no connection to use.
    const std::pair<std::string, bool> cases[] = {
        {kDelimitedReplies[0], true},           {kDelimitedReplies[1], true},  {kDelimitedReplies[0] + "x", false},
        {kDelimitedReplies[1] + "\r\n", false}, {kOk + "\r\n" + kBody, false},
    };
    for (const auto& [reply, reusable] : cases) {
        cBufWrapperIO source(BytesOf(reply));
        cSiHttpResponse response;
        ASSERT_TRUE(response.Receive(&source)) << reply;
        EXPECT_EQ(response.LeftSourceReusable(), reusable) << reply;
    }
}

TEST(HttpResponse, HeadersCanNotFillTheMemory)
{
    std::string reply = kOk;
    // Each line is about 1000 bytes, far below the 70000 refused above, so it is the sum of some 2
    // MB that must be limited.
    for (int i = 0; i < 2000; ++i)
        reply += "X" + std::to_string(i) + ": " + std::string(1000, 'x') + "\r\n";
    EXPECT_FALSE(BodyOf(reply + "\r\n"));
}

TEST(HttpResponse, PlainDataNeedsStatus200AndAShortLength)
{
    const std::string longest(65536, 'x');
    // 65536 is the longest body accepted. The reply with 65537 is complete, so its length alone
    // has it refused.
    const std::pair<std::string, bool> cases[] = {
        {kOk + "Content-Length: 65536\r\n\r\n" + longest, true},
        {kOk + "Content-Length: 65537\r\n\r\nx" + longest, false},
        {kChunked + "1\r\na\r\n0\r\n\r\n", false},
        {kOk + "Content-Length: 1\r\nTransfer-Encoding: chunked\r\n\r\n1\r\na\r\n0\r\n\r\n", false},
        {"HTTP/1.1 100 Continue\r\n\r\n" + kOk + "Content-Length: 1\r\n\r\na", true},
        {"HTTP/1.1 301 Moved\r\nContent-Length: 1\r\n\r\nx", false},
    };
    for (const auto& [reply, accepted] : cases) {
        cBufWrapperIO source(BytesOf(reply));
        cPlainDataReader response;
        EXPECT_EQ(response.Receive(&source), accepted) << reply.substr(0, 60);
        // Holds for accepted replies too: this reader does not offer the length as a header.
        EXPECT_EQ(response.GetHeader("content-length"), nullptr);
    }
}

// Downloads a URL, trusting the anchors given, and prints the body's length. https.py times it.
#include "net/http/http_transport.h"

#include <cstdio>

namespace {

struct sCountingResponse : cHttpResponse {
    bool OnBody(const void*, uint32_t length, uint64_t offset) override
    {
        total = offset + length;
        return true;
    }

    unsigned long long total = 0;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const cTrustAnchors anchors(argv[2]);
    sCountingResponse response;
    const bool fetched = cHttpTransport(anchors).Perform(cHttpRequest(kHttpGet, argv[1]), response, true);
    std::printf("%llu", response.total);
    return fetched ? 0 : 1;
}

// Any bytes as a server's reply. The first byte sets how many arrive in each read.
#include "net/http/memory_responses.h"
#include "system/io/buf_wrapper_io.h"

namespace {

class cTricklingSource : public cBufWrapperIO
{
public:
    cTricklingSource(std::span<const unsigned char> bytes) : cBufWrapperIO(bytes.subspan(1)), m_step(bytes[0] + 1) {}
    uint32_t Read(void* buffer, uint32_t count) override
    {
        return cBufWrapperIO::Read(buffer, std::min(count, m_step));
    }

private:
    uint32_t m_step;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    if (size > 0) {
        cTricklingSource source({data, size});
        cSiHttpResponse().Receive(&source);
    }
    return 0;
}

// Responses that keep their body in memory.
#pragma once

#include "net/http/http_response.h"
#include "system/io/mem_io_target.h"

inline constexpr uint32_t kHttpStatusOk = 200;

// Takes any response.
class cSiHttpResponse : public cHttpResponse
{
public:
    void Clear() override
    {
        cHttpResponse::Clear();
        m_body.Close();
    }
    bool OnBody(const void* data, uint32_t length, uint64_t) override { return m_body.WriteExact(data, length); }

    bool GetBody(_typebuf<unsigned char>& out) { return m_body.CopyTo(out); }

private:
    cMemIOTarget m_body;
};

// Takes only a successful response that announces a short body.
class cPlainDataReader : public cSiHttpResponse
{
public:
    static constexpr int64_t kLongestBody = 65536;

    bool OnHeaders() override
    {
        return GetStatus() == kHttpStatusOk && GetContentLength() >= 1 && GetContentLength() <= kLongestBody;
    }
};

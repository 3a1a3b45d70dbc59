#pragma once

#include "base/buffers.h"
#include "base/guardchar.h"
#include "base/ordtree.h"
#include "base/str_key.h"

#include <vector>

class cByteWriter;

inline constexpr uint32_t kHttpGet = 0;
inline constexpr uint32_t kHttpPost = 1;
inline constexpr uint32_t kHttp10 = 0;
inline constexpr uint32_t kHttp11 = 1;

// What to ask of which server. It holds no connection state. One thread uses it at a time.
class cHttpRequest
{
public:
    // A URL that can't be parsed leaves the host null, and the transport refuses the request.
    explicit cHttpRequest(uint32_t method = kHttpGet, const char* url = nullptr, uint32_t version = kHttp11);

    // Starts anew, without headers and form parts.
    bool SetUrl(uint32_t method, const char* url, uint32_t version);
    void Clear();
    // For http:// and https:// URLs. Nothing is decoded.
    bool ParseUrl(const char* url);
    const char* GetHost() const { return m_host.text; }
    uint16_t GetPort() const { return m_port; }
    bool IsTls() const { return m_tls; }

    // A null value removes the header. False for those that Serialize writes itself, and for a line break.
    bool SetHeader(const char* name, const char* value);
    // Sent with POST only. `parameters` follow the name on the part's Content-Disposition line.
    bool AddFormPart(const char* name, const void* data, int32_t length, const char* contentType,
                     const char* parameters);

    // The request as it goes on the wire.
    bool Serialize(_typebuf<unsigned char>& out) const;

private:
    struct sHttpFormPart {
        _guardchar<char> name, contentType, parameters;
        _typebuf<unsigned char> data;
    };

    void WriteMultipartBlock(cByteWriter& out) const;

    uint32_t m_method = kHttpGet;
    uint32_t m_version = kHttp11;
    bool m_tls = false;
    uint16_t m_port;
    _guardchar<char> m_host;
    _guardchar<char> m_authority; // the host and port as the URL spells them
    _guardchar<char> m_path;
    _guardchar<char> m_userAgent; // null for the built-in one
    _ordtree<cStrKey, _guardchar<char>> m_headers;
    std::vector<sHttpFormPart> m_formParts;
};

// Percent-encodes at most `maxLength` bytes of a URL component.
void UrlEncode(const char* text, uint32_t maxLength, _guardchar<char>& out);

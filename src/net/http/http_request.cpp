#include "net/http/http_request.h"

#include "base/byte_writer.h"
#include "base/text/date_time.h"
#include "base/text/text_functions.h"

#include <charconv>
#include <cstring>
#include <string>

namespace {

constexpr uint16_t kHttpPort = 80;
constexpr uint16_t kHttpsPort = 443;
constexpr char kBuiltInAgent[] = "PYXNetHTTP (compatible; cross-platform)";

bool IsLetterDigitOr(std::string_view others, char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || others.find(c) != others.npos;
}

bool IsUrlCharacter(char c)
{
    return IsLetterDigitOr("!#$%&'()*+,-./:;=?@[]_~", c);
}

bool TakeScheme(std::string_view& url, std::string_view scheme)
{
    if (CompareNoCaseN(url.data(), scheme.data(), scheme.size()) != 0)
        return false;
    url.remove_prefix(scheme.size());
    return true;
}

bool ParsePort(std::string_view digits, uint16_t& port)
{
    const auto [stop, error] = std::from_chars(digits.begin(), digits.end(), port);
    return error == std::errc() && stop == digits.end() && port != 0;
}

// A line break in a header would start a header, or a request, of the text's own choosing.
bool HasLineBreak(const char* text)
{
    return text && std::strpbrk(text, "\r\n");
}

template <typename... Pieces>
void WriteLine(cByteWriter& out, const Pieces&... pieces)
{
    (out.Text(pieces), ...);
    out.Text("\r\n");
}

std::string MakeBoundary()
{
    char digits[16];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), NowMicroseconds(), 16).ptr;
    return "----pyxnethttp" + std::string(digits, end) + "----";
}

} // namespace

cHttpRequest::cHttpRequest(uint32_t method, const char* url, uint32_t version) : m_port(kHttpPort)
{
    SetUrl(method, url, version);
}

bool cHttpRequest::SetUrl(uint32_t method, const char* url, uint32_t version)
{
    // The URL may be one of this request's own texts.
    const _guardchar<char> copy(url);
    Clear();
    m_method = method;
    m_version = std::min(version, kHttp11);
    return ParseUrl(copy.text);
}

void cHttpRequest::Clear()
{
    for (auto* text : {&m_userAgent, &m_host, &m_authority, &m_path})
        text->Clear();
    m_headers.Clear();
    m_formParts.clear();
}

bool cHttpRequest::ParseUrl(const char* url)
{
    std::string_view rest = url ? url : "";
    const bool tls = TakeScheme(rest, "https://");
    if (!tls && !TakeScheme(rest, "http://"))
        return false;
    m_tls = tls;
    if (!std::ranges::all_of(rest, IsUrlCharacter))
        return false;
    // The fragment belongs to the client and is never sent.
    rest = rest.substr(0, rest.find('#'));

    const std::string_view authority = rest.substr(0, rest.find('/'));
    const size_t colon = authority.find(':');
    if (colon == 0 || authority.empty())
        return false;
    uint16_t port = tls ? kHttpsPort : kHttpPort;
    if (colon != authority.npos && !ParsePort(authority.substr(colon + 1), port))
        return false;
    m_port = port;
    m_host = authority.substr(0, colon);
    m_authority = authority;
    m_path = authority.size() < rest.size() ? rest.substr(authority.size()) : "/";
    return true;
}

bool cHttpRequest::SetHeader(const char* name, const char* value)
{
    if (!name || !*name || HasLineBreak(name) || HasLineBreak(value))
        return false;
    for (const char* own : {"Content-Length", "Content-Type", "Host"})
        if (CompareNoCase(name, own) == 0)
            return false;
    if (CompareNoCase(name, "User-Agent") == 0)
        m_userAgent = value;
    else if (value)
        m_headers[name] = value;
    else
        m_headers.Erase(name);
    return true;
}

bool cHttpRequest::AddFormPart(const char* name, const void* data, int32_t length, const char* contentType,
                               const char* parameters)
{
    if (!name || !*name || !data || length < 1 || HasLineBreak(name) || HasLineBreak(contentType) ||
        HasLineBreak(parameters))
        return false;
    const std::span bytes(static_cast<const unsigned char*>(data), length);
    m_formParts.push_back({name, contentType, parameters, _typebuf<unsigned char>(bytes)});
    return true;
}

bool cHttpRequest::Serialize(_typebuf<unsigned char>& out) const
{
    if (m_host.IsNull() || m_method > kHttpPost)
        return false;
    cByteWriter request;
    WriteLine(request, m_method == kHttpGet ? "GET " : "POST ", m_path.View(),
              m_version == kHttp10 ? " HTTP/1.0" : " HTTP/1.1");
    WriteLine(request, "Host: ", m_authority.View());
    WriteLine(request, "User-Agent: ", m_userAgent.IsNull() ? kBuiltInAgent : m_userAgent.text);
    for (const auto& [name, value] : m_headers)
        WriteLine(request, name.ToText().View(), ": ", value.View());
    if (m_method == kHttpPost && !m_formParts.empty())
        WriteMultipartBlock(request);
    else
        WriteLine(request);
    out.Assign(request.Span());
    return true;
}

void cHttpRequest::WriteMultipartBlock(cByteWriter& out) const
{
    const std::string boundary = MakeBoundary();
    cByteWriter body;
    for (const sHttpFormPart& part : m_formParts) {
        WriteLine(body, "--", boundary);
        WriteLine(body, "Content-Disposition: form-data; name=\"", part.name.View(),
                  part.parameters.IsNull() ? "\"" : "\"; ", part.parameters.View());
        if (!part.contentType.IsNull())
            WriteLine(body, "Content-Type: ", part.contentType.View());
        WriteLine(body);
        body.Bytes(part.data.Span());
        WriteLine(body);
    }
    WriteLine(body, "--", boundary, "--");
    WriteLine(body);

    WriteLine(out, "Content-Type: multipart/form-data; boundary=", boundary);
    WriteLine(out, "Content-Length: ", std::to_string(body.Size()));
    WriteLine(out);
    out.Bytes(body.Span());
}

void UrlEncode(const char* text, uint32_t maxLength, _guardchar<char>& out)
{
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::string encoded;
    for (const unsigned char c : std::string_view(text, text ? strnlen(text, maxLength) : 0)) {
        if (IsLetterDigitOr("-._~", c))
            encoded += c;
        else
            encoded += {'%', kDigits[c >> 4], kDigits[c & 0xF]};
    }
    out = encoded.empty() ? nullptr : encoded.c_str();
}

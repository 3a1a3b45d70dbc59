#include "net/http/http_response.h"

#include "base/text/text_functions.h"
#include "system/io/file_io_target.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace {

constexpr uint32_t kBufferSize = 65536;
// Headers are kept in memory, and a server could send them for ever.
constexpr size_t kLongestHeaderBlock = 1 << 20;
constexpr std::string_view kLineEnd = "\r\n";
// What follows the last chunk's carriage return when there are no trailer fields.
constexpr std::string_view kChunkedBodyEnd = "\n\r\n";

std::optional<uint64_t> ParseWhole(std::string_view digits, int base)
{
    uint64_t value = 0;
    const auto [stop, error] = std::from_chars(digits.begin(), digits.end(), value, base);
    return error == std::errc() && stop == digits.end() ? std::optional(value) : std::nullopt;
}

bool IsDecimal(std::string_view text)
{
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// An interim answer, as "100 Continue": the real one follows it on the same connection.
bool IsInterimStatus(uint32_t status)
{
    return status >= 100 && status < 200;
}

std::string_view Trimmed(std::string_view text)
{
    text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
    return text.substr(0, text.find_last_not_of(" \t") + 1);
}

} // namespace

void cHttpResponse::Clear()
{
    m_status = 0;
    m_contentLength = kUnknownLength;
    m_headers.Clear();
    m_phase = ePhase::Headers;
    m_headerTotal = m_bodyTotal = m_chunkLeft = 0;
    m_chunked = m_chunkSizeHasDigit = m_reusable = false;
}

const char* cHttpResponse::GetHeader(const char* name) const
{
    const auto* value = m_headers.Find(name);
    return value ? value->Text() : nullptr;
}

const char* cHttpResponse::GetHeaderNoCase(const char* name) const
{
    for (const auto& [key, value] : m_headers)
        if (CompareNoCase(key.ToText().Text(), name) == 0)
            return value.Text();
    return nullptr;
}

bool cHttpResponse::Receive(cFileIOTarget* source)
{
    if (!source || !source->IsOpen())
        return false;
    Clear();
    _typebuf<char> buffer(kBufferSize);
    std::string_view unused;
    while (m_phase != ePhase::Complete) {
        // What is left over is the start of a header line; one that fills the buffer is too long.
        const size_t kept = unused.size();
        if (kept == kBufferSize)
            return false;
        std::char_traits<char>::move(buffer.data, unused.data(), kept);
        const uint32_t count = source->Read(&buffer[kept], kBufferSize - kept);
        if (count == 0)
            return IsWholeAtEndOf(*source, m_headerTotal != 0 || kept > 0);
        unused = {buffer.data, kept + count};
        if (!ParseHeaderBlock(unused) || !FeedBody(unused))
            return false;
    }
    m_reusable = unused == (m_chunked ? kChunkedBodyEnd : "");
    return true;
}

bool cHttpResponse::IsWholeAtEndOf(cFileIOTarget& source, bool anyByteCame) const
{
    return !anyByteCame || (m_phase == ePhase::Body && m_contentLength == kUnknownLength && !source.HasReadError());
}

bool cHttpResponse::ParseHeaderBlock(std::string_view& data)
{
    for (size_t end; m_phase == ePhase::Headers && (end = data.find(kLineEnd)) != data.npos;) {
        const std::string_view line = data.substr(0, end);
        data.remove_prefix(end + kLineEnd.size());
        if ((m_headerTotal += end + kLineEnd.size()) > kLongestHeaderBlock)
            return false;
        if (!(m_status == 0 ? ParseStatusLine(line) : line.empty() ? StartBody() : ParseHeaderLine(line)))
            return false;
    }
    return true;
}

bool cHttpResponse::ParseStatusLine(std::string_view line)
{
    constexpr size_t kCodeStart = 9, kCodeDigits = 3;
    if (line.size() >= kCodeStart + kCodeDigits && line.starts_with("HTTP/1."))
        m_status = ParseWhole(line.substr(kCodeStart, kCodeDigits), 10).value_or(0);
    return m_status != 0;
}

bool cHttpResponse::ParseHeaderLine(std::string_view line)
{
    const size_t colon = line.find(':');
    if (colon == 0 || colon == line.npos)
        return false;
    const _guardchar<char> name(line.substr(0, colon));
    const std::string_view value = Trimmed(line.substr(colon + 1));
    m_headers[name.Text()] = value;

    if (CompareNoCase(name.Text(), "Content-Length") == 0) {
        // Only decimal digits make a length.
        const auto length = IsDecimal(value) ? ParseWhole(value, 10) : std::nullopt;
        if (!length || *length > INT64_MAX)
            return false;
        m_contentLength = *length;
    } else if (CompareNoCase(name.Text(), "Transfer-Encoding") == 0) {
        // Coding names are not case-sensitive.
        m_chunked = FindNoCase(_guardchar<char>(value).Text(), "chunked") != nullptr;
    }
    return true;
}

bool cHttpResponse::StartBody()
{
    if (IsInterimStatus(m_status)) {
        SkipInterimResponse();
        return true;
    }
    // A chunked body is framed by its chunks, whatever length is announced beside them.
    if (m_chunked)
        m_contentLength = kUnknownLength;
    m_phase = m_contentLength == 0 ? ePhase::Complete : m_chunked ? ePhase::ChunkSize : ePhase::Body;
    return OnHeaders();
}

void cHttpResponse::SkipInterimResponse()
{
    m_status = 0;
    m_contentLength = kUnknownLength;
    m_chunked = false;
    m_headers.Clear();
}

bool cHttpResponse::FeedBody(std::string_view& data)
{
    const auto takeCharacter = [&] { return std::exchange(data, data.substr(1)).front(); };
    bool sound = true;
    while (sound && !data.empty()) {
        switch (m_phase) {
        case ePhase::Headers:
        case ePhase::Complete:
            return true;
        case ePhase::Body:
            sound = Deliver(data, data.size());
            break;
        case ePhase::ChunkSize:
            sound = TakeChunkSizeCharacter(takeCharacter());
            break;
        case ePhase::ChunkSizeEnd:
            sound = takeCharacter() == '\n';
            m_phase = ePhase::ChunkData;
            break;
        case ePhase::ChunkData: {
            const uint64_t count = std::min<uint64_t>(m_chunkLeft, data.size());
            if ((m_chunkLeft -= count) == 0) {
                m_phase = ePhase::ChunkDataEnd;
                m_chunkLeft = kLineEnd.size();
            }
            sound = Deliver(data, count);
            break;
        }
        case ePhase::ChunkDataEnd:
            // Each chunk's data ends with a line end of its own.
            sound = takeCharacter() == kLineEnd[kLineEnd.size() - m_chunkLeft];
            if (--m_chunkLeft == 0)
                m_phase = ePhase::ChunkSize;
            break;
        }
    }
    return sound;
}

// Never goes beyond an announced length.
bool cHttpResponse::Deliver(std::string_view& data, uint64_t most)
{
    const uint64_t left = m_contentLength == kUnknownLength ? UINT64_MAX : m_contentLength - m_bodyTotal;
    const std::string_view piece = data.substr(0, std::min(most, left));
    data.remove_prefix(piece.size());
    if (piece.size() == left)
        m_phase = ePhase::Complete;
    return OnBody(piece.data(), piece.size(), std::exchange(m_bodyTotal, m_bodyTotal + piece.size()));
}

bool cHttpResponse::TakeChunkSizeCharacter(char c)
{
    if (c != '\r') {
        const auto digit = ParseWhole({&c, 1}, 16);
        if (!digit || m_chunkLeft > UINT64_MAX / 16)
            return false;
        m_chunkLeft = m_chunkLeft * 16 + *digit;
        m_chunkSizeHasDigit = true;
        return true;
    }
    if (!std::exchange(m_chunkSizeHasDigit, false))
        return false;
    if (m_chunkLeft == 0)
        m_contentLength = m_bodyTotal;
    m_phase = m_chunkLeft == 0 ? ePhase::Complete : ePhase::ChunkSizeEnd;
    return true;
}

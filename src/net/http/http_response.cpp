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
    m_reusable = unused.empty();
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

    if (CompareNoCase(name.Text(), "Content-Length") == 0)
        return TakeContentLength(value);
    if (CompareNoCase(name.Text(), "Transfer-Encoding") == 0)
        return TakeTransferCoding(value);
    return true;
}

bool cHttpResponse::TakeContentLength(std::string_view value)
{
    // Only decimal digits make a length.
    const auto length = IsDecimal(value) ? ParseWhole(value, 10) : std::nullopt;
    if (!length || *length > INT64_MAX)
        return false;
    // Of two different lengths, we could not tell which one frames the body.
    if (m_contentLength != kUnknownLength && uint64_t(m_contentLength) != *length)
        return false;
    m_contentLength = int64_t(*length);
    return true;
}

bool cHttpResponse::TakeTransferCoding(std::string_view value)
{
    // Chunked is the only coding we undo, so any other would reach the caller still encoded; and chunks of chunks are
    // not allowed. Coding names are not case-sensitive.
    if (m_chunked || CompareNoCase(_guardchar<char>(value).Text(), "chunked") != 0)
        return false;
    m_chunked = true;
    return true;
}

bool cHttpResponse::StartBody()
{
    if (IsInterimStatus(m_status)) {
        SkipInterimResponse();
        return true;
    }
    // With a length beside the chunks, whoever passed the reply on may have framed it by the other one.
    if (m_chunked && m_contentLength != kUnknownLength)
        return false;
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
        case ePhase::LastChunkEnd:
            sound = takeCharacter() == '\n';
            m_phase = ePhase::Trailer;
            break;
        case ePhase::Trailer:
            sound = TakeTrailerCharacter(takeCharacter());
            break;
        case ePhase::TrailerLineEnd:
            // An empty line ends the trailer fields, which we do not use.
            sound = takeCharacter() == '\n';
            m_phase = m_chunkLeft == 0 ? ePhase::Complete : ePhase::Trailer;
            m_chunkLeft = 0;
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
    m_phase = m_chunkLeft == 0 ? ePhase::LastChunkEnd : ePhase::ChunkSizeEnd;
    return true;
}

// Counts the length of the trailer line in m_chunkLeft.
bool cHttpResponse::TakeTrailerCharacter(char c)
{
    if (++m_headerTotal > kLongestHeaderBlock)
        return false;
    if (c == '\r')
        m_phase = ePhase::TrailerLineEnd;
    else
        ++m_chunkLeft;
    return true;
}

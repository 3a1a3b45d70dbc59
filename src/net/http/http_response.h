#pragma once

#include "base/guardchar.h"
#include "base/ordtree.h"
#include "base/str_key.h"

#include <string_view>

class cFileIOTarget;

// The sink of one exchange: it keeps the status and the headers, and hands the body to OnBody as it arrives. Redirects
// are delivered like any other response. The thread that performs the exchange uses it.
class cHttpResponse
{
public:
    static constexpr int64_t kUnknownLength = -1;

    virtual ~cHttpResponse() = default;

    // Starts a new response.
    virtual void Clear();
    // False from either aborts the reception. `offset` counts the body bytes delivered before.
    virtual bool OnHeaders() { return true; }
    virtual bool OnBody(const void* /*data*/, uint32_t /*length*/, uint64_t /*offset*/) { return true; }

    // False for a malformed or cut response. A source that gives no byte at all is true, with status 0.
    bool Receive(cFileIOTarget* source);
    // The last reception took exactly one whole response, so the connection can carry another.
    bool LeftSourceReusable() const { return m_reusable; }

    uint32_t GetStatus() const { return m_status; }
    // The name must match in case too; null when there is no such header.
    const char* GetHeader(const char* name) const;
    const char* GetHeaderNoCase(const char* name) const;
    // As announced; that of a chunked body once its last chunk has been read.
    int64_t GetContentLength() const { return m_contentLength; }

private:
    enum class ePhase {
        Headers,
        Body,
        ChunkSize,
        ChunkSizeEnd,
        ChunkData,
        ChunkDataEnd,
        LastChunkEnd,
        Trailer,
        TrailerLineEnd,
        Complete
    };

    // Each takes what it can use from the front of `data`.
    bool ParseHeaderBlock(std::string_view& data);
    bool FeedBody(std::string_view& data);
    bool Deliver(std::string_view& data, uint64_t most);
    bool TakeChunkSizeCharacter(char c);
    bool TakeTrailerCharacter(char c);

    bool ParseStatusLine(std::string_view line);
    bool ParseHeaderLine(std::string_view line);
    bool TakeContentLength(std::string_view value);
    bool TakeTransferCoding(std::string_view value);
    bool StartBody();
    void SkipInterimResponse();
    bool IsWholeAtEndOf(cFileIOTarget& source, bool anyByteCame) const;

    uint32_t m_status = 0;
    int64_t m_contentLength = 0;
    bool m_chunked = false;
    _ordtree<cStrKey, _guardchar<char>> m_headers;

    ePhase m_phase = ePhase::Headers;
    uint64_t m_headerTotal = 0;
    uint64_t m_bodyTotal = 0;
    uint64_t m_chunkLeft = 0; // the size read so far, then the bytes still to come; in the trailer, the line's length
    bool m_chunkSizeHasDigit = false;
    bool m_reusable = false;
};

#pragma once

#include "base/buffers.h"
#include "system/io/file_io.h"

#include <vector>

enum class eTextEncoding : uint32_t {
    Detect = 0, // by the byte-order mark, else Bytes; Create takes it as Utf8
    Bytes = 1,
    Utf8 = 2,
    Utf16LE = 3,
    Utf16BE = 4,
};

// Reads lines from a file or a target, and writes texts. On the caller's side UTF-16 text is UTF-8, and any other is
// its bytes.
class cTextFile
{
public:
    bool Open(const char* path, bool readOnly, eTextEncoding encoding);
    // The target stays the caller's, and must stand at its start.
    bool Attach(cFileIOTarget* target, eTextEncoding encoding);
    // Writes the encoding's byte-order mark.
    bool Create(const char* path, eTextEncoding encoding);
    void Close();

    // The next line, without its end (LF, CR, CR LF or a zero) and without a terminator. False at the end of the text,
    // on a read error and for a line longer than the limit.
    bool ReadLine(_typebuf<char>& line);
    // These tell why ReadLine gave false.
    bool HasReadError() const { return m_readError; }
    bool IsLineTooLong() const { return m_lineTooLong; }
    // In characters; 4096 at first.
    void SetLineLimit(uint32_t characters) { m_lineLimit = characters; }

    bool Rewind() { return MoveTo(m_markLength); }
    bool SeekToEnd() { return m_source && MoveTo(m_source->GetSize()); }
    bool IsWide() const { return m_encoding == eTextEncoding::Utf16LE || m_encoding == eTextEncoding::Utf16BE; }

    bool WriteText(const char* text);
    bool Write(const char* text) { return WriteText(text); }
    // Cuts the text at 16383 bytes.
    [[gnu::format(printf, 2, 3)]] bool WriteFormatted(const char* format, ...);
    bool WriteNewLine() { return WriteText("\r\n"); }

private:
    bool StartReading(cFileIOTarget* source, eTextEncoding encoding);
    bool MoveTo(uint64_t position);
    unsigned CharacterSize() const { return IsWide() ? 2 : 1; }
    bool FillBuffer();
    int PeekCharacter();
    void Deliver(_typebuf<char>& line) const;
    bool WriteBytes(std::string_view bytes);

    cFileIO m_file;
    cFileIOTarget* m_source = nullptr;
    eTextEncoding m_encoding = eTextEncoding::Bytes;
    uint32_t m_markLength = 0;
    uint32_t m_lineLimit = 4096;
    uint64_t m_position = 0;
    bool m_readError = false;
    bool m_lineTooLong = false;

    std::vector<unsigned char> m_buffer; // the source's bytes from m_bufferStart on
    uint64_t m_bufferStart = 0;
    std::vector<unsigned short> m_line; // the characters of the line being read
};

#include "system/io/text_file.h"

#include "base/buffer_text.h"
#include "base/text/formatted.h"

#include <string>

namespace {

constexpr uint32_t kReadSize = 8192;
constexpr size_t kFormatBufferSize = 16384;
constexpr int kEndOfText = -1;

std::string_view MarkOf(eTextEncoding encoding)
{
    switch (encoding) {
    case eTextEncoding::Utf8:
        return "\xEF\xBB\xBF";
    case eTextEncoding::Utf16LE:
        return "\xFF\xFE";
    case eTextEncoding::Utf16BE:
        return "\xFE\xFF";
    default:
        return {};
    }
}

eTextEncoding DetectEncoding(std::string_view start)
{
    for (const auto encoding : {eTextEncoding::Utf8, eTextEncoding::Utf16LE, eTextEncoding::Utf16BE})
        if (start.starts_with(MarkOf(encoding)))
            return encoding;
    return eTextEncoding::Bytes;
}

std::string EncodeUtf16(const char* text, bool bigEndian)
{
    _typebuf<unsigned short> units;
    AssignUtf8AsWide(text, -1, units);
    std::string bytes;
    for (const unsigned short unit : units) {
        bytes += static_cast<char>(bigEndian ? unit >> 8 : unit);
        bytes += static_cast<char>(bigEndian ? unit : unit >> 8);
    }
    return bytes;
}

} // namespace

bool cTextFile::Open(const char* path, bool readOnly, eTextEncoding encoding)
{
    Close();
    return m_file.Open(path, readOnly ? kFileRead : kFileReadWrite) && StartReading(&m_file, encoding);
}

bool cTextFile::Attach(cFileIOTarget* target, eTextEncoding encoding)
{
    Close();
    return target && StartReading(target, encoding);
}

bool cTextFile::StartReading(cFileIOTarget* source, eTextEncoding encoding)
{
    char bytes[3];
    const std::string_view start(bytes, source->Read(bytes, sizeof bytes));
    m_source = source;
    m_encoding = encoding == eTextEncoding::Detect ? DetectEncoding(start) : encoding;
    m_markLength = start.starts_with(MarkOf(m_encoding)) ? MarkOf(m_encoding).size() : 0;
    return Rewind();
}

bool cTextFile::Create(const char* path, eTextEncoding encoding)
{
    Close();
    if (!m_file.Create(path, kFileWrite) || encoding > eTextEncoding::Utf16BE)
        return false;
    m_source = &m_file;
    m_encoding = encoding == eTextEncoding::Detect ? eTextEncoding::Utf8 : encoding;
    m_markLength = MarkOf(m_encoding).size();
    return WriteBytes(MarkOf(m_encoding));
}

void cTextFile::Close()
{
    m_file.Close();
    m_source = nullptr;
    m_position = 0;
    m_readError = m_lineTooLong = false;
    m_buffer.clear();
}

bool cTextFile::MoveTo(uint64_t position)
{
    m_position = position;
    m_lineTooLong = false;
    return m_source && m_source->Seek(position);
}

bool cTextFile::FillBuffer()
{
    m_buffer.resize(kReadSize);
    m_buffer.resize(m_source->Seek(m_position) ? m_source->Read(m_buffer.data(), kReadSize) : 0);
    m_bufferStart = m_position;
    if (m_buffer.size() >= CharacterSize())
        return true;
    m_readError = m_source->HasReadError();
    return false;
}

int cTextFile::PeekCharacter()
{
    const bool buffered =
        m_position >= m_bufferStart && m_position - m_bufferStart + CharacterSize() <= m_buffer.size();
    if (!buffered && !FillBuffer())
        return kEndOfText;
    const size_t index = m_position - m_bufferStart;
    if (!IsWide())
        return m_buffer[index];
    const int first = m_buffer[index], second = m_buffer[index + 1];
    return m_encoding == eTextEncoding::Utf16BE ? first << 8 | second : second << 8 | first;
}

bool cTextFile::ReadLine(_typebuf<char>& line)
{
    if (!m_source || m_lineTooLong)
        return false;
    m_line.clear();
    int character;
    while ((character = PeekCharacter()) != kEndOfText) {
        m_position += CharacterSize();
        if (character == '\n' || character == '\r' || character == 0)
            break;
        m_lineTooLong = m_line.size() == m_lineLimit;
        if (m_lineTooLong)
            return false;
        m_line.push_back(character);
    }
    if (character == kEndOfText && (m_line.empty() || m_readError))
        return false;
    if (character == '\r' && PeekCharacter() == '\n')
        m_position += CharacterSize();
    Deliver(line);
    return true;
}

void cTextFile::Deliver(_typebuf<char>& line) const
{
    if (IsWide() && !m_line.empty()) {
        AssignWideAsUtf8(m_line.data(), m_line.size(), line);
        return;
    }
    line.Resize(m_line.size());
    std::ranges::copy(m_line, line.data);
}

bool cTextFile::WriteText(const char* text)
{
    if (!text || !*text)
        return text != nullptr;
    return IsWide() ? WriteBytes(EncodeUtf16(text, m_encoding == eTextEncoding::Utf16BE)) : WriteBytes(text);
}

bool cTextFile::WriteFormatted(const char* format, ...)
{
    char text[kFormatBufferSize];
    va_list values;
    va_start(values, format);
    PrintFormattedV(text, sizeof text, format, values);
    va_end(values);
    return WriteText(text);
}

bool cTextFile::WriteBytes(std::string_view bytes)
{
    if (!m_source)
        return false;
    m_buffer.clear();
    // Reading ahead or a failed write has moved the source. One that can't seek, such as a pipe, is written to anyway.
    m_source->Seek(m_position);
    if (!m_source->WriteExact(bytes.data(), bytes.size()))
        return false;
    m_position += bytes.size();
    return true;
}

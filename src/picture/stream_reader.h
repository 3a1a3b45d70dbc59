#pragma once

#include "base/buffers.h"
#include "system/io/file_io_target.h"

#include <array>
#include <cstdint>
#include <span>

// The buffered, checked reader through which decoders take bytes from a stream. A read past the end gives zeros and
// sets the failure flag, which stays until the next successful Seek. It reads ahead, so the stream's own position means
// nothing while the reader is in use, nor afterwards. One thread uses it.
class cStreamReader
{
public:
    // Reads on from the stream's current position, which counts as 0 until the first Seek.
    explicit cStreamReader(cFileIOTarget& stream);

    bool Failed() const { return m_failed; }
    uint64_t Size() const { return m_size; }
    uint64_t Position() const { return m_bufferEnd - (m_filled - m_next); }
    uint64_t Remaining() const { return m_size > Position() ? m_size - Position() : 0; }
    bool AtEnd() { return m_next == m_filled && !Refill(); }

    uint8_t U8()
    {
        if (AtEnd()) [[unlikely]] {
            m_failed = true;
            return 0;
        }
        return m_buffer[m_next++];
    }
    // The next byte, left unread; -1 at the end.
    int Peek() { return AtEnd() ? -1 : m_buffer[m_next]; }

    uint16_t U16() { return LittleEndian<uint16_t>(); }
    uint32_t U32() { return LittleEndian<uint32_t>(); }
    uint16_t U16BE() { return __builtin_bswap16(U16()); }
    uint32_t U32BE() { return __builtin_bswap32(U32()); }

    bool Read(std::span<unsigned char> out);
    // Up to out.size() bytes; running out is no failure here.
    size_t ReadSome(std::span<unsigned char> out);
    // Reads a block whose length came from the file; one longer than the rest of the stream is refused unallocated.
    bool ReadBlock(_typebuf<unsigned char>& out, uint64_t length);
    bool Skip(uint64_t count);
    // From the start of the stream; false beyond its end.
    bool Seek(uint64_t position);
    // To a position that this reader has given. Until the first Seek its positions count from where it began, which it
    // finds by reading on to the end of the stream; from then on they are the stream's own.
    bool Return(uint64_t position);

private:
    static constexpr size_t kBufferSize = 16384;
    // Most readers only test a signature, so the first read is a short one.
    static constexpr size_t kFirstReadSize = 512;

    template <typename T>
    T LittleEndian()
    {
        T value = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            value |= static_cast<T>(T(U8()) << 8 * i);
        return value;
    }

    bool Refill();
    size_t TakeBuffered(std::span<unsigned char> out);

    cFileIOTarget& m_stream;
    const uint64_t m_size;
    uint64_t m_bufferEnd = 0; // the position just behind the buffered bytes
    size_t m_next = 0;
    size_t m_filled = 0;
    bool m_positionKnown = false;
    bool m_failed = false;
    std::array<unsigned char, kBufferSize> m_buffer;
};

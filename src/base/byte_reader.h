#pragma once

#include "base/byte_order.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// The checked reader through which all outside bytes are parsed; it does not own them. A step past the end fails the
// reader for good: it then stands at the end, reads give zero or nothing, and `Ok` is false, so a parser can read a
// whole record and ask once. Sizes and positions are 64-bit so that a value from a file is never cut on i386.
class cByteReader
{
public:
    using Span = std::span<const unsigned char>;

    cByteReader() = default;
    explicit cByteReader(Span bytes, std::endian order = std::endian::little) : m_bytes(bytes), m_order(order) {}
    cByteReader(const void* data, size_t size, std::endian order = std::endian::little)
        : cByteReader(Span(static_cast<const unsigned char*>(data), size), order)
    {}

    bool Ok() const { return !m_failed; }
    bool Failed() const { return m_failed; }
    // Also for a parser that finds the content wrong. Gives false.
    bool Fail()
    {
        m_failed = true;
        m_position = Size();
        return false;
    }

    std::endian Order() const { return m_order; }
    void SetOrder(std::endian order) { m_order = order; }

    size_t Size() const { return m_bytes.size(); }
    size_t Position() const { return m_position; }
    size_t Remaining() const { return Size() - m_position; }
    bool AtEnd() const { return m_position == Size(); }
    bool Has(uint64_t count) const { return !m_failed && count <= Remaining(); }
    Span All() const { return m_bytes; }
    Span Rest() const { return m_bytes.subspan(m_position); }

    bool Seek(uint64_t position)
    {
        if (m_failed || position > Size())
            return Fail();
        m_position = static_cast<size_t>(position);
        return true;
    }
    bool Skip(uint64_t count)
    {
        if (!Has(count))
            return Fail();
        m_position += static_cast<size_t>(count);
        return true;
    }

    template <std::integral T>
    T Integer(std::endian order)
    {
        if (sizeof(T) > Remaining()) [[unlikely]] {
            Fail();
            return 0;
        }
        m_position += sizeof(T);
        return LoadInteger<T>(m_bytes.data() + (m_position - sizeof(T)), order);
    }

    // In the reader's byte order.
    uint8_t U8() { return Integer<uint8_t>(m_order); }
    uint16_t U16() { return Integer<uint16_t>(m_order); }
    uint32_t U24() { return m_order == std::endian::big ? U24BE() : U24LE(); }
    uint32_t U32() { return Integer<uint32_t>(m_order); }
    uint64_t U64() { return Integer<uint64_t>(m_order); }
    int8_t I8() { return Integer<int8_t>(m_order); }
    int16_t I16() { return Integer<int16_t>(m_order); }
    int32_t I32() { return Integer<int32_t>(m_order); }
    int64_t I64() { return Integer<int64_t>(m_order); }
    float F32() { return std::bit_cast<float>(U32()); }
    double F64() { return std::bit_cast<double>(U64()); }

    // In a fixed byte order.
    uint16_t U16LE() { return Integer<uint16_t>(std::endian::little); }
    uint32_t U24LE() { return SwapBytes(U24BE()) >> 8; }
    uint32_t U32LE() { return Integer<uint32_t>(std::endian::little); }
    uint64_t U64LE() { return Integer<uint64_t>(std::endian::little); }
    uint16_t U16BE() { return Integer<uint16_t>(std::endian::big); }
    uint32_t U24BE()
    {
        const Span bytes = Bytes(3);
        return bytes.empty() ? 0 : bytes[0] << 16 | bytes[1] << 8 | bytes[2];
    }
    uint32_t U32BE() { return Integer<uint32_t>(std::endian::big); }
    uint64_t U64BE() { return Integer<uint64_t>(std::endian::big); }
    int16_t I16BE() { return Integer<int16_t>(std::endian::big); }
    int32_t I32BE() { return Integer<int32_t>(std::endian::big); }

    // The next bytes where they lie; none when there are too few.
    Span Bytes(uint64_t count)
    {
        const Span rest = Rest();
        return Skip(count) ? rest.first(static_cast<size_t>(count)) : Span();
    }
    std::string_view Text(uint64_t count)
    {
        const Span bytes = Bytes(count);
        return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
    }
    // The text up to a zero byte, which must be there and is passed.
    std::string_view TerminatedText()
    {
        const Span rest = Rest();
        const std::string_view text = Text(std::find(rest.begin(), rest.end(), 0) - rest.begin());
        return Skip(1) ? text : std::string_view();
    }
    // Fills all of `out`, with zeros when there are too few bytes.
    bool Read(std::span<unsigned char> out)
    {
        const Span bytes = Bytes(out.size());
        std::fill(std::copy(bytes.begin(), bytes.end(), out.begin()), out.end(), 0);
        return Ok();
    }

    // These two only look, and never fail the reader. `Peek` gives -1 past the end.
    int Peek(size_t ahead = 0) const { return ahead < Remaining() ? m_bytes[m_position + ahead] : -1; }
    bool StartsWith(std::string_view signature) const { return cByteReader(*this).Text(signature.size()) == signature; }

    // A reader of the next bytes, which this one passes. With too few, both fail.
    cByteReader Take(uint64_t count)
    {
        cByteReader part(Bytes(count), m_order);
        part.m_failed = m_failed;
        return part;
    }
    // Readers of a range counted from the start. This one is left alone; a range outside it gives a failed reader.
    cByteReader Sub(uint64_t offset, uint64_t count) const
    {
        cByteReader whole = *this;
        whole.Seek(offset);
        return whole.Take(count);
    }
    cByteReader From(uint64_t offset) const { return Sub(offset, Size() - offset); }

private:
    Span m_bytes;
    size_t m_position = 0;
    std::endian m_order = std::endian::little;
    bool m_failed = false;
};

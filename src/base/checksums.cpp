#include "base/checksums.h"

#include "base/byte_reader.h"

#include <array>
#include <span>
#include <zlib.h>

namespace {

using Bytes = std::span<const unsigned char>;

constexpr uint32_t kCrc32Polynomial = 0x04C11DB7;
constexpr uint32_t kCrc32Reflected = 0xEDB88320;
constexpr uint32_t kCastagnoliReflected = 0x82F63B78;
constexpr uint64_t kCrc64Reflected = 0xA17870F5D4F51B49;

Bytes BytesAt(const void* data, int64_t length)
{
    if (!data || length <= 0)
        return {};
    return {static_cast<const unsigned char*>(data), static_cast<size_t>(length)};
}

template <typename Word>
constexpr std::array<Word, 256> ReflectedTable(Word polynomial)
{
    std::array<Word, 256> table;
    for (unsigned i = 0; i < table.size(); ++i) {
        Word value = i;
        for (int bit = 0; bit < 8; ++bit)
            value = value >> 1 ^ (value & 1 ? polynomial : 0);
        table[i] = value;
    }
    return table;
}

// One byte, most significant bit first.
constexpr uint32_t ForwardBits(uint32_t value, unsigned char byte)
{
    value ^= uint32_t{byte} << 24;
    for (int bit = 0; bit < 8; ++bit)
        value = value << 1 ^ (value >> 31 ? kCrc32Polynomial : 0);
    return value;
}

constexpr auto kCrc32Table = ReflectedTable(kCrc32Reflected);
constexpr auto kCrc32cTable = ReflectedTable(kCastagnoliReflected);
constexpr auto kCrc64Table = ReflectedTable(kCrc64Reflected);
constexpr auto kCksumTable = [] {
    std::array<uint32_t, 256> table;
    for (unsigned i = 0; i < table.size(); ++i)
        table[i] = ForwardBits(0, static_cast<unsigned char>(i));
    return table;
}();

template <typename Word>
Word ReflectedSteps(const std::array<Word, 256>& table, Word value, Bytes bytes)
{
    for (const unsigned char byte : bytes)
        value = value >> 8 ^ table[(value ^ byte) & 0xFF];
    return value;
}

uint32_t CksumStep(uint32_t value, unsigned char byte)
{
    return value << 8 ^ kCksumTable[value >> 24 ^ byte];
}

template <typename Word>
uint32_t SumOf(Bytes bytes)
{
    uint32_t sum = 0;
    for (cByteReader in(bytes); in.Has(sizeof(Word));)
        sum += in.Integer<Word>(std::endian::native);
    return sum;
}

} // namespace

uint32_t Crc32(const void* data, int64_t length)
{
    // This one covers whole pictures, and zlib takes several bytes a step.
    const Bytes bytes = BytesAt(data, length);
    return static_cast<uint32_t>(crc32_z(0, bytes.data(), bytes.size()));
}

uint32_t Crc32Raw(const void* data, int64_t length)
{
    return ReflectedSteps(kCrc32Table, uint32_t{0}, BytesAt(data, length));
}

uint32_t Crc32Step(unsigned char byte, uint32_t value)
{
    return ReflectedSteps(kCrc32Table, value, {&byte, 1});
}

uint32_t Crc32c(uint32_t start, const void* data, int64_t length)
{
    return ~ReflectedSteps(kCrc32cTable, start, BytesAt(data, length));
}

uint32_t CrcCksum(const void* data, int64_t length)
{
    const Bytes bytes = BytesAt(data, length);
    if (bytes.empty())
        return 0;
    uint32_t value = 0;
    for (const unsigned char byte : bytes)
        value = CksumStep(value, byte);
    for (size_t rest = bytes.size(); rest; rest >>= 8)
        value = CksumStep(value, static_cast<unsigned char>(rest));
    return ~value;
}

uint32_t Crc32Bitwise(const void* data, int64_t length)
{
    uint32_t value = UINT32_MAX;
    for (const unsigned char byte : BytesAt(data, length))
        value = ForwardBits(value, byte);
    return ~value;
}

uint64_t Crc64(const void* data, int64_t length)
{
    return ~ReflectedSteps(kCrc64Table, UINT64_MAX, BytesAt(data, length));
}

uint64_t Crc64Raw(const void* data, int64_t length)
{
    return ReflectedSteps(kCrc64Table, uint64_t{0}, BytesAt(data, length));
}

uint32_t Adler32(const void* data, int64_t length)
{
    if (!data || length == 0)
        return 0;
    constexpr uint32_t kModulus = 65521;
    uint32_t a = 1;
    uint32_t b = 0;
    for (const unsigned char byte : BytesAt(data, length)) {
        a = (a + byte) % kModulus;
        b = (b + a) % kModulus;
    }
    return b << 16 | a;
}

uint32_t Sum8(const void* data, int64_t length)
{
    return SumOf<uint8_t>(BytesAt(data, length));
}

uint32_t Sum16(const void* data, int64_t length)
{
    return SumOf<uint16_t>(BytesAt(data, length));
}

uint32_t Sum32(const void* data, int64_t length)
{
    return SumOf<uint32_t>(BytesAt(data, length));
}

#include "base/buffer_text.h"

#include "base/charset/code_page.h"
#include "base/text/numbers.h"
#include "base/text/text_functions.h"

namespace {

template <typename Char>
bool DecodeHex(const Char* text, int (*parseByte)(const Char*), _typebuf<unsigned char>& destination)
{
    const int64_t length = TextLength(text);
    if (length == 0 || length % 2 != 0)
        return false;
    _typebuf<unsigned char> bytes;
    bytes.ResizeZeroed(length / 2);
    int64_t decoded = 0;
    for (; decoded < bytes.count; ++decoded) {
        const int value = parseByte(text + 2 * decoded);
        if (value < 0)
            break;
        bytes[decoded] = static_cast<unsigned char>(value);
    }
    destination = std::move(bytes);
    return decoded == destination.count;
}

} // namespace

template <typename Byte>
void AssignText(const char* text, int64_t length, _typebuf<Byte>& destination)
{
    if (text)
        destination.Assign({reinterpret_cast<const Byte*>(text), CheckedArraySize<Byte>(TextLength(text, length))});
}

template <typename Byte>
void AssignWideAsUtf8(const unsigned short* text, int64_t length, _typebuf<Byte>& destination)
{
    if (!text)
        return;
    length = TextLength(text, length);
    _typebuf<Byte> bytes;
    bytes.ResizeZeroed(CountCodePageBytes(text, length, kCodePageUtf8));
    ConvertFromWide(text, length, reinterpret_cast<char*>(bytes.data), bytes.count, kCodePageUtf8);
    destination = std::move(bytes);
}

template void AssignText(const char*, int64_t, _typebuf<char>&);
template void AssignText(const char*, int64_t, _typebuf<unsigned char>&);
template void AssignWideAsUtf8(const unsigned short*, int64_t, _typebuf<char>&);
template void AssignWideAsUtf8(const unsigned short*, int64_t, _typebuf<unsigned char>&);

void AssignUtf8AsWide(const char* text, int64_t length, _typebuf<unsigned short>& destination)
{
    if (!text)
        return;
    length = TextLength(text, length);
    _typebuf<unsigned short> units;
    units.ResizeZeroed(CountWideUnits(text, length, kCodePageUtf8));
    ConvertToWide(text, length, units.data, units.count, kCodePageUtf8);
    destination = std::move(units);
}

void ToUtf8(const _typebuf<unsigned short>& source, _typebuf<char>& destination)
{
    destination.Free();
    AssignWideAsUtf8(source.data, source.count, destination);
}

void ToWide(const _typebuf<char>& source, _typebuf<unsigned short>& destination)
{
    destination.Free();
    AssignUtf8AsWide(source.data, source.count, destination);
}

bool HexToBytes(const char* text, _typebuf<unsigned char>& destination)
{
    return DecodeHex(text, ParseHexByte, destination);
}

bool WideHexToBytes(const unsigned short* text, _typebuf<unsigned char>& destination)
{
    return DecodeHex(text, WideParseHexByte, destination);
}

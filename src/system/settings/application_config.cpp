#include "system/settings/application_config.h"

#include "base/byte_order.h"
#include "base/text/formatted.h"
#include "base/text/numbers.h"

#include <cstring>

bool cApplicationConfig::GetBinary(const char* key, _typebuf<unsigned char>& value)
{
    const Handle node = FindPath(key, false);
    return node && ReadWholeValue(node, value);
}

bool cApplicationConfig::GetInteger(const char* key, uint64_t& value)
{
    const Handle node = FindPath(key, false);
    if (!node)
        return false;
    if (IsTextMode()) {
        _guardchar<char> text;
        if (!ReadText(text, node))
            return false;
        value = ParseInt64(text.Text());
        return true;
    }
    unsigned char bytes[sizeof value] = {};
    int64_t size = 0;
    if (!GetValueSize(node, size) || size < 1 || size > std::ssize(bytes) || !ReadValue(bytes, size, node))
        return false;
    value = LoadInteger<uint64_t>(bytes, std::endian::little);
    return true;
}

bool cApplicationConfig::GetString(const char* key, _guardchar<char>& value)
{
    const Handle node = FindPath(key, false);
    if (!node)
        return false;
    if (IsTextMode())
        return ReadText(value, node);
    _typebuf<unsigned char> bytes;
    if (!ReadWholeValue(node, bytes))
        return false;
    value = std::string_view(reinterpret_cast<const char*>(bytes.data), bytes.Size());
    return true;
}

uint16_t cApplicationConfig::GetU16(const char* key)
{
    return static_cast<uint16_t>(GetU64(key));
}

uint32_t cApplicationConfig::GetU32(const char* key)
{
    return static_cast<uint32_t>(GetU64(key));
}

uint64_t cApplicationConfig::GetU64(const char* key)
{
    uint64_t value = 0;
    GetInteger(key, value);
    return value;
}

bool cApplicationConfig::SetBinary(const char* key, const void* data, int64_t size)
{
    const Handle node = IsTextMode() ? nullptr : FindPath(key, true);
    return node && WriteValue(data, size, node);
}

bool cApplicationConfig::SetU16(const char* key, uint16_t value)
{
    return SetInteger(key, value, sizeof value, value);
}

bool cApplicationConfig::SetU32(const char* key, uint32_t value)
{
    return SetInteger(key, value, sizeof value, static_cast<int32_t>(value));
}

bool cApplicationConfig::SetU64(const char* key, uint64_t value)
{
    return SetInteger(key, value, sizeof value, static_cast<int64_t>(value));
}

bool cApplicationConfig::SetString(const char* key, const char* text, int64_t length)
{
    if (!IsTextMode())
        return SetBinary(key, text, !text ? 0 : length < 0 ? static_cast<int64_t>(std::strlen(text)) : length);
    const Handle node = FindPath(key, true);
    return node && WriteText(text, length, node);
}

cApplicationConfig::Handle cApplicationConfig::FindPath(const char* key, bool create)
{
    Handle node = GetRoot();
    if (!key || !*key)
        return node;
    _guardchar<char> components(key);
    for (char* rest = components.text; rest && node;)
        node = FindChild(strsep(&rest, "/"), node, create);
    return node;
}

bool cApplicationConfig::ReadWholeValue(Handle node, _typebuf<unsigned char>& value)
{
    int64_t size = 0;
    if (!GetValueSize(node, size))
        return false;
    value.Resize(size);
    return size == 0 || ReadValue(value.data, size, node);
}

bool cApplicationConfig::SetInteger(const char* key, uint64_t value, int64_t size, long long shownInText)
{
    if (IsTextMode()) {
        char text[40];
        PrintFormatted(text, sizeof text, "%lld", shownInText);
        return SetString(key, text);
    }
    unsigned char bytes[sizeof value];
    StoreInteger(bytes, value, std::endian::little);
    return SetBinary(key, bytes, size);
}

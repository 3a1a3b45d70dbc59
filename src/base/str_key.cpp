#include "base/str_key.h"

#include "base/buffer_text.h"
#include "base/byte_order.h"

#include <cstring>

namespace {

constexpr int kWordSize = sizeof(uint32_t);

std::string_view ViewOf(const char* text, int64_t length)
{
    if (!text)
        return {};
    return length < 0 ? std::string_view(text) : std::string_view(text, static_cast<size_t>(length));
}

} // namespace

cStrKey::cStrKey(std::string_view text)
{
    if (text.empty())
        return;
    m_words.Resize(static_cast<int64_t>((text.size() + kWordSize - 1) / kWordSize));
    m_words[m_words.count - 1] = 0;
    std::memcpy(m_words.data, text.data(), text.size());
    for (uint32_t& word : m_words)
        word = LoadInteger<uint32_t>(&word, std::endian::big);
}

cStrKey::cStrKey(const char* text, int64_t length) : cStrKey(ViewOf(text, length)) {}

cStrKey::cStrKey(const unsigned short* text, int64_t length)
{
    _typebuf<char> bytes;
    AssignWideAsUtf8(text, length, bytes);
    *this = std::string_view(bytes.data, bytes.Size());
    // The length may have included the terminator.
    if (!IsEmpty() && m_words[m_words.count - 1] == 0)
        m_words.ResizeKeeping(m_words.count - 1);
}

cStrKey& cStrKey::AssignUnlessEmpty(cStrKey key)
{
    if (!key.IsEmpty())
        *this = std::move(key);
    return *this;
}

int cStrKey::TextLength() const
{
    if (IsEmpty())
        return 0;
    const int padding = std::countr_zero(m_words[m_words.count - 1]) / 8;
    return ByteSize() - std::min(padding, kWordSize - 1);
}

void cStrKey::ToBytes(_typebuf<unsigned char>& bytes) const
{
    bytes.Resize(ByteSize());
    WriteBytes(bytes.data);
}

void cStrKey::WriteBytes(void* destination) const
{
    auto* out = static_cast<unsigned char*>(destination);
    for (const uint32_t word : m_words) {
        StoreInteger(out, word, std::endian::big);
        out += kWordSize;
    }
}

_guardchar<char> cStrKey::ToText() const
{
    _guardchar<char> text;
    WriteBytes(text.Allocate(ByteSize()));
    return text;
}

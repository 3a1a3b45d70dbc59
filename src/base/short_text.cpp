#include "base/short_text.h"

#include "base/text/conversions.h"
#include "base/text/text_functions.h"

namespace {

template <typename Char>
int16_t ShortLength(const Char* source, int16_t count)
{
    return source ? static_cast<int16_t>(std::clamp<int64_t>(TextLength(source, count), 0, INT16_MAX)) : 0;
}

} // namespace

void sShortText::Assign(const char* source, int16_t count)
{
    count = ShortLength(source, count);
    text.AssignN(count > 0 ? source : nullptr, count);
    length = count;
}

void sShortText::AssignWide(const unsigned short* source, int16_t count)
{
    count = ShortLength(source, count);
    text.AssignUtf8FromWide(source, count);
    length = count;
    if (text.IsEmpty())
        Clear();
}

char* sShortText::CopyTo(char* buffer, int64_t size) const
{
    CopyBounded(buffer, size, text.Text());
    return buffer;
}

unsigned short* sShortText::CopyToWide(unsigned short* buffer, int64_t capacity) const
{
    Utf8ToWideText(text.Text(), -1, buffer, capacity);
    return buffer;
}

// The code-page converters and the parsers of small texts.
#include "base/charset/converter_checks.h"
#include "base/guardchar.h"
#include "base/text/compose.h"
#include "base/text/date_text.h"
#include "base/text/entities.h"
#include "base/text/header_value.h"
#include "base/text/numbers.h"
#include "base/text/percent_decode.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span bytes(reinterpret_cast<const char*>(data), size);
    // An odd last byte is left out: five bytes give two units.
    std::vector<unsigned short> units(size / 2);
    // Copied bytewise, because the input need not be aligned for 16-bit reads.
    std::copy_n(data, units.size() * 2, reinterpret_cast<uint8_t*>(units.data()));
    // The last byte picks a capacity from 0 to 31, so 65 gives 1. Empty input has no last byte and
    // gets 0.
    const int capacity = size ? data[size - 1] % 32 : 0;
    if (!EveryFamilyConvertsConsistently(bytes, capacity) || !EveryFamilyConvertsConsistently(units, capacity))
        std::abort();

    _guardchar<char> result;
    // The parity of the input's length picks the code page, so no byte is spent on the choice.
    DecodeHeaderValue(bytes.data(), std::ssize(bytes), result, size % 2 ? kCodePageUtf8 : kCodePageShiftJis);
    DecodeEntities(bytes.data(), std::ssize(bytes), result, kCodePageUtf8);
    ComposeUtf8(bytes.data(), std::ssize(bytes), result);
    ComposeWideToUtf8(units.data(), std::ssize(units), result, size % 2);

    // The parsers below are given no length, and the raw input need not end in a zero, so they
    // work on this string instead.
    const _guardchar<char> text(bytes.data(), std::ssize(bytes));
    uint32_t seconds;
    unsigned char guid[16];
    PercentDecodeToString(text.Text(), result);
    ParseDateText(text.Text(), seconds);
    ParseSignedInt64(text.Text());
    ParseGuid(text.Text(), guid);
    return 0;
}

#include "lang/string_table.h"

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "lang/lang_lock.h"

namespace {

constexpr uint16_t kAbsentText = 0xFFFF;
constexpr int64_t kMaxTexts = 0xFFFF;

} // namespace

const char* GetTableString(const cStringTable* table, int64_t id)
{
    const cSafeCriticalSectionAccess access(LangLock());
    return table && id >= 0 && id < table->count ? (*table)[id].text : nullptr;
}

void ClearStringTable(cStringTable& table)
{
    table.Free();
}

bool BuildStringTable(cStringTable& table, const _ordtree<int, _guardchar<char>>& texts)
{
    if (texts.IsEmpty() || texts.First()->key < 0)
        return false;
    table.Resize(int64_t{texts.Last()->key} + 1);
    for (const auto& [id, text] : texts)
        table[id] = text;
    return true;
}

bool DecodeStringTable(cStringTable& table, std::span<const unsigned char> value)
{
    cByteReader in(value);
    const uint16_t count = in.U16();
    cByteReader lengths = in.Take(count * sizeof(uint16_t));
    if (count == 0 || in.Failed())
        return false;

    cStringTable decoded(count);
    for (_guardchar<char>& text : decoded)
        if (const uint16_t length = lengths.U16(); length != kAbsentText)
            text = in.Text(length);
    if (in.Failed())
        return false;
    table = std::move(decoded);
    return true;
}

bool EncodeStringTable(const cStringTable& table, _typebuf<unsigned char>& out)
{
    if (table.IsEmpty() || table.count > kMaxTexts)
        return false;
    cByteWriter value;
    value.U16(static_cast<uint16_t>(table.count));
    for (const _guardchar<char>& text : table) {
        if (text.Length() >= kAbsentText)
            return false;
        value.U16(text.IsNull() ? kAbsentText : static_cast<uint16_t>(text.Length()));
    }
    for (const _guardchar<char>& text : table)
        value.Text(text.View());
    out.Assign(value.Span());
    return true;
}

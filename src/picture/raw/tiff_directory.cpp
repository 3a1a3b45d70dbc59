#include "picture/raw/tiff_directory.h"

namespace {

enum eType {
    kByte = 1,
    kAscii,
    kShort,
    kLong,
    kRational,
    kSignedByte,
    kUndefined,
    kSignedShort,
    kSignedLong,
    kSignedRational,
    kFloat,
    kDouble,
    kDirectory,
    kTypeCount
};

constexpr uint8_t kTypeSizes[kTypeCount] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
constexpr size_t kEntrySize = 12;

cByteReader ValueAt(const sTiffEntry& entry, uint32_t index)
{
    return entry.values.Sub(uint64_t(index) * kTypeSizes[entry.type], kTypeSizes[entry.type]);
}

template <typename Term>
std::optional<double> ReadFraction(cByteReader value)
{
    const double numerator = value.Integer<Term>(value.Order());
    const double denominator = value.Integer<Term>(value.Order());
    return denominator != 0 ? std::optional(numerator / denominator) : std::nullopt;
}

} // namespace

std::optional<uint32_t> sTiffEntry::Unsigned(uint32_t index) const
{
    cByteReader value = ValueAt(*this, index);
    if (value.Failed())
        return std::nullopt;
    switch (type) {
    case kByte:
        return value.U8();
    case kShort:
        return value.U16();
    case kLong:
    case kDirectory:
        return value.U32();
    default:
        return std::nullopt;
    }
}

std::optional<double> sTiffEntry::Number(uint32_t index) const
{
    if (type == kRational)
        return ReadFraction<uint32_t>(ValueAt(*this, index));
    if (type == kSignedRational)
        return ReadFraction<int32_t>(ValueAt(*this, index));
    return Unsigned(index);
}

std::optional<std::string_view> sTiffEntry::Text() const
{
    if (type != kAscii)
        return std::nullopt;
    const std::string_view text = cByteReader(values).Text(values.Size());
    return text.substr(0, text.find('\0'));
}

cTiffDirectory::cTiffDirectory(const cByteReader& block, uint32_t offset)
{
    cByteReader in = block;
    in.Seek(offset);
    for (int left = in.U16(); left > 0; --left) {
        if (!in.Has(kEntrySize))
            return;
        sTiffEntry entry;
        entry.tag = in.U16();
        entry.type = in.U16();
        const uint64_t size = uint64_t(in.U32()) * (entry.type < kTypeCount ? kTypeSizes[entry.type] : 0);
        // Values that fit stand in place of their offset.
        const uint32_t inPlace = in.Position();
        const uint32_t elsewhere = in.U32();
        entry.offset = size <= sizeof elsewhere ? inPlace : elsewhere;
        entry.values = block.Sub(entry.offset, size);
        if (entry.values.Size() > 0)
            m_entries.push_back(entry);
    }
    m_next = in.U32();
}

sTiffEntry cTiffDirectory::operator[](int tag) const
{
    const auto found = std::ranges::find(m_entries, tag, &sTiffEntry::tag);
    return found != m_entries.end() ? *found : sTiffEntry();
}

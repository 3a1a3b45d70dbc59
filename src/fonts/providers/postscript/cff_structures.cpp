/*
 * Parses the two building blocks of CFF data. An INDEX becomes a sorted list of offsets, from
 * which entries are cut without copying the list. A DICT is read as operands followed by their
 * operator, and Apply stores each value only after checking its operand count and range. A DICT
 * can be read into a struct that already holds another one's values, and the fields it doesn't
 * mention keep theirs.
 */
#include "fonts/providers/postscript/cff_structures.h"

#include "fonts/providers/postscript/tokens.h"

namespace {

enum eDictOperator {
    kFullName = 2,
    kFamilyName = 3,
    kWeight = 4,
    kFontBBox = 5,
    kCharset = 15,
    kEncoding = 16,
    kCharStrings = 17,
    kPrivate = 18,
    kSubrs = 19,
    kItalicAngle = Escaped(2),
    kUnderlinePosition = Escaped(3),
    kUnderlineThickness = Escaped(4),
    kCharstringType = Escaped(6),
    kFontMatrix = Escaped(7),
    kRos = Escaped(30),
};

// Inclusive ranges. These operators fail the DICT, while other unknown ones are skipped with their
// operands.
constexpr std::pair<int, int> kReservedOperators[] = {
    {22, 27}, {31, 31}, {Escaped(15), Escaped(16)}, {Escaped(24), Escaped(29)}};

template <typename Number>
bool StoreInRange(float value, double least, double most, Number& out)
{
    // Written as a negated test so that NaN fails too. The limit of INT32_MAX keeps the cast
    // defined, whatever the caller's upper bound is.
    if (!(value >= least && value <= std::min<double>(most, INT32_MAX)))
        return false;
    out = static_cast<Number>(value);
    return true;
}

} // namespace

bool cCffIndex::Read(cFontFile& file, uint64_t position)
{
    *this = {};
    cFontBytes head = file.Read(position, sizeof(uint16_t));
    const uint32_t count = head.U16();
    // An empty INDEX is just its 2-byte count. End() adds 1 to this and so gives position + 2.
    m_beforeData = position + 1;
    if (count == 0)
        return head.Ok();
    const uint32_t offsetSize = file.Read(position + sizeof(uint16_t), 1).U8();
    if (offsetSize < 1 || offsetSize > sizeof(uint32_t))
        return false;

    // There is one offset more than entries; the last one marks the end of the data.
    cFontBytes offsets = file.Read(position + sizeof(uint16_t) + 1, (count + 1) * offsetSize);
    while (!offsets.AtEnd()) {
        uint32_t& offset = m_offsets.emplace_back();
        // Offsets are big-endian and 1 to 4 bytes wide: the bytes 1 and 44 give 300.
        for (const unsigned char byte : offsets.Bytes(offsetSize))
            offset = offset << 8 | byte;
    }
    // Offsets start at 1, so this is the byte before the data. At position 100, two entries with
    // 1-byte offsets fill 103 to 105; the data starts at 106 and this is 105.
    m_beforeData = position + sizeof(uint16_t) + offsets.Size();
    // Sorted offsets keep the lengths from going negative, and the last one then bounds all
    // entries within the file.
    return offsets.Ok() && std::ranges::is_sorted(m_offsets) && file.Has(m_beforeData, m_offsets.back());
}

bool cCffIndex::ReadWithData(cFontFile& file, uint64_t position)
{
    if (!Read(file, position))
        return false;
    // Starts at the byte before the data, so the stored offsets index m_data directly.
    m_data = file.Read(m_beforeData, End() - m_beforeData);
    return m_data.Ok();
}

sGlyphLocation cCffIndex::Location(int entry) const
{
    // The entry must be from 0 to Count() - 1; nothing is checked here.
    return {m_beforeData + m_offsets[entry], m_offsets[entry + 1] - m_offsets[entry]};
}

cByteReader cCffIndex::Entry(int64_t entry) const
{
    // Takes 64 bits because callers subtract a base or add a bias, which can lead below 0 or past
    // the end.
    return entry >= 0 && entry < Count() ? m_data.Sub(m_offsets[entry], Location(entry).length) : cFontBytes();
}

std::string_view cCffIndex::Text(int64_t entry) const
{
    cByteReader in = Entry(entry);
    return in.Text(in.Remaining());
}

bool sCffDict::Read(cByteReader in, uint64_t dataSize)
{
    std::vector<float> operands;
    while (!in.AtEnd()) {
        const auto token = DecodeType1Token(in, true);
        if (!token)
            return false;
        // The marker of a real number arrives as an operator but begins an operand, whose digits
        // ParseCffReal takes from the same reader.
        if (token->isOperator && token->value != kRealNumberOperator) {
            if (!Apply(token->value, operands, dataSize))
                return false;
            operands.clear();
            continue;
        }
        const auto number = token->isOperator ? ParseCffReal(in) : std::optional<float>(token->value);
        if (!number)
            return false;
        operands.push_back(*number);
    }
    // Operands without an operator behind them make the DICT invalid.
    return in.Ok() && operands.empty();
}

bool sCffDict::Apply(int code, std::span<const float> s, uint64_t dataSize)
{
    const auto store = [&](auto& field, double least, double most) {
        return s.size() == 1 && StoreInRange(s[0], least, most, field);
    };
    const auto storeReal = [&](auto& field) {
        if (s.size() == 1)
            field = s[0];
        return s.size() == 1;
    };
    switch (code) {
    case kFullName:
        return store(fullName, 1, INT32_MAX);
    case kFamilyName:
        return store(familyName, 1, INT32_MAX);
    case kWeight:
        // A weight that can't be used is ignored, unlike the other values, which fail the DICT.
        store(weight, 1, INT32_MAX);
        return true;
    case kCharset:
        return store(charset, 0, dataSize);
    case kEncoding:
        return store(encoding, 0, dataSize);
    case kCharStrings:
        return store(charStrings, 1, dataSize);
    case kSubrs:
        return store(subrs, 1, dataSize);
    case kCharstringType:
        return store(charStringType, INT32_MIN, INT32_MAX);
    case kPrivate:
        // The size comes before the offset: 120 and 2000 mean 120 bytes at 2000. The offset is not
        // looked at when the size is 0.
        return s.size() == 2 && StoreInRange(s[0], 0, dataSize, privateSize) &&
               (privateSize == 0 || StoreInRange(s[1], 1, dataSize, privateOffset));
    case kItalicAngle:
        return storeReal(italicAngle);
    case kUnderlinePosition:
        return storeReal(underlinePosition);
    case kUnderlineThickness:
        return storeReal(underlineThickness);
    case kFontBBox:
        if (s.size() == 4)
            box = {s[0], s[1], s[2], s[3]};
        return s.size() == 4;
    case kFontMatrix:
        if (s.size() == 6)
            matrix = {s[0], s[1], s[2], s[3], s[4], s[5]};
        return s.size() == 6;
    case kRos:
        // The operator's presence alone marks the font; its operands are not kept.
        isCidKeyed = true;
        return true;
    default:
        return std::ranges::none_of(kReservedOperators,
                                    [code](auto range) { return code >= range.first && code <= range.second; });
    }
}

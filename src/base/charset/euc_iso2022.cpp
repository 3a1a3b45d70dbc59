/*
 * Decodes EUC and ISO-2022 text one character at a time and leaves the looping, the counting and
 * the terminator to the shared decoder loop. The EUC decoders are plain functions, because each
 * character there shows its own set by its top bits. The ISO-2022 decoders are objects that
 * remember which set the last escape sequence chose. All of them bring a character down to a row
 * and a cell or a single byte, and look that up in one set.
 */
#include "base/charset/euc_iso2022.h"

#include "base/charset/character_sets.h"
#include "base/charset/code_page.h"
#include "base/charset/decoder_loop.h"

namespace {

constexpr uint8_t kShiftOut = 0x0E;
constexpr uint8_t kShiftIn = 0x0F;
constexpr uint8_t kEscape = 0x1B;
constexpr uint8_t kSingleShift2 = 0x8E;
constexpr uint8_t kSingleShift3 = 0x8F;
constexpr uint8_t kTopBit = 0x80;

using SetLookUp = bool (*)(unsigned short& unit, const unsigned char* bytes, int64_t available);

// The int result leaves room for kUndecodable beside all 16-bit units.
int LookUp(SetLookUp set, uint8_t row, uint8_t cell)
{
    const unsigned char bytes[] = {row, cell};
    unsigned short unit = 0;
    return set(unit, bytes, sizeof bytes) ? unit : kUndecodable;
}

int Ascii(uint8_t byte)
{
    return byte < kTopBit ? byte : kUndecodable;
}

// Differs from ASCII in two places: 0x5C is the yen sign and 0x7E the overline.
int Jis0201Roman(uint8_t byte)
{
    constexpr int kYenSign = 0x00A5, kOverline = 0x203E;
    return byte == '\\' ? kYenSign : byte == '~' ? kOverline : Ascii(byte);
}

int Jis0201Katakana(uint8_t byte)
{
    // Maps 0x21 to 0xFF61 and 0x5F to 0xFF9F, the half-width katakana block.
    constexpr int kHalfWidthOffset = 0xFF40;
    return byte >= 0x21 && byte <= 0x5F ? byte + kHalfWidthOffset : kUndecodable;
}

// Flipping the top bit of a byte that lacks it puts the byte outside every set.
int EucPair(SetLookUp set, uint8_t lead, uint8_t trail)
{
    return LookUp(set, lead ^ kTopBit, trail ^ kTopBit);
}

// A byte below 0x80 stands for itself, which also passes the terminator on. The second byte is
// read just for a pair: 0xB0 0xA1 is looked up as row 0x30, cell 0x21.
int DecodePlainEuc(cByteReader& in, SetLookUp set)
{
    const uint8_t lead = in.U8();
    return lead < kTopBit ? lead : EucPair(set, lead, in.U8());
}

int DecodeEucCn(cByteReader& in)
{
    return DecodePlainEuc(in, Gb2312ToWide);
}

int DecodeEucKr(cByteReader& in)
{
    // The wrapper fits a look-up that takes no length to the common signature. LookUp hands over
    // two bytes, so the length can be ignored.
    return DecodePlainEuc(
        in, [](unsigned short& unit, const unsigned char* bytes, int64_t) { return KsX1001ToWide(unit, bytes); });
}

// The last ten rows of both Japanese sets are the user's, and map to private-use characters.
int EucJpPair(SetLookUp set, int firstPrivateUnit, uint8_t lead, uint8_t trail)
{
    constexpr int kFirstUserLead = 0xF5, kFirstByte = 0xA1, kLastByte = 0xFE;
    if (lead < kFirstUserLead || lead > kLastByte || trail < kFirstByte || trail > kLastByte)
        return EucPair(set, lead, trail);
    // A row has 94 cells, so 0xF6 0xA2 gives 0xE000 + 94 + 1 = 0xE05F. Ten rows take 940 units,
    // which is why the range of the second set starts at 0xE3AC, right behind the first.
    return firstPrivateUnit + (lead - kFirstUserLead) * (kLastByte - kFirstByte + 1) + (trail - kFirstByte);
}

int DecodeEucJp(cByteReader& in)
{
    constexpr int kFirstPrivateOfJis0208 = 0xE000, kFirstPrivateOfJis0212 = 0xE3AC;
    const uint8_t first = in.U8();
    if (first < kTopBit)
        return first;
    const uint8_t second = in.U8();
    // One katakana byte follows: 0x8E 0xB1 becomes 0x31 and then 0xFF71. A second byte without its
    // top bit gains it here and falls outside the katakana range.
    if (first == kSingleShift2)
        return Jis0201Katakana(second ^ kTopBit);
    // The prefix makes this a three-byte character, whose lead is the second byte.
    if (first == kSingleShift3)
        return EucJpPair(Jis0212ToWide, kFirstPrivateOfJis0212, second, in.U8());
    return EucJpPair(Jis0208ToWide, kFirstPrivateOfJis0208, first, second);
}

bool TakeSequence(cByteReader& in, std::string_view sequence)
{
    // Skips nothing unless the whole sequence is there, so the caller can try the next one at the
    // same place.
    return in.StartsWith(sequence) && in.Skip(sequence.size());
}

// Keeps the chosen set from one character to the next, so one object must decode a text from its
// start, and a new text needs a new object.
class cIso2022JpDecoder
{
public:
    int operator()(cByteReader& in)
    {
        uint8_t byte;
        // Escape sequences yield no unit, so any number of them is taken before the character. An
        // unknown one ends the text.
        while ((byte = in.U8()) == kEscape)
            if (!Designate(in))
                return kUndecodable;
        // Tested before the set is used, since a two-byte set would take the zero for a row and
        // read on.
        if (byte == 0)
            return 0;
        return m_set->pairs ? LookUp(m_set->pairs, byte, in.U8()) : m_set->singles(byte);
    }

private:
    // Exactly one of the two functions is set, and it tells whether a character takes one byte or
    // two.
    struct sDesignation {
        std::string_view sequence; // after the escape byte
        int (*singles)(uint8_t);
        SetLookUp pairs;
    };

    static constexpr sDesignation kDesignations[] = {
        {"(B", Ascii, nullptr},         {"(J", Jis0201Roman, nullptr},  {"(I", Jis0201Katakana, nullptr},
        {"$@", nullptr, Jis0208ToWide}, {"$B", nullptr, Jis0208ToWide}, {"$(D", nullptr, Jis0212ToWide},
    };

    bool Designate(cByteReader& in)
    {
        for (const sDesignation& designation : kDesignations)
            if (TakeSequence(in, designation.sequence)) {
                m_set = &designation;
                return true;
            }
        return false;
    }

    // Text starts in ASCII. The pointer goes to a static table, so the decoder can be copied
    // freely.
    const sDesignation* m_set = &kDesignations[0];
};

// Holds two designated sets and a shift state. G1 is used for as long as the text is shifted out,
// G2 for one character after an escape and "N".
class cIso2022CnDecoder
{
public:
    int operator()(cByteReader& in)
    {
        uint8_t byte;
        while ((byte = in.U8()) == kEscape || byte == kShiftOut || byte == kShiftIn) {
            // Must come before Designate, which doesn't know this sequence. The shift state stays
            // as it was.
            if (byte == kEscape && TakeSequence(in, "N"))
                return ReadFromG2(in);
            if (!(byte == kEscape ? Designate(in) : Shift(byte)))
                return kUndecodable;
        }
        // A zero goes to Ascii even while shifted out, and so ends the text instead of starting a
        // pair.
        return m_shiftedOut && byte != 0 ? LookUp(m_g1, byte, in.U8()) : Ascii(byte);
    }

private:
    // Choosing a set doesn't shift to it. If the text is already shifted out, a new G1 applies
    // from the next character.
    bool Designate(cByteReader& in)
    {
        if (TakeSequence(in, "$)A"))
            m_g1 = Gb2312ToWide;
        else if (TakeSequence(in, "$)G"))
            m_g1 = Cns1ToWide;
        else if (TakeSequence(in, "$*H"))
            m_g2 = Cns2ToWide;
        else
            return false;
        return true;
    }

    bool Shift(uint8_t byte)
    {
        m_shiftedOut = byte == kShiftOut;
        // Shifting out before a G1 is chosen fails and ends the text, so LookUp never gets a null
        // set. Shifting in can't fail.
        return !m_shiftedOut || m_g1;
    }

    int ReadFromG2(cByteReader& in) const
    {
        if (!m_g2)
            return kUndecodable;
        const uint8_t row = in.U8();
        return row == 0 ? 0 : LookUp(m_g2, row, in.U8());
    }

    bool m_shiftedOut = false;
    SetLookUp m_g1 = nullptr;
    SetLookUp m_g2 = nullptr;
};

// Pairs each converter with its count, so that the two functions below accept the same code pages.
// Others give 0.
constexpr struct {
    int codePage;
    int64_t (*convert)(const char* source, int64_t length, unsigned short* destination, int64_t capacity);
    int64_t (*count)(const char* source, int64_t length);
} kCodePages[] = {
    {kCodePageIso2022Jp, Iso2022JpToWide, CountIso2022JpUnits},
    {kCodePageIso2022Cn, Iso2022CnToWide, CountIso2022CnUnits},
    {kCodePageEucJp, EucJpToWide, CountEucJpUnits},
    {kCodePageEucCn, EucCnToWide, CountEucCnUnits},
    {kCodePageEucKr, EucKrToWide, CountEucKrUnits},
};

} // namespace

int64_t EucIso2022ToWide(unsigned short* destination, int64_t capacity, const char* source, int64_t length,
                         int codePage)
{
    for (const auto& page : kCodePages)
        if (page.codePage == codePage)
            return page.convert(source, length, destination, capacity);
    return 0;
}

int64_t CountEucIso2022Units(const char* source, int64_t length, int codePage)
{
    for (const auto& page : kCodePages)
        if (page.codePage == codePage)
            return page.count(source, length);
    return 0;
}

int64_t EucJpToWide(const char* source, int64_t length, unsigned short* destination, int64_t capacity)
{
    return DecodeWith(DecodeEucJp, source, length, destination, capacity);
}

int64_t EucCnToWide(const char* source, int64_t length, unsigned short* destination, int64_t capacity)
{
    return DecodeWith(DecodeEucCn, source, length, destination, capacity);
}

int64_t EucKrToWide(const char* source, int64_t length, unsigned short* destination, int64_t capacity)
{
    return DecodeWith(DecodeEucKr, source, length, destination, capacity);
}

int64_t Iso2022JpToWide(const char* source, int64_t length, unsigned short* destination, int64_t capacity)
{
    // A new decoder for each call: no set or shift state carries over when a text is converted in
    // parts.
    return DecodeWith(cIso2022JpDecoder(), source, length, destination, capacity);
}

int64_t Iso2022CnToWide(const char* source, int64_t length, unsigned short* destination, int64_t capacity)
{
    return DecodeWith(cIso2022CnDecoder(), source, length, destination, capacity);
}

int64_t CountEucJpUnits(const char* source, int64_t length)
{
    return CountWith(DecodeEucJp, source, length);
}

int64_t CountEucCnUnits(const char* source, int64_t length)
{
    return CountWith(DecodeEucCn, source, length);
}

int64_t CountEucKrUnits(const char* source, int64_t length)
{
    return CountWith(DecodeEucKr, source, length);
}

int64_t CountIso2022JpUnits(const char* source, int64_t length)
{
    return CountWith(cIso2022JpDecoder(), source, length);
}

int64_t CountIso2022CnUnits(const char* source, int64_t length)
{
    return CountWith(cIso2022CnDecoder(), source, length);
}

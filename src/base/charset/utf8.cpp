/*
 * Converts between UTF-8 and UTF-16, counts the size of either result, and checks and splits UTF-8
 * text. Conversion and counting share the same character readers, and take ASCII in blocks of
 * eight before going on character by character. A byte that starts no usable sequence is read as
 * the Latin-1 character of its value, and a lone surrogate is kept as a three-byte sequence. The
 * variants with positions also record, for each source element, where its character lies in the
 * output, and skip the block path for that.
 */
#include "base/charset/utf8.h"

#include "base/text/text_span.h"

#include <cstring>

namespace {

using Bytes = std::span<const char>;
using Units = std::span<const unsigned short>;

constexpr char32_t kFirstNonAscii = 0x80;
constexpr char32_t kFirstSupplementary = 0x10000;
constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr unsigned short kFirstHighSurrogate = 0xD800;
constexpr unsigned short kFirstLowSurrogate = 0xDC00;

// A character and the number of source elements that it takes.
struct sCharacter {
    char32_t value;
    int size;
};

// ASCII is found and copied a block at a time.
constexpr int kBlockSize = 8;

template <typename Char>
bool StartsWithAsciiBlock(std::span<const Char> text)
{
    if (text.size() < kBlockSize)
        return false;
    // Has a bit set wherever an element of 0x80 or more would have one: the top bit of a byte, or
    // the upper nine bits of a unit.
    constexpr uint64_t kNonAsciiBits = sizeof(Char) == 1 ? 0x8080808080808080 : 0xFF80FF80FF80FF80;
    uint64_t words[sizeof(Char)];
    std::memcpy(words, text.data(), sizeof words);
    // Eight bytes fill one word, which is then combined with itself. Eight units fill two.
    return !((words[0] | words[sizeof(Char) - 1]) & kNonAsciiBits);
}

// Copies the blocks of ASCII at the start of the text, as far as there is room, passes them and gives their size.
template <typename Char, typename Out>
int64_t CopyAsciiBlocks(std::span<const Char>& text, Out* destination, int64_t room)
{
    int64_t copied = 0;
    // A remainder of under eight elements, or too little room, is left to the character path of
    // the caller.
    for (; room - copied >= kBlockSize && StartsWithAsciiBlock(text); copied += kBlockSize) {
        Char block[kBlockSize]; // a copy can't overlap the destination, which lets the compiler convert it at once
        std::memcpy(block, text.data(), sizeof block);
        std::copy_n(block, kBlockSize, destination + copied);
        text = text.subspan(kBlockSize);
    }
    return copied;
}

// 1 for a byte that starts no sequence.
int SequenceSize(unsigned char lead)
{
    return lead < 0xC0 || lead >= 0xF8 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

sCharacter ReadCharacter(Bytes text)
{
    const unsigned char lead = text.front();
    // The fallback for each failure below. It takes one byte, so reading resumes right behind the
    // lead byte: 0xE9 before a space gives U+00E9 and then the space.
    const sCharacter latin1{lead, 1};
    const int size = SequenceSize(lead);
    if (size == 1 || size > std::ssize(text))
        return latin1;
    // Keeps the lead's payload: five bits for two bytes, four for three, three for four. For E2 82
    // AC the value grows from 0x2 to 0x82 to 0x20AC.
    char32_t value = lead & (0x7F >> size);
    for (int i = 1; i < size; ++i) {
        if ((text[i] & 0xC0) != 0x80)
            return latin1;
        value = value << 6 | (text[i] & 0x3F);
    }
    // Three-byte surrogates aren't refused here. RoomNeeded counts on meeting them.
    if (size == 4 && (value < kFirstSupplementary || value > kLastCodePoint))
        return latin1;
    return {value, size};
}

sCharacter ReadCharacter(Units text)
{
    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A surrogate without its partner is
    // returned as it is, with size 1.
    if (IsHighSurrogate(text[0]) && text.size() > 1 && IsLowSurrogate(text[1]))
        return {kFirstSupplementary + ((text[0] - kFirstHighSurrogate) << 10) + (text[1] - kFirstLowSurrogate), 2};
    return {text[0], 1};
}

int UnitCount(char32_t value)
{
    return value < kFirstSupplementary ? 1 : 2;
}

int ByteCount(char32_t value)
{
    return value < kFirstNonAscii ? 1 : value < 0x800 ? 2 : value < kFirstSupplementary ? 3 : 4;
}

void WriteUnits(char32_t value, unsigned short* destination)
{
    if (value < kFirstSupplementary) {
        destination[0] = static_cast<unsigned short>(value);
        return;
    }
    // The offset has to go before the high ten bits are taken. It doesn't touch the low ten:
    // 0x1F600 gives D83D and DE00.
    destination[0] = static_cast<unsigned short>(kFirstHighSurrogate + ((value - kFirstSupplementary) >> 10));
    destination[1] = static_cast<unsigned short>(kFirstLowSurrogate + (value & 0x3FF));
}

// Writes the first `count` bytes of the character's sequence.
void WriteBytes(char32_t value, char* destination, int count)
{
    constexpr unsigned char kLeadMarks[] = {0x00, 0xC0, 0xE0, 0xF0};
    // The lead byte is made for the full length even when fewer bytes are written. U+20AC has two
    // following bytes and gives E2 82 AC, or E2 82 for a count of 2.
    const int following = ByteCount(value) - 1;
    destination[0] = static_cast<char>(kLeadMarks[following] | value >> 6 * following);
    for (int i = 1; i < count; ++i)
        destination[i] = static_cast<char>(0x80 | (value >> 6 * (following - i) & 0x3F));
}

// A pair also arrives as two three-byte sequences, and needs its room as a whole then too.
int RoomNeeded(sCharacter character, Bytes rest)
{
    // Each half counts as one unit by itself, so without this test the output could end between
    // them.
    const bool startsPair =
        IsHighSurrogate(character.value) && !rest.empty() && IsLowSurrogate(ReadCharacter(rest).value);
    return startsPair ? 2 : UnitCount(character.value);
}

// Whether a lead byte of a 16-bit character had to stand for itself.
bool LacksContinuation(sCharacter character)
{
    // Only consulted when positions are wanted. Decoding then stops at such a byte instead of
    // writing it as Latin-1.
    return character.size == 1 && character.value >= 0xC0 && character.value < 0xF0;
}

enum class eCut { InsideCharacter, BetweenCharacters };

// Serves all three encoders. The cut decides what happens to a character that doesn't fit, and
// positions may be null.
uint64_t Encode(const unsigned short* source, int64_t length, char* destination, int64_t capacity, eCut cut,
                uint32_t* positions)
{
    if (!source || !destination)
        return 0;
    Units text = TextSpan(source, length);
    int64_t written = 0;
    while (true) {
        // Blocks would pass eight units without filling in their positions.
        if (!positions)
            written += CopyAsciiBlocks(text, destination + written, capacity - written);
        if (text.empty() || written >= capacity)
            break;
        const sCharacter character = ReadCharacter(text);
        const int count = ByteCount(character.value);
        if (count > capacity - written) {
            // A surrogate pair is never cut, whichever mode is asked for. Other characters may be:
            // U+20AC with two bytes of room leaves E2 82 and fills the buffer. Neither return
            // writes a terminator or a position for that character.
            if (cut == eCut::BetweenCharacters || character.size == 2)
                return written;
            WriteBytes(character.value, destination + written, static_cast<int>(capacity - written));
            return capacity;
        }
        WriteBytes(character.value, destination + written, count);
        written += count;
        // Each unit gets the byte offset at which its character ends, and both halves of a pair
        // get the same one. "A" and U+20AC give 1 and 4.
        if (positions)
            positions = std::fill_n(positions, character.size, static_cast<uint32_t>(written));
        text = text.subspan(character.size);
    }
    // With an explicit length no terminator is added, and a full buffer goes without one.
    if (length == -1 && written < capacity)
        destination[written] = 0;
    return written;
}

// The function passed in gives a character's size in the target form. An ASCII block has eight
// elements in both forms. The terminator isn't counted.
template <typename Char>
uint64_t Count(std::span<const Char> text, int (*sizeInOtherForm)(char32_t))
{
    uint64_t count = 0;
    while (!text.empty()) {
        if (StartsWithAsciiBlock(text)) {
            count += kBlockSize;
            text = text.subspan(kBlockSize);
            continue;
        }
        const sCharacter character = ReadCharacter(text);
        count += sizeInOtherForm(character.value);
        text = text.subspan(character.size);
    }
    return count;
}

} // namespace

uint64_t DecodeUtf8(unsigned short* destination, int64_t capacity, const char* source, int64_t length)
{
    return DecodeUtf8WithPositions(source, length, destination, capacity, nullptr);
}

uint64_t DecodeUtf8WithPositions(const char* source, int64_t length, unsigned short* destination, int64_t capacity,
                                 uint32_t* positions)
{
    if (!source || !destination)
        return 0;
    Bytes text = TextSpan(source, length);
    int64_t written = 0;
    while (true) {
        if (!positions)
            written += CopyAsciiBlocks(text, destination + written, capacity - written);
        if (text.empty())
            break;
        const sCharacter character = ReadCharacter(text);
        // Passed before the room is checked, because RoomNeeded looks for the second half of a
        // pair in what follows.
        text = text.subspan(character.size);
        if (RoomNeeded(character, text) > capacity - written || (positions && LacksContinuation(character)))
            return written;
        WriteUnits(character.value, destination + written);
        // Positions count units from one. All bytes of a character but the last get its first
        // unit, and the last byte gets the unit after the character. "A" and U+20AC, four bytes,
        // give 2, 2, 2, 3.
        if (positions)
            positions = std::fill_n(positions, character.size - 1, static_cast<uint32_t>(written + 1));
        written += UnitCount(character.value);
        if (positions)
            *positions++ = static_cast<uint32_t>(written + 1);
    }
    // Reached when the whole source is decoded. The return for lack of room leaves the output
    // without a terminator.
    if (length == -1 && written < capacity)
        destination[written] = 0;
    return written;
}

uint64_t EncodeUtf8(const unsigned short* source, int64_t length, char* destination, int64_t capacity)
{
    return Encode(source, length, destination, capacity, eCut::InsideCharacter, nullptr);
}

uint64_t EncodeWholeUtf8(const unsigned short* source, int64_t length, char* destination, int64_t capacity)
{
    return Encode(source, length, destination, capacity, eCut::BetweenCharacters, nullptr);
}

uint64_t EncodeUtf8WithPositions(const unsigned short* source, int64_t length, char* destination, int64_t capacity,
                                 uint32_t* positions)
{
    return Encode(source, length, destination, capacity, eCut::InsideCharacter, positions);
}

uint64_t CountUtf8Units(const char* source, int64_t length)
{
    return Count(TextSpan(source, length), UnitCount);
}

uint64_t CountUtf8Bytes(const unsigned short* source, int64_t length)
{
    return Count(TextSpan(source, length), ByteCount);
}

// A character ends where the next byte is no continuation byte, or at the end of the text: "A" and
// U+20AC give 1 and 4. Nothing is validated, so stray continuation bytes join what precedes them.
// Empty text gives an empty list.
std::vector<size_t> Utf8CharacterEnds(std::string_view text)
{
    constexpr unsigned kContinuationMask = 0xC0;
    constexpr unsigned kContinuation = 0x80;
    std::vector<size_t> ends;
    for (size_t at = 1; at <= text.size(); ++at)
        if (at == text.size() || (static_cast<unsigned char>(text[at]) & kContinuationMask) != kContinuation)
            ends.push_back(at);
    return ends;
}

// Stricter than the decoder above, which accepts any bytes. Empty text is valid.
bool IsValidUtf8(std::string_view text)
{
    for (size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // 0xC0 and 0xC1 could only begin overlong forms, and leads from 0xF5 lie beyond U+10FFFF.
        // The length 0 marks them, as it does a stray continuation byte.
        const int length = lead < 0x80                    ? 1
                           : lead >= 0xC2 && lead <= 0xDF ? 2
                           : lead >= 0xE0 && lead <= 0xEF ? 3
                           : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                          : 0;
        if (length == 0 || text.size() - at < size_t(length))
            return false;
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (int i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + i]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = code << 6 | (next & 0x3F);
        }
        // The smallest value for each length. E0 80 80 decodes to 0, is below 0x800 and fails as
        // overlong. ED A0 80 is 0xD800 and fails as a surrogate.
        constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kShortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        at += length;
    }
    return true;
}

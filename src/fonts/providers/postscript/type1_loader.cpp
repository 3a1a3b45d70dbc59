/*
 * Loads a Type 1 font in one go: the clear text gives names, matrix, box and encoding, and the
 * encrypted part gives subroutines and charstrings. LoadFontProgram finds the two parts in
 * separate files, in segments, or in one text split at a marker, and each way ends in
 * ParseFontDict followed by ParsePrivate. A glyph's number is its place in m_charStrings, where a
 * glyph named .notdef is moved to 0. Characters reach it through m_codes, and for MapCharToGlyph
 * first through m_encoding.
 */
#include "fonts/providers/postscript/type1_loader.h"

#include "base/text/text_functions.h"
#include "fonts/providers/postscript/glyph_names.h"

namespace {

constexpr std::string_view kSignature = "%!PS-AdobeFont";
constexpr std::string_view kOtherSignature = "%!FontType1";
constexpr std::string_view kStartOfEncryption = "currentfile eexec";
constexpr std::string_view kTextSegment = "\x80\x01", kBinarySegment = "\x80\x02";
constexpr uint64_t kSegmentHeaderSize = 6;
constexpr uint32_t kLongestSegment = 8 << 20;
// How much of a font without segments the probe reads.
constexpr uint64_t kProbedLength = 1024;

constexpr uint16_t kPrivateKey = 55665, kCharStringKey = 4330;
constexpr size_t kRandomPrefixLength = 4;

std::string_view TextOf(const cByteReader& bytes)
{
    // Reads through a copy, so the caller's reader keeps its position. The result points into the
    // bytes, which must stay alive while it is used; a temporary lasts until the end of the full
    // expression.
    return cByteReader(bytes).Text(bytes.Remaining());
}

bool HasAt(cFontFile& file, uint64_t position, std::string_view mark)
{
    return file.Read(position, mark.size()).StartsWith(mark);
}

cFontBytes ReadSegment(cFontFile& file, uint64_t position, std::string_view kind)
{
    cFontBytes header = file.Read(position, kSegmentHeaderSize);
    // The header is the two marker bytes and a little-endian length. A wrong marker counts as
    // length 0, and that, like a length above 8 MiB, gives empty bytes.
    const uint32_t length = header.Text(kind.size()) == kind ? header.U32LE() : 0;
    return length >= 1 && length <= kLongestSegment ? file.Read(position + kSegmentHeaderSize, length) : cFontBytes();
}

// A file of the pair form holds one segment, or its part bare.
cFontBytes ReadPart(cFontFile& file, std::string_view kind)
{
    return HasAt(file, 0, kind) ? ReadSegment(file, 0, kind) : file.Read(0, file.Size());
}

std::string Decrypt(std::string_view cipher, uint16_t key)
{
    constexpr unsigned kMultiplier = 52845, kIncrement = 22719;
    std::string plain;
    for (const unsigned char byte : cipher) {
        plain += char(byte ^ key >> 8);
        // The next key depends on the encrypted byte, not the plain one, and is cut to 16 bits.
        // The unsigned constants matter: the product can exceed the range of int.
        key = (byte + key) * kMultiplier + kIncrement;
    }
    // The first four bytes only stir the key and carry no data, yet they must be decrypted to
    // reach the right key for the fifth.
    return plain.erase(0, kRandomPrefixLength);
}

// A length, " RD " and so many encrypted bytes.
std::optional<std::string> ReadCharString(cFontText& text)
{
    const auto length = text.Number<int>();
    // The data starts right behind the blank and is taken by count, so bytes in it that look like
    // white space or a slash do no harm.
    const auto bytes = length && text.Find(" RD ") ? text.Bytes(*length) : std::nullopt;
    if (!bytes)
        return std::nullopt;
    // Data of four bytes or fewer is kept as it stands.
    return bytes->size() > kRandomPrefixLength ? Decrypt(*bytes, kCharStringKey) : std::string(*bytes);
}

cFontText UpToZero(std::string_view text)
{
    return cFontText(text.substr(0, text.find('\0')));
}

} // namespace

FoundFaces cPDFFontType1PSLoader::Probe(cFontFile& file, eProbeDepth depth)
{
    const bool hasSegments = HasAt(file, 0, kTextSegment);
    // In a segmented file the signature comes behind the six bytes of the header.
    if (!HasAt(file, hasSegments ? kSegmentHeaderSize : 0, kSignature))
        return {};
    if (depth == eProbeDepth::FirstProvider)
        return OnlyFace(std::make_unique<cPDFFontType1PSLoader>());

    const cFontBytes bytes = hasSegments ? ReadSegment(file, 0, kTextSegment) : file.Read(0, kProbedLength);
    const cFontText text = UpToZero(TextOf(bytes));
    const auto family = text.After("/FamilyName").String();
    if (!family)
        return {};
    // Comparing four letters makes "Bold" and "BoldItalic" both count as bold, but not "Semibold".
    const std::string weight(text.After("/Weight").String().value_or("").substr(0, 4));
    return OnlyFace(std::make_unique<cPDFFontType1PSLoader>(), *family, CompareNoCase(weight.c_str(), "bold") == 0,
                    text.After("/ItalicAngle").Number<float>().value_or(0) != 0);
}

bool cPDFFontType1PSLoader::ReadFace(int faceIndex)
{
    // Nothing is read from the file later.
    cFontFile file = std::exchange(m_file, {});
    return faceIndex == 0 && LoadFontProgram(file, nullptr);
}

bool cPDFFontType1PSLoader::LoadFontProgram(cFontFile& file, cFontFile* encryptedPart)
{
    // The parsers append to the lists, so what an earlier load left must go first.
    Unload();
    const cFontBytes first = ReadPart(file, kTextSegment);
    const std::string_view text = TextOf(first);
    if (!text.starts_with(kSignature) && !text.starts_with(kOtherSignature))
        return false;
    if (encryptedPart)
        return ParseFontDict(text) && ParsePrivate(TextOf(ReadPart(*encryptedPart, kBinarySegment)));
    if (HasAt(file, 0, kTextSegment))
        return ParseFontDict(text) &&
               ParsePrivate(TextOf(ReadSegment(file, kSegmentHeaderSize + text.size(), kBinarySegment)));

    const size_t clearEnd = text.find(kStartOfEncryption);
    if (clearEnd == text.npos)
        return false;
    std::string_view encrypted = text.substr(clearEnd + kStartOfEncryption.size());
    // Takes off one carriage return and then one line feed, which covers "\r", "\n" and "\r\n".
    // Any further byte already belongs to the encrypted data, and losing it would spoil the
    // decryption.
    for (const char lineEnd : {'\r', '\n'})
        encrypted.remove_prefix(encrypted.starts_with(lineEnd));
    return ParseFontDict(text.substr(0, clearEnd)) && ParsePrivate(encrypted);
}

void cPDFFontType1PSLoader::Unload()
{
    cCharStringFont::Unload();
    m_encoding.Clear();
    m_subrs.clear();
    m_charStrings.clear();
}

bool cPDFFontType1PSLoader::ParseFontDict(std::string_view clearText)
{
    const cFontText text = UpToZero(clearText);
    cFontText name = text.After("/FontName");
    if (!name.TakeOneOf("/"))
        return false;
    m_names.postScript = name.Word();
    m_names.full = text.After("/FullName").String().value_or("");
    m_underlinePosition = text.After("/UnderlinePosition").Number<float>().value_or(kDefaultUnderlinePosition);
    m_underlineThickness = text.After("/UnderlineThickness").Number<float>().value_or(kDefaultUnderlineThickness);
    if (float m[6]; text.After("/FontMatrix").Numbers(m))
        m_fontMatrix = {m[0], m[1], m[2], m[3], m[4], m[5]};
    // Has to follow the matrix, by which SetBox scales: 1000 units at 0.001 become 1 em.
    if (float box[4]; text.After("/FontBBox").Numbers(box))
        SetBox({box[0], box[1], box[2], box[3]});
    ParseEncoding(text.After("/Encoding"));
    return !m_names.postScript.IsEmpty();
}

// Entries read "dup 65 /A put".
void cPDFFontType1PSLoader::ParseEncoding(cFontText text)
{
    while (text.Find("dup")) {
        const auto code = text.Number<uint16_t>();
        // The first "dup" that does not introduce an entry ends the list, so later uses of the
        // word are not taken for encodings.
        if (!code || !text.TakeOneOf("/"))
            return;
        // A code whose name is unknown is left out, and MapCharToGlyph then uses the code itself.
        if (const uint16_t named = GlyphNameToCode(text.Word()))
            m_encoding[*code] = named;
    }
}

bool cPDFFontType1PSLoader::ParsePrivate(std::string_view encrypted)
{
    const std::string plain = Decrypt(encrypted, kPrivateKey);
    cFontText text(plain);
    if (text.Find("/Subrs "))
        ParseSubrs(text);
    // Searching from behind the subroutines already read keeps their binary data out of the
    // search. Without "/Subrs " the cursor is still at the start.
    return ParseCharStrings(text.After("/CharStrings "));
}

// Entries read "dup 0 15 RD ...", numbered without gaps. A broken one ends the list.
void cPDFFontType1PSLoader::ParseSubrs(cFontText& text)
{
    const int count = text.Number<int>().value_or(0);
    for (int number = 0; number < count; ++number) {
        // Works on a copy, so a broken entry leaves the text behind the last good one, where the
        // search for the charstrings goes on. The number check keeps each index in m_subrs equal
        // to the subroutine's number.
        cFontText entry = text;
        auto subr = entry.Find("dup ") && entry.Number<int>() == number ? ReadCharString(entry) : std::nullopt;
        if (!subr)
            return;
        m_subrs.push_back(std::move(*subr));
        text = entry;
    }
}

// Entries read "/A 57 RD ...". A broken one ends the list.
bool cPDFFontType1PSLoader::ParseCharStrings(cFontText text)
{
    // The limit keeps every glyph number within 16 bits; a negative count gives no glyphs.
    const size_t count = std::clamp(text.Number<int>().value_or(0), 0, int(UINT16_MAX));
    std::vector<uint16_t> codes;
    while (codes.size() < count && text.Find("/")) {
        const std::string_view name = text.Word();
        auto charString = ReadCharString(text);
        if (!charString)
            break;
        m_charStrings.push_back(std::move(*charString));
        codes.push_back(GlyphNameToCode(name));
        // Unmapped codes give glyph 0, but a font may list its missing glyph anywhere.
        if (name == ".notdef") {
            // Both lists are swapped alike to keep them in step. A, B, .notdef becomes .notdef, B,
            // A.
            std::swap(m_charStrings.front(), m_charStrings.back());
            std::swap(codes.front(), codes.back());
        }
    }
    // The first glyph with a code keeps it.
    for (size_t glyph = codes.size(); glyph-- > 0;)
        m_codes.Set(codes[glyph], glyph);
    return CreateGlyphs(codes.size());
}

uint16_t cPDFFontType1PSLoader::MapCharToGlyph(uint16_t code) const
{
    const uint16_t* named = m_encoding.Find(code);
    // If the font encodes 65 as /B, code 65 leads to 0x42 and so to the glyph of B.
    return m_codes.GlyphOf(named ? *named : code);
}

cFontBytes cPDFFontType1PSLoader::GetCharString(uint16_t glyph)
{
    if (glyph >= m_charStrings.size())
        return {};
    const std::string& bytes = m_charStrings[glyph];
    return cFontBytes(_typebuf<unsigned char>(cByteReader(bytes.data(), bytes.size()).All()));
}

cByteReader cPDFFontType1PSLoader::GetSubr(int number) const
{
    // The number is computed by the running charstring, so it may lie outside the list at either
    // end.
    if (number < 0 || number >= std::ssize(m_subrs))
        return cFontBytes();
    return {m_subrs[number].data(), m_subrs[number].size(), std::endian::big};
}

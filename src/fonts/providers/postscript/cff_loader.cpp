/*
 * Loads a CFF font by following its chain of tables. The header, the names, the Top DICT, the
 * strings and the global subroutines lie one behind the other, each found from the end of the one
 * before; the other tables are reached through offsets in the DICTs. Glyph data is only located
 * while loading and is read on request. The charset and the encoding become lookups from codes to
 * glyphs, and the charstring interpreter gets its subroutines through SubrOf.
 */
#include "fonts/providers/postscript/cff_loader.h"

#include "fonts/providers/postscript/glyph_names.h"

namespace {

constexpr int kHeaderSize = 4;
// Ids below this belong to the standard strings of CFF; the font's own list starts here, so its
// entry 0 has id 391.
constexpr int kFirstOwnString = 391;
constexpr int kBoldString = 384;

// The two INDEXes behind the header, of one entry each, and the Top DICT.
struct sCffHead {
    bool Read(cFontFile& file, uint64_t start, sCffDict& dict)
    {
        cFontBytes header = file.Read(start, kHeaderSize);
        // The header must be exactly 4 bytes long, because the first INDEX is read right behind
        // it.
        const bool isVersionOne = header.U8() == 1 && header.U8() == 0 && header.U8() == kHeaderSize;
        const size_t offsetSize = header.U8();
        return isVersionOne && offsetSize >= 1 && offsetSize <= sizeof(uint32_t) &&
               names.ReadWithData(file, start + kHeaderSize) && names.Count() == 1 &&
               topDicts.ReadWithData(file, names.End()) && topDicts.Count() == 1 &&
               dict.Read(topDicts.Entry(0), file.Size() - start);
    }

    cCffIndex names, topDicts;
};

// A font that is cut down to a few glyphs has six letters and a plus sign before its name.
std::string_view WithoutSubsetTag(std::string_view name)
{
    constexpr size_t kTagLength = 7;
    // "ABCDEF+Sans" becomes "Sans". Only the plus sign is checked, and a name of just the 7 tag
    // characters stays whole.
    return name.size() > kTagLength && name[kTagLength - 1] == '+' ? name.substr(kTagLength) : name;
}

} // namespace

FoundFaces cPDFFontType1CLoader::Probe(cFontFile& file, eProbeDepth)
{
    sCffHead head;
    sCffDict dict;
    if (!head.Read(file, 0, dict) || head.names.Text(0).empty())
        return {};
    // Compares string ids, so a weight that the font spells out among its own strings does not
    // count as bold.
    return OnlyFace(std::make_unique<cPDFFontType1CLoader>(), WithoutSubsetTag(head.names.Text(0)),
                    dict.weight == kBoldString, dict.italicAngle != 0);
}

bool cPDFFontType1CLoader::Parse(const cFontFile& file, uint64_t offset)
{
    // Clears the former font first, and again on failure, so that no partly read tables remain.
    Unload();
    m_file = file;
    if (!ReadProgram(offset)) {
        Unload();
        return false;
    }
    m_file.SetBudget(cFontFile::kUnlimited);
    return true;
}

void cPDFFontType1CLoader::Unload()
{
    cCharStringFont::Unload();
    m_dict = {};
    m_localSubrs = {};
    m_globalSubrs = {};
    m_codeTable.clear();
}

bool cPDFFontType1CLoader::ReadProgram(uint64_t start)
{
    sCffHead head;
    cCffIndex strings;
    // The DICTs come first because they supply the offsets for the later steps. A font without
    // charstrings is refused.
    if (!head.Read(m_file, start, m_dict) || !ReadPrivate(start) || m_dict.charStrings == 0 ||
        !strings.ReadWithData(m_file, head.topDicts.End()) || !m_globalSubrs.ReadWithData(m_file, strings.End()))
        return false;
    TakeFaceValues(head.names.Text(0), strings);
    // The charstrings must precede the charset, whose length follows from the glyph count.
    return ReadCharStrings(start + m_dict.charStrings) &&
           (m_dict.encoding == 0 || ReadEncoding(start + m_dict.encoding)) &&
           (m_dict.charset == 0 || ReadCharset(start + m_dict.charset, strings));
}

bool cPDFFontType1CLoader::ReadPrivate(uint64_t start)
{
    const uint64_t position = start + m_dict.privateOffset;
    return m_dict.privateSize == 0 ||
           (m_dict.Read(m_file.Read(position, m_dict.privateSize), m_file.Size() - start) &&
            (m_dict.subrs == 0 || m_localSubrs.ReadWithData(m_file, position + m_dict.subrs)));
}

void cPDFFontType1CLoader::TakeFaceValues(std::string_view fontName, const cCffIndex& strings)
{
    m_names.postScript = fontName;
    // An id of 0, or that of a standard string, gives a negative entry, for which Entry returns a
    // failed reader.
    m_names.full = strings.Text(m_dict.fullName - kFirstOwnString);
    m_names.family = strings.Text(m_dict.familyName - kFirstOwnString);
    m_fontMatrix = m_dict.matrix.value_or(kDefaultFontMatrix);
    m_underlinePosition = m_dict.underlinePosition.value_or(kDefaultUnderlinePosition);
    m_underlineThickness = m_dict.underlineThickness.value_or(kDefaultUnderlineThickness);
    SetBox(m_dict.box);
}

bool cPDFFontType1CLoader::ReadCharStrings(uint64_t position)
{
    cCffIndex charStrings;
    // Reads the offsets alone; Location turns them into file positions for the glyph slots.
    if (!charStrings.Read(m_file, position) || !CreateGlyphs(charStrings.Count()))
        return false;
    for (int glyph = 0; glyph < charStrings.Count(); ++glyph)
        if (!LocateGlyph(glyph, charStrings.Location(glyph)))
            return false;
    return true;
}

// Lists the codes of the glyphs from 1 on, singly or in ranges. Supplements are not read.
bool cPDFFontType1CLoader::ReadEncoding(uint64_t position)
{
    constexpr int kSingleCodes = 0, kRanges = 1, kRangesWithSupplements = 0x81;
    cFontBytes head = m_file.Read(position, 2);
    const int format = head.U8(), count = head.U8();
    // An encoding without entries is valid and leaves m_codeTable empty.
    if (count == 0)
        return head.Ok();
    if (format != kSingleCodes && format != kRanges && format != kRangesWithSupplements)
        return false;

    cFontBytes in = m_file.Read(position + head.Size(), count * (format == kSingleCodes ? 1 : 2));
    m_codeTable.resize(kCodeTableSize);
    for (size_t glyph = 1; !in.AtEnd();) {
        const size_t first = in.U8();
        // A range stores how many codes follow its first: 65 and 25 cover 65 to 90. Ranges that
        // pass code 255 are refused before the table is written.
        const size_t last = first + (format == kSingleCodes ? 0 : in.U8());
        if (last >= kCodeTableSize || glyph + last - first > kCodeTableSize)
            return false;
        for (size_t code = first; code <= last; ++code)
            m_codeTable[code] = glyph++;
    }
    return in.Ok();
}

// Lists the string ids, or CIDs, of the glyphs from 1 on. The format is the byte count of a range's length.
bool cPDFFontType1CLoader::ReadCharset(uint64_t position, const cCffIndex& strings)
{
    constexpr int kLongestRecord = 4;
    const int64_t glyphCount = GetGlyphCount();
    // No record is longer than 4 bytes and each covers at least one glyph, so 100 glyphs need at
    // most 1 + 99 * 4 = 397 of the 400 bytes asked for. The DICT has bounded the offset by the
    // data size, so the subtraction can't wrap.
    cFontBytes in = m_file.Read(position, std::min<uint64_t>(m_file.Size() - position, kLongestRecord * glyphCount));
    const int format = in.U8();
    for (int64_t glyph = 1; glyph < glyphCount && in.Ok();) {
        const int first = in.U16();
        const int last = first + (format == 0 ? 0 : format == 1 ? in.U8() : in.U16());
        // With 10 glyphs, a range of three ids at glyph 8 would reach glyph 10 and is refused.
        if (glyph + last - first >= glyphCount)
            return false;
        for (int id = first; id <= last; ++id)
            m_codes.Set(CodeOfString(id, strings), glyph++);
    }
    // Unknown formats are refused here, after having been read like format 2.
    return in.Ok() && format <= 2;
}

uint16_t cPDFFontType1CLoader::CodeOfString(uint16_t id, const cCffIndex& strings) const
{
    if (m_dict.isCidKeyed)
        return id;
    if (id < kCffGlyphStringCount)
        return CffStandardStringUnicode(id);
    // An id without an entry in the font's strings stands for itself as a code.
    return strings.Entry(id - kFirstOwnString).Ok() ? GlyphNameToCode(strings.Text(id - kFirstOwnString)) : id;
}

uint16_t cPDFFontType1CLoader::MapCharToGlyph(uint16_t code) const
{
    // The charset decides first, and the font's own encoding serves codes that it lacks.
    if (const uint16_t glyph = m_codes.GlyphOf(code))
        return glyph;
    if (m_codes.IsEmpty() && !m_dict.isCidKeyed)
        return code == 0 ? 0 : code + 1;
    // Beyond the table the code is itself the glyph index, as for a CID-keyed font without a
    // charset.
    return code < m_codeTable.size() ? m_codeTable[code] : code;
}

bool cPDFFontType1CLoader::SetGlyphAdvanceEm(uint16_t glyph, float advance)
{
    // For CID-keyed fonts m_codes is keyed by CID. A CID that it lacks is used as a glyph index.
    const uint16_t ofCid = m_dict.isCidKeyed ? m_codes.GlyphOf(glyph) : 0;
    return cCharStringFont::SetGlyphAdvanceEm(ofCid != 0 ? ofCid : glyph, advance);
}

// Type 2 numbers are biased so that the shortest operands reach as many subroutines as they can.
cByteReader cPDFFontType1CLoader::SubrOf(const cCffIndex& subrs, int number) const
{
    // With 100 subroutines the bias is 107, so operand -107 calls subroutine 0 and operand -8
    // calls number 99.
    const int bias = m_dict.charStringType == 1 ? 0 : subrs.Count() < 1240 ? 107 : subrs.Count() < 33900 ? 1131 : 32768;
    return subrs.Entry(int64_t(number) + bias);
}

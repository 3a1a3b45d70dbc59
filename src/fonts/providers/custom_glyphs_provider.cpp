/*
 * Loads a face whose code table gives runs of character codes and the length of each glyph, and
 * serves its outlines. ReadFace checks the header, creates the glyph slots and has ReadCodeTable
 * turn the lengths into file positions; BuildGlyph later decodes a glyph from there. A second face
 * can lend glyphs for codes that this one lacks. Their indexes start at GetGlyphCount(), and
 * GetGlyph forwards them to the lender, so the two faces must be loaded before they are merged.
 */
#include "fonts/providers/custom_glyphs_provider.h"

namespace {

struct sGlyphRange {
    uint16_t firstGlyph;
    uint16_t count;
};

// By first code.
using GlyphRanges = _ordtree<uint16_t, sGlyphRange>;

// A range that overlaps the next one ends where that begins.
cCharacterMap MapOf(const GlyphRanges& ranges)
{
    cCharacterMap map;
    for (const auto* range = ranges.First(); range; range = ranges.Next(range)) {
        const auto* next = ranges.Next(range);
        // With ranges at 65 (count 30) and 70, the first one maps 65 to 69. The last range is cut
        // at the end of the code space.
        const int room = (next ? next->key : cCharacterMap::kCodeCount) - range->key;
        for (int index = 0; index < std::min<int>(range->value.count, room); ++index)
            map.Set(range->key + index, range->value.firstGlyph + index);
    }
    return map;
}

} // namespace

FoundFaces cCustomGlyphsProvider::Probe(cFontFile& file, eProbeDepth)
{
    FoundFaces faces;
    if (sCustomGlyphsHeader header; header.Read(file))
        faces.push_back({.ranges = header.ranges,
                         .familyName = header.faceName,
                         .provider = std::make_unique<cCustomGlyphsProvider>(),
                         .italic = header.italic,
                         .bold = header.bold});
    return faces;
}

bool cCustomGlyphsProvider::MergeFallback(cCustomGlyphsProvider* fallback)
{
    // The earlier loan is dropped before the checks, so a null fallback also ends borrowing.
    m_fallback = fallback;
    m_borrowedCodes.Clear();
    m_borrowedGlyphs.clear();
    if (!fallback || fallback->m_ownCodes.IsEmpty())
        return false;

    // Wider than an index, so that the loop can see it pass UINT16_MAX instead of wrapping to 0.
    int64_t nextIndex = GetGlyphCount();
    for (uint32_t code = 0; code < cCharacterMap::kCodeCount && nextIndex <= UINT16_MAX; ++code) {
        // Asks for the fallback's own codes, not for those that it borrows itself.
        const uint16_t theirs = fallback->m_ownCodes.GlyphOf(code);
        if (theirs != 0 && m_ownCodes.GlyphOf(code) == 0) {
            // Both lists grow together: the glyph at GetGlyphCount() + n is entry n of
            // m_borrowedGlyphs.
            m_borrowedCodes.Set(code, nextIndex++);
            m_borrowedGlyphs.push_back(theirs);
        }
    }
    return true;
}

void cCustomGlyphsProvider::Unload()
{
    cGlyphDataProvider::Unload();
    m_ownCodes.Clear();
}

uint16_t cCustomGlyphsProvider::MapCharToGlyph(uint16_t code) const
{
    const uint16_t own = m_ownCodes.GlyphOf(code);
    return own != 0 ? own : m_borrowedCodes.GlyphOf(code);
}

bool cCustomGlyphsProvider::MapTextToGlyphs(const unsigned short* text, int64_t length,
                                            _typebuf<unsigned short>& glyphs) const
{
    // A negative length must be tested first, as the search needs a valid end.
    const bool endsEarlier = text && (length < 0 || std::find(text, text + length, 0) != text + length);
    return cGlyphDataProvider::MapTextToGlyphs(text, endsEarlier ? -1 : length, glyphs);
}

const sGlyphOutline& cCustomGlyphsProvider::GetGlyph(uint16_t glyph)
{
    // With 100 glyphs of its own, index 103 is borrowed entry 3. The signed type makes own glyphs
    // negative here.
    const int64_t borrowed = glyph - GetGlyphCount();
    if (borrowed >= 0 && borrowed < std::ssize(m_borrowedGlyphs))
        return m_fallback->GetGlyph(m_borrowedGlyphs[borrowed]);
    return cGlyphDataProvider::GetGlyph(glyph);
}

bool cCustomGlyphsProvider::ReadFace(int faceIndex)
{
    if (faceIndex != 0 || !m_header.Read(m_file) || !m_header.HasUsableGeometry())
        return false;
    m_names.family = m_header.faceName;
    // The box spans the whole range of the byte coordinates; no outline is measured for it.
    m_box = {m_header.EmX(0), m_header.EmY(0), m_header.EmX(UINT8_MAX), m_header.EmY(UINT8_MAX)};
    // The header's count leaves out glyph 0, hence the extra slot. The slots must exist before
    // ReadCodeTable locates glyphs in them.
    return CreateGlyphs(m_header.glyphCount + 1) && ReadCodeTable();
}

// The length of glyph 0, then runs: a first code, a count and that many lengths. The glyphs follow in the same order.
bool cCustomGlyphsProvider::ReadCodeTable()
{
    cFontBytes table = m_file.Read(sCustomGlyphsHeader::kSize, m_header.codeTableSize);
    uint64_t offset = sCustomGlyphsHeader::kSize + m_header.codeTableSize;
    int nextGlyph = 0;
    const auto locateGlyphs = [&](int count) {
        for (; count > 0; --count) {
            const uint16_t length = table.U16LE();
            // More lengths than glyphCount + 1 fail the face, while fewer are accepted.
            if (table.Failed() || nextGlyph > m_header.glyphCount || !LocateGlyph(nextGlyph++, {offset, length}))
                return false;
            offset += length;
        }
        return true;
    };

    // A first code, a count and one length. Fewer than 6 bytes at the end of the table are
    // ignored.
    constexpr size_t kShortestRun = 3 * sizeof(uint16_t);
    GlyphRanges ranges;
    bool isSound = locateGlyphs(1);
    while (isSound && table.Has(kShortestRun)) {
        const uint16_t firstCode = table.U16LE();
        const uint16_t count = table.U16LE();
        // Stored before locateGlyphs advances nextGlyph, which is still the run's first glyph
        // here.
        ranges[firstCode] = {static_cast<uint16_t>(nextGlyph), count};
        isSound = locateGlyphs(count);
    }
    m_ownCodes = MapOf(ranges);
    return isSound;
}

void cCustomGlyphsProvider::BuildGlyph(sGlyphOutline& outline, uint16_t glyph)
{
    cFontBytes data = ReadGlyphData(glyph);
    DecodeCustomGlyph(data, m_header, outline);
    // Comes after decoding, which sets the width from the glyph's own data.
    if (outline.metricAdvance > 0)
        outline.width = outline.metricAdvance;
}

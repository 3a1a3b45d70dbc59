/*
 * Loads a face from an sfnt file: ReadFace finds its directory, then passes the tables one by one
 * through ReadTable in the file's order. Values that need two tables, such as the symbol test and
 * the scaled underline, are worked out after that loop, so they do not depend on the order. The
 * exception is 'hmtx', which needs the count from 'hhea' before it. Advances gather in a local
 * sHorizontalMetrics and are set last, once the face has proved valid.
 */
#include "fonts/providers/sfnt/opentype_provider.h"

#include "fonts/providers/sfnt/cmap_table.h"
#include "fonts/providers/sfnt/name_table.h"

namespace {

constexpr uint32_t kSymbolArea = 0xF000;
constexpr uint32_t kSymbolAreaEnd = 0xF100;

} // namespace

// The 'hhea' and 'hmtx' tables, in design units.
struct cOpenTypeGlyphsProvider::sHorizontalMetrics {
    bool ReadHhea(cFontFile& file, const sSfntTable& table)
    {
        constexpr int kSize = 36, kWidestAt = 10, kCountAt = 34;
        const cFontBytes in = table.ReadStart(file, kSize);
        widest = in.From(kWidestAt).U16();
        count = in.From(kCountAt).U16();
        return in.Ok();
    }

    // A table that is too short, or comes before 'hhea', gives no advances.
    bool ReadHmtx(cFontFile& file, const sSfntTable& table)
    {
        constexpr uint32_t kRecordSize = 4;
        advances.clear();
        if (count == 0 || table.length < count * kRecordSize)
            return true;
        cFontBytes in = table.ReadStart(file, count * kRecordSize);
        // A record holds an advance and a side bearing of 2 bytes each; taking 4 bytes and reading
        // 2 passes over the bearing. The advance is capped at the widest one that 'hhea' states.
        while (!in.AtEnd())
            advances.push_back(std::min(in.Take(kRecordSize).U16(), widest));
        return in.Ok();
    }

    uint16_t widest = 0;
    uint16_t count = 0;
    std::vector<uint16_t> advances;
};

void cOpenTypeGlyphsProvider::Unload()
{
    cGlyphDataProvider::Unload();
    m_face = {};
    m_characters.Clear();
}

uint16_t cOpenTypeGlyphsProvider::MapCharToGlyph(uint16_t code) const
{
    return m_characters.GlyphOf(m_face.isSymbolFont ? code + kSymbolArea : code);
}

bool cOpenTypeGlyphsProvider::ReadFace(int faceIndex)
{
    const auto offsets = ReadFaceOffsets(m_file);
    sSfntDirectory directory;
    if (faceIndex < 0 || faceIndex >= std::ssize(offsets) || !directory.Read(m_file, offsets[faceIndex]))
        return false;
    sHorizontalMetrics metrics;
    for (const sSfntTable& table : directory.tables)
        if (!ReadTable(table, metrics))
            return false;

    m_face.isSymbolFont = StartsInSymbolArea();
    // The font matrix stays the default one, which takes thousandths of an em.
    const float thousandthsPerUnit = 1000 * m_face.unitScale;
    // With 2048 units per em a thickness of 102 becomes about 49.8.
    m_underlinePosition *= thousandthsPerUnit;
    m_underlineThickness *= thousandthsPerUnit;
    if (!OnTablesRead() || !IsValid())
        return false;
    // This goes through virtual calls that lead to the loader in a CFF face, so the outline table
    // must have been read before.
    SetAdvances(metrics.advances);
    return true;
}

bool cOpenTypeGlyphsProvider::ReadTable(const sSfntTable& table, sHorizontalMetrics& metrics)
{
    switch (table.tag) {
    case SfntTag("OS/2"):
        return m_face.os2.Read(m_file, table);
    case SfntTag("cmap"):
        return ReadCmap(m_file, table, m_characters);
    case SfntTag("head"):
        return ReadHead(table);
    case SfntTag("hhea"):
        return metrics.ReadHhea(m_file, table);
    case SfntTag("hmtx"):
        return metrics.ReadHmtx(m_file, table);
    case SfntTag("maxp"):
        return ReadMaxp(table);
    case SfntTag("name"):
        return ReadNames(m_file, table, m_names);
    case SfntTag("post"):
        return ReadPost(table);
    default:
        // A tag that is not listed above goes to the derived class, which picks out its outline
        // tables.
        return OnTable(table);
    }
}

bool cOpenTypeGlyphsProvider::ReadHead(const sSfntTable& table)
{
    constexpr int kSize = 54, kMagicAt = 12, kUnitsPerEmAt = 18, kBoxAt = 36, kOffsetFormatAt = 50;
    constexpr uint32_t kMagic = 0x5F0F3CF5;
    const cFontBytes in = table.ReadStart(m_file, kSize);
    if (in.From(kMagicAt).U32() != kMagic)
        return false;
    // With 0 units per em there is nothing to divide by, so the scale stays as it was.
    if (const uint16_t unitsPerEm = in.From(kUnitsPerEmAt).U16())
        m_face.unitScale = 1.0f / unitsPerEm;
    // The scale must be set by now: with 2048 units per em an edge at 1024 becomes 0.5 em.
    cByteReader box = in.From(kBoxAt);
    for (float* edge : {&m_box.xMin, &m_box.yMin, &m_box.xMax, &m_box.yMax})
        *edge = box.I16() * m_face.unitScale;
    m_face.hasShortGlyphOffsets = in.From(kOffsetFormatAt).U16() == 0;
    m_face.hasHead = true;
    return true;
}

bool cOpenTypeGlyphsProvider::ReadMaxp(const sSfntTable& table)
{
    constexpr int kSize = 6;
    constexpr uint32_t kTrueTypeVersion = 0x00010000, kCffVersion = 0x00005000;
    cFontBytes in = table.ReadStart(m_file, kSize);
    const uint32_t version = in.U32();
    m_face.glyphCount = in.U16();
    return (version == kTrueTypeVersion || version == kCffVersion) && m_face.glyphCount > 0;
}

bool cOpenTypeGlyphsProvider::ReadPost(const sSfntTable& table)
{
    constexpr int kSize = 12, kUnderlineAt = 8;
    cFontBytes in = table.ReadStart(m_file, kSize);
    in.Seek(kUnderlineAt);
    // Both values are still in design units here; ReadFace scales them when 'head' has had its
    // turn.
    m_underlinePosition = in.I16();
    m_underlineThickness = in.I16();
    return in.Ok();
}

bool cOpenTypeGlyphsProvider::StartsInSymbolArea() const
{
    // A first code of 0, as when there is no 'OS/2' table, leaves it to the character map to tell.
    const uint32_t firstCode = m_face.os2.firstCharIndex != 0 ? m_face.os2.firstCharIndex : m_characters.SmallestCode();
    return firstCode >= kSymbolArea && firstCode < kSymbolAreaEnd;
}

// The last advance also serves all glyphs after it.
void cOpenTypeGlyphsProvider::SetAdvances(std::span<const uint16_t> advances)
{
    if (advances.empty())
        return;
    // A monospaced font can list a single advance of 600 and have it serve the whole face. A last
    // advance of 0 is not spread, and glyphs after the list are then not set here.
    const size_t count = advances.back() > 0 ? static_cast<uint16_t>(GetGlyphCount()) : advances.size();
    for (size_t glyph = 0; glyph < count; ++glyph)
        SetGlyphAdvanceUnits(glyph, advances[std::min(glyph, advances.size() - 1)]);
}

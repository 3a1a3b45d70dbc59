/*
 * Builds small fonts as byte strings and loads them for the tests. Words and Long write big-endian
 * integers, from which CmapTable, SegmentSubtable and Os2Table make table contents. sTinyFont
 * holds its tables as pairs of tag and content, which With replaces and Bytes joins behind a
 * directory with computed offsets and zero checksums. cLoadedFace probes and loads such bytes and
 * keeps them for as long as its provider lives.
 */
#include "test_fonts.h"

#include <numeric>

namespace {

template <typename T>
std::string LittleEndian(T value)
{
    // Copies the bytes as they lie in memory, so the result is little-endian on a little-endian
    // host.
    return {reinterpret_cast<const char*>(&value), sizeof value};
}

std::string Long(size_t value)
{
    return Words({static_cast<int>(value >> 16), static_cast<int>(value)});
}

} // namespace

// The file is opened on m_bytes after the move, and the provider is probed from that file, so the
// three members must stay declared in this order.
cLoadedFace::cLoadedFace(std::string bytes, int faceIndex, bool keepNoReference)
    : m_bytes(std::move(bytes)), m_file(m_bytes.data(), m_bytes.size()), m_provider(ProbeFontFile(&m_file))
{
    if (m_provider && !m_provider->Load(&m_file, keepNoReference, faceIndex))
        m_provider = nullptr;
    // With the file closed, glyphs have to come from what Load took in.
    if (keepNoReference)
        m_file.Close();
}

FoundFaces ProbeBytes(const std::string& bytes)
{
    cBufWrapperIO file(bytes.data(), bytes.size());
    FoundFaces faces;
    ProbeFontFile(&file, faces);
    return faces;
}

std::string Words(const std::vector<int>& values)
{
    // Only the low 16 bits of a value are written, so -1 gives FF FF and callers need not mask.
    std::string bytes;
    for (const int value : values)
        bytes += {static_cast<char>(value >> 8), static_cast<char>(value)};
    return bytes;
}

sTinyFont::sTinyFont(const std::vector<std::string>& glyphs)
{
    const int count = static_cast<int>(glyphs.size());
    // One offset more than there are glyphs; an empty glyph repeats its offset. The default font,
    // with triangles of 29 bytes, gets 0, 0, 29, 58.
    std::string glyf, loca = Long(0);
    for (const std::string& glyph : glyphs)
        loca += Long((glyf += glyph).size());
    tables = {
        {"cmap", CmapTable({{3, 1, SegmentSubtable('A', 'A' + count - 2, 1 - 'A')}})},
        {"glyf", glyf},
        {"head", Words({1, 0, 0, 0, 0, 0, 0x5F0F, 0x3CF5, 0, 1024}) + std::string(30, 0) + Words({1, 0})},
        {"hhea", Words({1, 0, 0, 0, 0, 768}) + std::string(22, 0) + Words({2})},
        {"hmtx", Words({900, 0, 512, 0})},
        {"loca", loca},
        {"maxp", Words({1, 0, count})},
        {"name", Words({0, 1, 18, 1, 0, 0, 1, 4, 0}) + "Tiny"},
    };
}

std::string sTinyFont::Triangle()
{
    return Words({1, 0, 0, 512, 512, 2, 0}) + "\1\1\1" + Words({0, 512, -512, 0, 0, 512});
}

sTinyFont& sTinyFont::With(const std::string& tag, const std::string& content)
{
    std::erase_if(tables, [&](const auto& table) { return table.first == tag; });
    if (!content.empty())
        tables.emplace_back(tag, content);
    return *this;
}

std::string sTinyFont::Bytes(size_t offset) const
{
    // Table offsets count from the start of the file, not of the font. With eight tables and
    // offset 0, the first content is at 12 + 16 * 8 = 140.
    std::string directory = Words({1, 0, static_cast<int>(tables.size()), 0, 0, 0}), contents;
    for (const auto& [tag, content] : tables) {
        directory += tag + Long(0) + Long(offset + 12 + 16 * tables.size() + contents.size()) + Long(content.size());
        contents += content;
    }
    return directory + contents;
}

std::string CmapTable(const std::vector<sCmapSubtable>& subtables)
{
    std::string records = Words({0, static_cast<int>(subtables.size())}), contents;
    for (const auto& [platform, encoding, content] : subtables) {
        records += Words({platform, encoding}) + Long(4 + 8 * subtables.size() + contents.size());
        contents += content;
    }
    return records + contents;
}

std::string SegmentSubtable(int start, int end, int delta, int rangeOffset, const std::vector<int>& glyphs)
{
    // The range offset counts from its own word, the last of the 24 fixed bytes, so 2 leads to the
    // first of the glyphs.
    const int length = 24 + 2 * static_cast<int>(glyphs.size());
    return Words({4, length, 0, 2, 0, 0, 0, end, 0, start, delta, rangeOffset}) + Words(glyphs);
}

std::string Os2Table(int firstCharIndex)
{
    return Words({0, 1000}) + std::string(60, 0) + Words({firstCharIndex, 0, 768, -256});
}

std::string CustomFont(const std::vector<int>& codeTable, const std::vector<std::string>& glyphs, float xScale)
{
    std::string font = "PYXFTiny" + std::string(28 + 16, 0);
    for (const float value : {xScale, 100.0f, 0.0f, -0.5f, 0.75f, 0.0625f})
        font += LittleEndian(value);
    // The code table's size is in bytes, and the count leaves out glyph 0, so there must be at
    // least that glyph.
    font += LittleEndian<uint32_t>(2 * codeTable.size()) + LittleEndian<uint16_t>(glyphs.size() - 1) + '\0';
    for (const int entry : codeTable)
        font += LittleEndian<uint16_t>(entry);
    return std::accumulate(glyphs.begin(), glyphs.end(), font);
}

// Installed fonts, fonts of a few hundred bytes, and a face loaded from either.
#pragma once

#include "fonts/font_probe.h"
#include "system/io/buf_wrapper_io.h"

#include <string>
#include <vector>

inline const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/";
inline const std::string kDroidFallback = "/usr/share/fonts-droid-fallback/truetype/DroidSansFallback.ttf";
inline const std::string kUrwOpenType = "/usr/share/fonts/opentype/urw-base35/";
inline const std::string kUrwType1 = "/usr/share/fonts/type1/urw-base35/";
inline const std::string kUrwSegmented = "/usr/share/fonts/X11/Type1/";
inline const std::string kMicroHeiCollection = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Null when the probe or the load refuses the bytes.
class cLoadedFace
{
public:
    explicit cLoadedFace(std::string bytes, int faceIndex = 0, bool keepNoReference = false);

    explicit operator bool() const { return m_provider != nullptr; }
    cGlyphDataProvider* operator->() const { return m_provider.get(); }
    cGlyphDataProvider& operator*() const { return *m_provider; }

private:
    std::string m_bytes;
    cBufWrapperIO m_file;
    std::unique_ptr<cGlyphDataProvider> m_provider;
};

FoundFaces ProbeBytes(const std::string& bytes);

// 16-bit values, big-endian.
std::string Words(const std::vector<int>& values);

// A TrueType font of 1024 units to the em, named "Tiny", whose glyphs from 1 on are mapped from 'A' on.
struct sTinyFont {
    explicit sTinyFont(const std::vector<std::string>& glyphs = {"", Triangle(), Triangle()});

    static std::string Triangle();
    // An empty content removes the table.
    sTinyFont& With(const std::string& tag, const std::string& content);
    // For a font that begins at `offset` of its file.
    std::string Bytes(size_t offset = 0) const;

    std::vector<std::pair<std::string, std::string>> tables;
};

struct sCmapSubtable {
    int platform;
    int encoding;
    std::string content;
};

std::string CmapTable(const std::vector<sCmapSubtable>& subtables);
// Format 4, with one segment.
std::string SegmentSubtable(int start, int end, int delta, int rangeOffset = 0, const std::vector<int>& glyphs = {});
std::string Os2Table(int firstCharIndex);

// A PYXF font of 100 steps to the em, with its origin at (0, -0.5). `glyphs` begins with glyph 0.
std::string CustomFont(const std::vector<int>& codeTable, const std::vector<std::string>& glyphs, float xScale = 100);

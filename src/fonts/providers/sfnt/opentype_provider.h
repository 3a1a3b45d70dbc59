#pragma once

#include "fonts/character_map.h"
#include "fonts/glyph_provider.h"
#include "fonts/providers/sfnt/os2_table.h"

// Reads the tables that every sfnt face has: metrics, names and the character map. A derived class adds the outlines.
class cOpenTypeGlyphsProvider : public cGlyphDataProvider
{
public:
    void Unload() override;
    float GetAscent() const override { return m_face.os2.typoAscender * m_face.unitScale; }
    float GetDescent() const override { return -m_face.os2.typoDescender * m_face.unitScale; }
    // In a symbol font the codes from 0x20 on stand for those from 0xF020 on. Texts are mapped without that shift.
    uint16_t MapCharToGlyph(uint16_t code) const override;

protected:
    struct sSfntFace {
        sOs2Table os2;
        float unitScale = kDefaultUnitScale;
        uint16_t glyphCount = 0;
        bool hasHead = false;
        bool hasShortGlyphOffsets = true;
        bool isSymbolFont = false;
    };

    // A load calls these in this order, the first for each table that this class does not read. False fails the load.
    virtual bool OnTable(const sSfntTable& /*table*/) { return true; }
    virtual bool OnTablesRead() { return true; }
    virtual bool IsValid() const { return m_face.hasHead && m_face.glyphCount > 0 && IsLoaded(); }

    float GetUnitScale() const override { return m_face.unitScale; }

    sSfntFace m_face;

private:
    struct sHorizontalMetrics;

    bool ReadFace(int faceIndex) final;
    uint16_t MapTextUnit(uint16_t unit) const final { return m_characters.GlyphOf(unit); }

    bool ReadTable(const sSfntTable& table, sHorizontalMetrics& metrics);
    bool ReadHead(const sSfntTable& table);
    bool ReadMaxp(const sSfntTable& table);
    bool ReadPost(const sSfntTable& table);
    bool StartsInSymbolArea() const;
    void SetAdvances(std::span<const uint16_t> advances);

    cCharacterMap m_characters;
};

#pragma once

#include "picture/picture_base.h"

#include <optional>

class cStreamReader;

// Decodes a Windows device-independent bitmap that has no file header, as found in icons. The bitmap starts the stream.
class cPictDIB : public cPictBase
{
public:
    static constexpr uint32_t MinInfoHeaderSize = 40;
    static constexpr uint32_t SavedInfoHeaderSize = 56;

    static bool CheckHeader(cFileIOTarget* stream, sPictInfo* info, bool isIcon);
    static bool Probe(cFileIOTarget* stream, sPictInfo* info) { return CheckHeader(stream, info, false); }
    // Writes 32 bits a pixel with bit fields.
    static bool SaveDIB(const cPictBase& picture, cFileIOTarget* stream);

    int FormatId() const override { return kPictFormatDIB; }
    bool CanScaleWhileDecoding() const override { return true; }

    // The stored height counts the colour rows and the rows of a 1-bit mask behind them.
    void SetIconMode(bool on) { m_iconMode = on; }
    // A colour table lies behind the header although no data offset says so.
    void SetPaletteFollowsHeader(bool on) { m_paletteFollowsHeader = on; }

protected:
    // Where the pixel data lies, counted from the bitmap header.
    struct sDataRange {
        uint64_t offset, end;
    };

    bool DecodeInfo(cFileIOTarget& stream, sPictInfo& info) override { return CheckHeader(&stream, &info, false); }
    bool Decode(cFileIOTarget& stream) override;

    static bool ReadSize(cStreamReader& in, sPictInfo& info, bool isIcon);
    // Without a range, the pixels follow the header.
    bool DecodeBitmap(cFileIOTarget& stream, cStreamReader& in, std::optional<sDataRange> range);

private:
    class cDecoding;

    bool m_iconMode = false;
    bool m_paletteFollowsHeader = false;
};

#pragma once

#include "picture/formats/jpeg/jpeg_parser.h"
#include "picture/picture_base.h"

// Decodes the JPEG stream at the stream's current position; lossless images of more than 8 bits give the deep form.
// Exif data becomes properties, and its thumbnail is the preview. The orientation is recorded, not applied.
class cPictJPEG : public cPictBase, public cJPEGParser
{
public:
    static bool Probe(cFileIOTarget* stream, sPictInfo* info) { return ProbeWithReadInfo<cPictJPEG>(stream, info); }

    int FormatId() const override { return kPictFormatJPEG; }
    bool CanScaleWhileDecoding() const override { return true; }
    // A large picture is reduced from a pixel for each block, and each block takes its data.
    bool BoundsItsOwnReductions() const override { return true; }
    // False stores the top row first, except in scaled output.
    void SetBottomUp(bool bottomUp) { m_bottomUp = bottomUp; }

protected:
    bool DecodeInfo(cFileIOTarget& stream, sPictInfo& info) override;
    bool Decode(cFileIOTarget& stream) override;
    bool DecodePreview(cFileIOTarget& stream, cPictBase& target, sPictSize wanted) override;

    bool OnExif(Bytes tiffData) override;
    bool OnFrame() override;
    eJPEGBlockUse BlockUse() const override;
    bool OnFirstScan() override;
    bool OnRows(int column, int row, Blocks blocks) override;
    bool OnLine(JPEGLines<uint16_t> lines, int y, int width) override;

private:
    enum eMode { kJPEGModeNone, kJPEGModeInfo, kJPEGModeLoad, kJPEGModePreview };

    bool ParseFor(eMode mode, cFileIOTarget& stream);
    bool IsLarge() const;
    bool ShowsOnlyBlockMeans() const;
    int PictureRow(int streamRow) const;
    bool RenderScaled(Blocks blocks, int left, int top, int width, int height);
    bool BeginBlockMeans();
    bool RenderBlockMeans(Blocks blocks, int column, int row);
    bool ConvertNarrowLine(JPEGLines<uint16_t> lines, std::span<uint32_t> out);

    eMode m_mode = kJPEGModeNone;
    bool m_frameReached = false;
    bool m_bottomUp = true;
    bool m_byBlocks = false; // the image has a pixel for each block
    // Then the means of a row of MCUs, for each colour component.
    std::array<std::vector<uint8_t>, kJPEGMaxScanComponents> m_meanPlanes;
    std::vector<std::span<uint32_t>> m_rowTable; // where the rows of an MCU go
    std::array<std::vector<uint8_t>, kJPEGMaxScanComponents> m_narrowLines;
};

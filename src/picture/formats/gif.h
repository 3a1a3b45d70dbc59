#pragma once

#include "picture/picture_base.h"

// Decodes GIF87a and GIF89a files. Each image is a frame that is decoded alone, at its place on the logical screen and
// cut to it: every frame has the screen's size. Pixels that the frame does not cover, and those for which the data is
// short or damaged, stay transparent.
class cPictGIF : public cPictBase
{
public:
    static bool Probe(cFileIOTarget* stream, sPictInfo* info) { return ProbeWithReadInfo<cPictGIF>(stream, info); }

    int FormatId() const override { return kPictFormatGIF; }
    bool CanScaleWhileDecoding() const override { return true; }
    bool IsMultiFrame() const override { return true; }

protected:
    bool DecodeInfo(cFileIOTarget& stream, sPictInfo& info) override;
    bool Decode(cFileIOTarget& stream) override { return DecodeFrame(stream, 0); }
    // -1 for a file that is damaged or has no trailer.
    int CountFrames(cFileIOTarget& stream) override;
    bool DecodeFrameInfo(cFileIOTarget& stream, int frame, sPictInfo& info) override;
    bool DecodeFrame(cFileIOTarget& stream, int frame) override;
    bool DecodeFrameScaled(cFileIOTarget& stream, cPictBase& target, sPictSize box, int frame, bool allowFullDecode,
                           uint32_t background) override;

private:
    using Colours = std::array<uint32_t, 256>;

    // Where a frame lies on the screen, and whether its rows are interlaced.
    struct sFramePlace {
        sPictSize size;
        int64_t left, top;
        bool interlaced;
    };

    void PutRows(std::span<const unsigned char> indexes, const Colours& colours, const sFramePlace& place);
    void PutRow(std::span<const unsigned char> indexes, const Colours& colours, const sFramePlace& place, int64_t y);
};

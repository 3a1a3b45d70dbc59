/*
 * Finds the usable images of an Apple icon family and decodes one of them, chosen by number or by
 * size. A frame number counts only the elements whose image can be read, in file order, and each
 * call walks the stream again to find them.
 */
#pragma once

#include "picture/formats/icons/icon_family.h"

struct sIcnsFrame;

// An Apple icon family, which starts the stream. ReadInfo reports the largest image, and Load decodes it.
class cPictICNS : public cPictIconFamily
{
public:
    static bool Probe(cFileIOTarget* stream, sPictInfo* info) { return ProbeWithReadInfo<cPictICNS>(stream, info); }

    int FormatId() const override { return kPictFormatICNS; }

protected:
    std::vector<sPictSize> FrameSizes(cFileIOTarget& stream) override;
    bool Decode(cFileIOTarget& stream) override;
    int CountFrames(cFileIOTarget& stream) override { return FrameSizes(stream).size(); }
    bool DecodeFrameInfo(cFileIOTarget& stream, int frame, sPictInfo& info) override;
    bool DecodeFrame(cFileIOTarget& stream, int frame) override;
    bool DecodeFrameScaled(cFileIOTarget& stream, cPictBase& target, sPictSize box, int frame, bool allowFullDecode,
                           uint32_t background) override;
    // Fails for a `wanted` size below 16 pixels either way, before the stream is read.
    bool DecodePreview(cFileIOTarget& stream, cPictBase& target, sPictSize wanted) override;
    bool DecodeLargestWithin(cFileIOTarget& stream, sPictSize limit) override;

private:
    bool DecodeElement(cFileIOTarget& stream, const sIcnsFrame& element);
    bool PutPixels(std::span<const uint32_t> topDown, int side);
};

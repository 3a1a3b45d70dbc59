#pragma once

#include "picture/formats/icons/icon_family.h"

// A Windows icon or cursor file, which starts the stream. ReadInfo reports the largest image; Load decodes the first.
class cPictICO : public cPictIconFamily
{
public:
    static bool Probe(cFileIOTarget* stream, sPictInfo* info) { return ProbeWithReadInfo<cPictICO>(stream, info); }

    int FormatId() const override { return kPictFormatICO; }

protected:
    std::vector<sPictSize> FrameSizes(cFileIOTarget& stream) override;
    bool Decode(cFileIOTarget& stream) override { return DecodeFrame(stream, 0); }
    int CountFrames(cFileIOTarget& stream) override;
    bool DecodeFrameInfo(cFileIOTarget& stream, int frame, sPictInfo& info) override;
    bool DecodeFrame(cFileIOTarget& stream, int frame) override;
    bool DecodeFrameScaled(cFileIOTarget& stream, cPictBase& target, sPictSize box, int frame, bool allowFullDecode,
                           uint32_t background) override;
};

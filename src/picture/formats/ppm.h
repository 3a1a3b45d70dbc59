#pragma once

#include "picture/picture_base.h"

// Decodes the raw Netpbm forms P4, P5 and P6. A maximum value above 255 gives the deep form.
class cPictPPM : public cPictBase
{
public:
    static bool Probe(cFileIOTarget* stream, sPictInfo* info) { return ProbeWithReadInfo<cPictPPM>(stream, info); }

    int FormatId() const override { return kPictFormatPPM; }
    bool CanScaleWhileDecoding() const override { return true; }

protected:
    bool DecodeInfo(cFileIOTarget& stream, sPictInfo& info) override;
    bool Decode(cFileIOTarget& stream) override;
};

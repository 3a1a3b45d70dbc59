#pragma once

#include "picture/picture_base.h"

// Decodes XPM version 3 texts whose colours are all "None" or hexadecimal, under the key "c".
class cPictXPM : public cPictBase
{
public:
    static bool Probe(cFileIOTarget* stream, sPictInfo* info) { return ProbeWithReadInfo<cPictXPM>(stream, info); }

    int FormatId() const override { return kPictFormatXPM; }
    bool CanScaleWhileDecoding() const override { return true; }

protected:
    bool DecodeInfo(cFileIOTarget& stream, sPictInfo& info) override;
    bool Decode(cFileIOTarget& stream) override;
};

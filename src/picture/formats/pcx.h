#pragma once

#include "picture/picture_base.h"

// Decodes run-length encoded PCX files of version 5 with 8 bits a plane: one plane with a palette, or three of red,
// green and blue.
class cPictPCX : public cPictBase
{
public:
    static bool Probe(cFileIOTarget* stream, sPictInfo* info) { return ProbeWithReadInfo<cPictPCX>(stream, info); }

    int FormatId() const override { return kPictFormatPCX; }
    bool CanScaleWhileDecoding() const override { return true; }

protected:
    bool DecodeInfo(cFileIOTarget& stream, sPictInfo& info) override;
    bool Decode(cFileIOTarget& stream) override;
};

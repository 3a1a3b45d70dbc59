#pragma once

#include "picture/picture_base.h"

// Decodes colour-mapped, true-colour and grey TGA files, plain or run-length encoded. The format has no signature, so
// it is recognised by a header whose fields agree.
class cPictTGA : public cPictBase
{
public:
    static bool Probe(cFileIOTarget* stream, sPictInfo* info) { return ProbeWithReadInfo<cPictTGA>(stream, info); }

    int FormatId() const override { return kPictFormatTGA; }
    bool CanScaleWhileDecoding() const override { return true; }

protected:
    bool DecodeInfo(cFileIOTarget& stream, sPictInfo& info) override;
    bool Decode(cFileIOTarget& stream) override;
};

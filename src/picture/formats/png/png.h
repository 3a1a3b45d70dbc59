#pragma once

#include "picture/picture_base.h"

// Decodes the PNG datastream at the stream's current position; 16-bit images give the deep form. Of the ancillary
// chunks only transparency is read.
class cPictPNG : public cPictBase
{
public:
    static bool Probe(cFileIOTarget* stream, sPictInfo* info) { return ProbeWithReadInfo<cPictPNG>(stream, info); }

    int FormatId() const override { return kPictFormatPNG; }
    bool CanScaleWhileDecoding() const override { return true; }

protected:
    bool DecodeInfo(cFileIOTarget& stream, sPictInfo& info) override;
    bool Decode(cFileIOTarget& stream) override;

    // A derived class may write a row itself, starting at `first` (null in scaled output), and then answers true.
    virtual bool ConvertRow(uint32_t* /*first*/) { return false; }
    virtual bool ConvertDeepRow(uint64_t* /*first*/) { return false; }

private:
    class cDecoding;
};

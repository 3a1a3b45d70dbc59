/*
 * Puts a file header in front of cPictDIB: both overrides read that header first, then hand the
 * same reader to the inherited bitmap code.
 */
#pragma once

#include "picture/formats/bitmap/dib.h"

// A BMP file: a device-independent bitmap behind a file header.
class cPictBMP : public cPictDIB
{
public:
    static bool Probe(cFileIOTarget* stream, sPictInfo* info) { return ProbeWithReadInfo<cPictBMP>(stream, info); }
    static bool Save(const cPictBase& picture, cFileIOTarget* stream);

    int FormatId() const override { return kPictFormatBMP; }

protected:
    bool DecodeInfo(cFileIOTarget& stream, sPictInfo& info) override;
    bool Decode(cFileIOTarget& stream) override;

private:
    // Empty if the header is not acceptable.
    static std::optional<sDataRange> ReadFileHeader(cStreamReader& in);
};

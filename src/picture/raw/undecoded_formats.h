// TIFF and the camera RAW formats have their ids and their places in the factory, but are not decoded. They accept no
// stream, so that no package is made with a picture that can't be shown.
#pragma once

#include "picture/picture_base.h"

template <ePictFormat format, typename Base = cPictDummy>
class _undecodedformat : public Base
{
public:
    static bool Probe(cFileIOTarget*, sPictInfo*) { return false; }

    int FormatId() const override { return format; }
    bool CanScaleWhileDecoding() const override { return format == kPictFormatTIFF; }
    bool IsMultiFrame() const override
    {
        return format == kPictFormatTIFF || format == kPictFormatTIFF_EP || format == kPictFormatDNG ||
               format == kPictFormat3FR;
    }
};

using cPictTIFF = _undecodedformat<kPictFormatTIFF>;
using cPictTIFF_EP = _undecodedformat<kPictFormatTIFF_EP, cPictTIFF>;
using cPictDNG = _undecodedformat<kPictFormatDNG, cPictTIFF>;
using cPict3FR = _undecodedformat<kPictFormat3FR, cPictDNG>;
using cPictNEF = _undecodedformat<kPictFormatNEF, cPictTIFF>;
using cPictARW = _undecodedformat<kPictFormatARW>;
using cPictCR2 = _undecodedformat<kPictFormatCR2>;
using cPictCR3 = _undecodedformat<kPictFormatCR3>;
using cPictCRW = _undecodedformat<kPictFormatCRW>;
using cPictIIQ = _undecodedformat<kPictFormatIIQ>;
using cPictMOS = _undecodedformat<kPictFormatMOS>;
using cPictMRW = _undecodedformat<kPictFormatMRW>;
using cPictORF = _undecodedformat<kPictFormatORF>;
using cPictPEF = _undecodedformat<kPictFormatPEF>;
using cPictRAF = _undecodedformat<kPictFormatRAF>;
using cPictRWL = _undecodedformat<kPictFormatRWL>;
using cPictSRW = _undecodedformat<kPictFormatSRW>;
using cPictX3F = _undecodedformat<kPictFormatX3F>;

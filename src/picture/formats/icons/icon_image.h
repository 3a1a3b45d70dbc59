#pragma once

#include "picture/picture_base.h"

// One image of a Windows icon, in an icon file or an executable: a PNG, or a bitmap with its mask. It fills the whole
// stream that it is given.
class cPictIconImage : public cPictBase
{
public:
    bool CanScaleWhileDecoding() const override { return true; }

protected:
    bool DecodeInfo(cFileIOTarget& stream, sPictInfo& info) override;
    bool Decode(cFileIOTarget& stream) override;
};

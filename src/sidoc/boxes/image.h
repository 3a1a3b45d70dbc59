/*
 * Declares a box for one picture that it borrows and does not own, shown at its own size or scaled
 * to the box, with a variant that is also a link.
 */
#pragma once

#include "sidoc/boxes/box.h"

class cPicture;

enum class eSiDocDrawMode { OwnSize = 0, Scaled = 1 };

// A picture, drawn without regard to its alpha.
class cSiDocImage : public cSiDocBox
{
public:
    // The picture must outlive the box.
    void SetPicture(const cPicture* picture) { m_picture = picture; }
    void SetDrawMode(eSiDocDrawMode mode) { m_mode = mode; }

    bool Draw(cSiDocMetrics& metrics, cSiDocDrawing& drawing, const sSiDocDrawContext& context,
              sSize& size) const override;
    bool Measure(cSiDocMetrics& metrics, const sSiDocDrawContext& context, sSize& size) const override;

private:
    sSize PictureSize() const;

    // While this is null, Draw records nothing and returns false.
    const cPicture* m_picture = nullptr;
    eSiDocDrawMode m_mode = eSiDocDrawMode::OwnSize;
};

using cSiDocImageLink = _sidoclink<cSiDocImage>;

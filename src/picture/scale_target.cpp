#include "picture/scale_target.h"

#include <algorithm>

namespace {

// Keeps the window inside the scaled picture.
int64_t ClampPan(int64_t pan, int64_t scaled, int64_t box, double factor)
{
    if (scaled <= box || pan < 0)
        return 0;
    return pan * factor > scaled - box ? static_cast<int64_t>((scaled - box) / factor + 0.5) : pan;
}

void PaintMargins(const sPictScaleTarget& target, const sPictPlacement& place)
{
    for (int64_t y = 0; y < target.height; ++y) {
        uint32_t* row = target.pixels + y * target.width;
        if (y < place.bottom || y >= place.bottom + place.visible.height) {
            std::fill_n(row, target.width, target.background);
        } else {
            std::fill_n(row, place.left, target.background);
            std::fill(row + place.left + place.visible.width, row + target.width, target.background);
        }
    }
}

// Whether the box is what the picture comes to when its longer side is reduced to the box's. A box sized for the
// picture is, and one sized for another shape, such as the picture turned, is not.
bool HasShapeOf(sPictSize box, sPictSize picture)
{
    return picture.Scaled(picture.LongerSideFactor(box)).AtLeastOnePixel() == box;
}

} // namespace

sPictSize sPictSize::Scaled(double factor) const
{
    return {static_cast<int64_t>(width * factor + 0.5), static_cast<int64_t>(height * factor + 0.5)};
}

sPictSize sPictSize::FittedIn(sPictSize box) const
{
    if (IsEmpty() || box.IsEmpty())
        return {};
    return Scaled(std::min({double(box.width) / width, double(box.height) / height, 1.0}));
}

sPictSize sPictSize::AtLeastOnePixel() const
{
    return {std::max<int64_t>(width, 1), std::max<int64_t>(height, 1)};
}

double sPictSize::LongerSideFactor(sPictSize scaled) const
{
    return width > height ? double(scaled.width) / width : double(scaled.height) / height;
}

sPictSize FittedInTarget(sPictSize picture, const sPictScaleTarget& target)
{
    const sPictSize box{target.width, target.height};
    if (target.hasFittedSize && !picture.FitsIn(box) && HasShapeOf(box, picture))
        return box;
    return picture.FittedIn(box).AtLeastOnePixel();
}

std::optional<sPictPlacement> PlaceInTarget(sPictSize picture, sPictScaleTarget& target)
{
    const sPictSize box{target.width, target.height};
    sPictPlacement place;
    if (picture.FitsIn(box) || target.mode == kScaleModeFit) {
        place.scaled = FittedInTarget(picture, target);
        target.x = target.y = 0;
    } else if (target.mode == kScaleModeWindow && target.factor > 0) {
        target.factor = std::min(target.factor, 1.0);
        place.isWindow = true;
        place.scaled = picture.Scaled(target.factor).AtLeastOnePixel();
        target.x = ClampPan(target.x, place.scaled.width, box.width, target.factor);
        target.y = ClampPan(target.y, place.scaled.height, box.height, target.factor);
    } else {
        return std::nullopt;
    }
    place.visible = {std::min(place.scaled.width, box.width), std::min(place.scaled.height, box.height)};
    place.left = (box.width - place.visible.width) / 2;
    place.bottom = (box.height - place.visible.height) / 2;
    PaintMargins(target, place);
    return place;
}

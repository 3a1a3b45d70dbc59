#include "picture/formats/jpeg2000/jpeg2000.h"

#include "picture/formats/jpeg2000/jpeg2000_codec.h"
#include "picture/formats/jpeg2000/jpeg2000_colour.h"

#include <algorithm>

namespace {

// The side of the squares of the picture that a pixel of a reduced resolution stands for. Past the picture's longer
// side one square holds all of it, as the resolution's one pixel does.
int SquareSide(sPictSize image, int reduction)
{
    return static_cast<int>(std::min<int64_t>(int64_t{1} << reduction, std::max(image.width, image.height)));
}

} // namespace

bool cPictJP2Base::DecodeInfo(cFileIOTarget& stream, sPictInfo& info)
{
    cJpeg2000Codec codec(stream, m_form, m_sharedBudget);
    if (!codec.ReadHeader())
        return false;
    const sPictSize size = ImageSize(codec.Image());
    info = {size.width, size.height};
    return true;
}

bool cPictJP2Base::Decode(cFileIOTarget& stream)
{
    cJpeg2000Codec codec(stream, m_form, m_sharedBudget);
    if (!codec.ReadHeader())
        return false;
    const std::optional<sPictSize> wanted = SizeToFit(ImageSize(codec.Image()));
    const int reduction = wanted ? codec.ReductionFor(*wanted) : 0;
    return codec.Decode(reduction) && ConvertComponents(codec.Image(), reduction);
}

// A scale target that shows the whole picture needs no more of it than its own size.
std::optional<sPictSize> cPictJP2Base::SizeToFit(sPictSize image) const
{
    const sPictScaleTarget* const target = ScaleTarget();
    if (!target || target->mode != kScaleModeFit || !target->IsUsable())
        return std::nullopt;
    return FittedInTarget(image, *target);
}

// Each pixel of a reduced resolution stands for a square of the picture's, those of its last column and row cut at the
// picture's edge, and lands where its square does.
bool cPictJP2Base::ConvertComponents(const opj_image& image, int reduction)
{
    const cJpeg2000Colours colours(image, m_form);
    if (!colours.IsSupported() || !BeginBlockMeansImage(ImageSize(image), SquareSide(ImageSize(image), reduction)))
        return false;
    const sPictSize size{Width(), Height()};
    for (int64_t row = 0; row < size.height; ++row) {
        const int64_t y = size.height - 1 - row;
        colours.ConvertRow(static_cast<uint32_t>(row), OutputRow(y));
        CommitRow(y);
    }
    return true;
}

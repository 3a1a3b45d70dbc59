#include "picture/formats/jpeg2000/jpeg2000.h"

#include "picture/formats/jpeg2000/jpeg2000_codec.h"
#include "picture/formats/jpeg2000/jpeg2000_colour.h"

bool cPictJP2Base::DecodeInfo(cFileIOTarget& stream, sPictInfo& info)
{
    cJpeg2000Codec codec(stream, m_form);
    if (!codec.ReadHeader())
        return false;
    const sPictSize size = ImageSize(codec.Image());
    info = {size.width, size.height};
    return true;
}

bool cPictJP2Base::Decode(cFileIOTarget& stream)
{
    cJpeg2000Codec codec(stream, m_form);
    return codec.ReadHeader() && codec.Decode() && ConvertComponents(codec.Image());
}

bool cPictJP2Base::ConvertComponents(const opj_image& image)
{
    const sPictSize size = ImageSize(image);
    const cJpeg2000Colours colours(image, m_form);
    if (!colours.IsSupported() || !BeginImage(size.width, size.height))
        return false;
    for (int64_t row = 0; row < size.height; ++row) {
        const int64_t y = size.height - 1 - row;
        colours.ConvertRow(static_cast<uint32_t>(row), OutputRow(y));
        CommitRow(y);
    }
    return true;
}

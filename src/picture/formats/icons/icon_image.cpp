#include "picture/formats/icons/icon_image.h"

#include "picture/formats/bitmap/dib.h"
#include "picture/formats/png/png.h"
#include "system/io/file_io_sub_range.h"

namespace {

// Thousands of directory entries can name the same bytes, so the search for a header is kept short.
constexpr uint64_t kHeaderReach = 1024;

bool IsPng(cFileIOTarget& stream, sPictInfo* info)
{
    cFileIOSubRange start(&stream, 0, kHeaderReach);
    return cPictPNG::Probe(&start, info);
}

bool IsBitmap(cFileIOTarget& stream, sPictInfo* info)
{
    return stream.Seek(0) && cPictDIB::CheckHeader(&stream, info, true);
}

} // namespace

bool cPictIconImage::DecodeInfo(cFileIOTarget& stream, sPictInfo& info)
{
    return IsPng(stream, &info) || IsBitmap(stream, &info);
}

bool cPictIconImage::Decode(cFileIOTarget& stream)
{
    if (IsPng(stream, nullptr)) {
        cPictPNG png;
        return DecodeThrough(png, stream);
    }
    cPictDIB bitmap;
    bitmap.SetIconMode(true);
    bitmap.SetPaletteFollowsHeader(true);
    return IsBitmap(stream, nullptr) && DecodeThrough(bitmap, stream);
}

// Any bytes through the factory: the properties and thumbnail of an icon file, then the full decode of a page's
// picture.
#include "picture/picture_factory.h"
#include "picture/properties/file_object_props.h"
#include "system/io/buf_wrapper_io.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    // A few bytes can honestly describe a huge picture, which would only slow the search down.
    constexpr int64_t kMostPixels = 1 << 22;
    cBufWrapperIO stream(data, size);
    sPictInfo info;
    const auto decoder = CreatePictureDecoder(stream, &info);
    if (double(info.width) * info.height > kMostPixels)
        return 0;
    for (const int frame : {0, 1}) {
        uint32_t width, height;
        if (decoder && stream.Seek(0) && decoder->ReadFrameInfo(&stream, frame, &width, &height) &&
            double(width) * height > kMostPixels)
            return 0;
    }

    if (const auto props = CreateFileObjectProps(&stream)) {
        props->SetThumbnailBox(16, 16);
        stream.Seek(0);
        props->Read(&stream, true);
    }
    if (decoder) {
        stream.Seek(0);
        decoder->Load(&stream);
        stream.Seek(0);
        decoder->LoadFrame(&stream, 1);
        cPictDummy fitted;
        stream.Seek(0);
        decoder->LoadFrameScaled(&stream, fitted, 24, 24, 0, true, 0);
    }
    return 0;
}

// Decodes the picture file that is named, or with --thumbnail N reduces it into a box of N x N pixels, for
// decode_picture.py to time.
#include "picture/fitted_loading.h"
#include "picture/picture_factory.h"
#include "system/io/file_io.h"

#include <cstdlib>
#include <string_view>

namespace {

bool Decode(const char* path)
{
    cFileIO file;
    return file.Open(path, kFileRead) && CreatePictureDecoder(file, nullptr);
}

bool DecodeThumbnail(const char* path, int side)
{
    cFileIO file;
    cPictDummy thumbnail;
    return side > 0 && file.Open(path, kFileRead) && LoadIntoPicture(&file, thumbnail, side, side, true) == kPictLoaded;
}

} // namespace

int main(int count, char** arguments)
{
    if (count == 2)
        return Decode(arguments[1]) ? EXIT_SUCCESS : EXIT_FAILURE;
    if (count == 4 && std::string_view(arguments[1]) == "--thumbnail")
        return DecodeThumbnail(arguments[3], std::atoi(arguments[2])) ? EXIT_SUCCESS : EXIT_FAILURE;
    return EXIT_FAILURE;
}

// Decodes the picture file that is named, for decode_picture.py to time.
#include "picture/picture_factory.h"
#include "system/io/file_io.h"

#include <cstdlib>

int main(int count, char** arguments)
{
    cFileIO file;
    return count == 2 && file.Open(arguments[1], kFileRead) && CreatePictureDecoder(file, nullptr) ? EXIT_SUCCESS
                                                                                                   : EXIT_FAILURE;
}

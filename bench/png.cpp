// Decoding a large photograph, against libpng.
#include "picture/formats/png/png.h"
#include "bench.h"
#include "system/io/buf_wrapper_io.h"

#include <cstdlib>
#include <png.h>
#include <vector>

namespace {

// Keeps the PNG in memory, so neither decoder's time includes reading a file.
std::vector<unsigned char> MakePhotograph()
{
    FILE* tool = popen("convert -seed 1 -size 3000x2000 plasma: -blur 0x1 -depth 8 png24:-", "r");
    std::vector<unsigned char> bytes;
    // An int tells EOF from a byte of 0xFF. A tool that writes nothing leaves the vector empty,
    // and decoding then fails.
    for (int byte; (byte = std::getc(tool)) != EOF;)
        bytes.push_back(byte);
    pclose(tool);
    return bytes;
}

bool DecodeWithLibpng(const std::vector<unsigned char>& bytes)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return false;
    // Must be set before PNG_IMAGE_SIZE, which depends on it: four bytes a pixel make 3000 * 2000
    // * 4 = 24,000,000 bytes.
    image.format = PNG_FORMAT_BGRA;
    _typebuf<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows.
    return png_image_finish_read(&image, nullptr, pixels.data, 0, nullptr);
}

} // namespace

int main()
{
    const auto bytes = MakePhotograph();
    bool decoded = true;
    const double ours = BestSeconds([&] {
        // A new stream for each run starts again at the first byte.
        cBufWrapperIO stream(bytes);
        decoded &= cPictPNG().Load(&stream);
    });
    const double peer = BestSeconds([&] { decoded &= DecodeWithLibpng(bytes); });
    ReportRatio("3000 x 2000 photographic PNG / libpng", ours, peer, 1.1);
    return decoded ? EXIT_SUCCESS : EXIT_FAILURE;
}

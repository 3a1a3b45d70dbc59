// Thumbnails of every format's samples, and of large generated pictures, must stay as they were before the reduction
// while decoding was made faster. The checksums were taken from the code that came before; those of the GIF files since
// each frame is shown at its place on its screen, and those of the DICOM files since a colour JPEG inside one is shown
// unstretched.
#include "picture/fitted_loading.h"
#include "picture/test_image.h"
#include "support/files.h"
#include "support/tools.h"
#include "system/io/buf_wrapper_io.h"

#include <map>

namespace {

constexpr uint64_t kFnvOffset = 0xCBF29CE484222325;
constexpr uint64_t kFnvPrime = 0x100000001B3;

const std::string kPixbufSamples = "/usr/libexec/installed-tests/gdk-pixbuf/test-images/";
const std::string kGoSamples = "/usr/share/go-1.19/src/image/";

// A small box, a thumbnail's, and one that only trims a large picture.
constexpr int64_t kBoxes[] = {16, 48, 250};

template <typename Value>
uint64_t Hash(uint64_t hash, const Value& value)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    for (size_t i = 0; i < sizeof(value); ++i)
        hash = (hash ^ bytes[i]) * kFnvPrime;
    return hash;
}

uint64_t ThumbnailsOf(const std::string& file)
{
    uint64_t hash = kFnvOffset;
    for (const int64_t box : kBoxes) {
        cBufWrapperIO stream(BytesOf(file));
        cPictDummy thumbnail;
        hash = Hash(hash, LoadIntoPicture(&stream, thumbnail, box, box, true));
        hash = Hash(Hash(hash, thumbnail.Width()), thumbnail.Height());
        for (int64_t i = 0; thumbnail.Pixels() && i < thumbnail.Width() * thumbnail.Height(); ++i)
            hash = Hash(hash, thumbnail.Pixels()[i]);
    }
    return hash;
}

// A bitmap of 32 bits a pixel without bit fields, whose fourth bytes are alpha unless all of them are 0.
std::string PlainBitmap(int width, int height, bool topDown, bool withAlpha)
{
    std::string bytes;
    const auto put = [&](uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes += static_cast<char>(value >> (8 * i));
    };
    const uint32_t dataSize = width * height * 4;
    bytes += "BM";
    put(54 + dataSize, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(width, 4);
    put(topDown ? -height : height, 4);
    put(1, 2);
    put(32, 2);
    put(0, 4);
    put(dataSize, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t alpha = withAlpha ? (x * 7 + y * 3) % 256 : 0;
            put(alpha << 24 | (x * 255 / width) << 16 | (y * 255 / height) << 8 | ((x ^ y) & 0xFF), 4);
        }
    return bytes;
}

std::map<std::string, std::string> GeneratedPictures()
{
    const std::string photo = RunTool("convert -seed 3 -size 301x203 plasma: -blur 0x1 -depth 8 ppm:-");
    std::map<std::string, std::string> pictures;
    for (const auto& [name, encoding] :
         std::map<std::string, std::string>{{"baseline.jpg", "-quality 90 jpg:-"},
                                            {"progressive.jpg", "-interlace plane jpg:-"},
                                            {"photo.gif", "gif:-"},
                                            {"photo.png", "png24:-"},
                                            {"deep.png", "-depth 16 png48:-"},
                                            {"photo.tga", "tga:-"}})
        pictures[name] = RunTool("convert - " + encoding, photo);
    for (const bool topDown : {false, true})
        for (const bool withAlpha : {false, true})
            pictures[std::string("plain") + (topDown ? "-top-down" : "") + (withAlpha ? "-alpha" : "") + ".bmp"] =
                PlainBitmap(301, 203, topDown, withAlpha);
    return pictures;
}

// With a line for each file, which tells which has changed.
std::pair<uint64_t, std::string> ChecksumOf(const std::map<std::string, std::string>& files)
{
    uint64_t hash = kFnvOffset;
    std::string lines;
    char line[32];
    for (const auto& [name, bytes] : files) {
        const uint64_t ofFile = ThumbnailsOf(bytes);
        std::snprintf(line, sizeof line, "%016llx ", static_cast<unsigned long long>(ofFile));
        lines += line + name + "\n";
        hash = Hash(hash, ofFile);
    }
    return {hash, lines};
}

std::map<std::string, std::string> FilesOf(const std::string& pattern)
{
    std::map<std::string, std::string> files;
    for (const std::string& path : SampleFiles(pattern))
        files[path] = ReadWholeFile(path);
    return files;
}

} // namespace

TEST(Thumbnails, StayAsTheyWere)
{
    const struct {
        std::string pattern;
        uint64_t checksum;
    } samples[] = {
        {"/usr/share/nsis/Contrib/Graphics/*/*.{bmp,ico}", 0x94b450746d13b04a},
        {kGoSamples + "testdata/*.{gif,jpeg,png}", 0xd502367f1c45583d},
        {kGoSamples + "png/testdata/pngsuite/*.png", 0xe669d8126c1e16f8},
        {kPixbufSamples + "reftests/{*,tga/*}.{bmp,ico,jpg,tga}", 0x870c2039cca3d7af},
        {kPixbufSamples + "gif-test-suite/*.gif", 0x3f60bbaaf9846421},
        {"/usr/lib/python3/dist-packages/pydicom/data/test_files/*.dcm", 0x4c4901ae2384a531},
        {"/usr/lib/python3/dist-packages/glymur/data/*.{j2k,jp2}", 0x3d084ebfb7d0e2ad},
    };
    for (const auto& [pattern, checksum] : samples) {
        const auto [ours, files] = ChecksumOf(FilesOf(pattern));
        EXPECT_EQ(ours, checksum) << files;
    }
    const auto [ours, files] = ChecksumOf(GeneratedPictures());
    EXPECT_EQ(ours, 0x4ee722f68c99179eu) << files;
}

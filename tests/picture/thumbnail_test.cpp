// Thumbnails of every format's samples, and of large generated pictures, must stay as they were before the reduction
// while decoding was made faster. The checksums were taken from the code that came before; those of the GIF files since
// each frame is shown at its place on its screen, those of the DICOM files since a colour JPEG inside one is shown
// unstretched, and those of sets with a thumbnail whose shorter side had been rounded down since the picture fills
// that thumbnail, where it had been fitted into it once more and come out a line short.
#include "picture/fitted_loading.h"
#include "picture/properties/file_object_props.h"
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
        {"/usr/share/nsis/Contrib/Graphics/*/*.{bmp,ico}", 0x8003251c12e481db},
        {kGoSamples + "testdata/*.{gif,jpeg,png}", 0xd502367f1c45583d},
        {kGoSamples + "png/testdata/pngsuite/*.png", 0xe669d8126c1e16f8},
        {kPixbufSamples + "reftests/{*,tga/*}.{bmp,ico,jpg,tga}", 0x870c2039cca3d7af},
        {kPixbufSamples + "gif-test-suite/*.gif", 0x7281cbef70decaa7},
        {"/usr/lib/python3/dist-packages/pydicom/data/test_files/*.dcm", 0x4c4901ae2384a531},
        {"/usr/lib/python3/dist-packages/glymur/data/*.{j2k,jp2}", 0x6e6a1316420fa83b},
    };
    for (const auto& [pattern, checksum] : samples) {
        const auto [ours, files] = ChecksumOf(FilesOf(pattern));
        EXPECT_EQ(ours, checksum) << files;
    }
    const auto [ours, files] = ChecksumOf(GeneratedPictures());
    EXPECT_EQ(ours, 0xc412ba54cbc9744fu) << files;
}

namespace {

// A picture's size in a box, worked out in whole numbers: the side that the box limits takes the box's length, and the
// other its share of that to the nearest pixel, halves up. A picture is never enlarged.
sPictSize FittedSize(sPictSize picture, sPictSize box)
{
    if (picture.width <= box.width && picture.height <= box.height)
        return picture;
    if (picture.width * box.height >= picture.height * box.width)
        return {box.width, (2 * picture.height * box.width + picture.width) / (2 * picture.width)};
    return {(2 * picture.width * box.height + picture.height) / (2 * picture.height), box.height};
}

testing::AssertionResult IsWholeAtSize(const cPictBase& picture, sPictSize size)
{
    if (picture.Width() != size.width || picture.Height() != size.height || !picture.Pixels())
        return testing::AssertionFailure()
               << picture.Width() << " x " << picture.Height() << ", not " << size.width << " x " << size.height;
    const std::span pixels(picture.Pixels(), size.width * size.height);
    const auto clear = std::ranges::count_if(pixels, [](uint32_t pixel) { return pixel >> 24 != 0xFF; });
    if (clear > 0)
        return testing::AssertionFailure() << clear << " transparent pixels in " << size.width << " x " << size.height;
    return testing::AssertionSuccess();
}

uint64_t HashOfPixels(uint64_t hash, const cPictBase& picture)
{
    hash = Hash(Hash(hash, picture.Width()), picture.Height());
    for (int64_t i = 0; picture.Pixels() && i < picture.Width() * picture.Height(); ++i)
        hash = Hash(hash, picture.Pixels()[i]);
    return hash;
}

std::string JPEG2000Of(const std::string& ppm)
{
    const cTempFolder folder;
    WriteWholeFile(folder / "in.ppm", ppm);
    // Five levels, as many as a side of 17 pixels allows.
    RunTool("opj_compress -n 5 -i " + folder / "in.ppm" + " -o " + folder / "out.jp2" + " >/dev/null 2>&1");
    return ReadWholeFile(folder / "out.jp2");
}

} // namespace

// Opaque pictures, most of whose shorter sides are rounded down in their boxes, fill the thumbnails and the manager's
// icons of their fitted size in every format, by every road: reduced while decoded, resampled after, from the means
// of a large JPEG's blocks and from a level of a JPEG 2000 wavelet. The last shape was whole before in every box, and
// its thumbnails stay as they were.
TEST(Thumbnails, FillTheirFittedSize)
{
    const sPictSize sizes[] = {{1248, 841}, {700, 311}, {17, 549}, {1095, 17}, {1230, 83}, {18, 377}, {640, 480}};
    const sPictSize boxes[] = {{16, 16}, {48, 48}, {96, 64}, {256, 256}};
    const struct {
        const char* name;
        std::string (*encode)(const std::string& ppm);
    } formats[] = {
        {"PNG", [](const std::string& ppm) { return RunTool("convert - png24:-", ppm); }},
        {"baseline JPEG", [](const std::string& ppm) { return RunTool("cjpeg", ppm); }},
        {"progressive JPEG", [](const std::string& ppm) { return RunTool("cjpeg -progressive", ppm); }},
        {"GIF", [](const std::string& ppm) { return RunTool("convert - gif:-", ppm); }},
        {"JPEG 2000", JPEG2000Of},
    };
    const auto check = [&](const std::string& file, sPictSize size, const std::string& what) {
        uint64_t hash = kFnvOffset;
        for (const sPictSize box : boxes) {
            cBufWrapperIO stream(BytesOf(file));
            cPictDummy thumbnail;
            const sPictSize fitted = FittedSize(size, box);
            const int result = LoadIntoPicture(&stream, thumbnail, box.width, box.height, true);
            EXPECT_EQ(result, fitted.IsEmpty() ? kPictNothingToLoad : kPictLoaded) << what << " in " << box.width;
            if (!fitted.IsEmpty()) {
                EXPECT_TRUE(IsWholeAtSize(thumbnail, fitted)) << what << " in " << box.width;
            }
            hash = HashOfPixels(hash, thumbnail);
        }
        // As the manager makes its two icons of one decode.
        cBufWrapperIO stream(BytesOf(file));
        cPictDummy large, small;
        const sPictSize largeSize = FittedSize(size, {48, 48}), smallSize = FittedSize(largeSize, {16, 16});
        EXPECT_TRUE(ReadFileThumbnail(&stream, 48, large)) << what;
        EXPECT_TRUE(IsWholeAtSize(large, largeSize)) << what << ", the large icon";
        EXPECT_EQ(cPictBase::FitInto(large, small, 16, 16, 0), !smallSize.IsEmpty()) << what;
        if (!smallSize.IsEmpty()) {
            EXPECT_TRUE(IsWholeAtSize(small, smallSize)) << what << ", the small icon";
        }
        return HashOfPixels(hash, small);
    };
    uint64_t wholeBefore = kFnvOffset;
    for (const sPictSize size : sizes) {
        const std::string dimensions = std::to_string(size.width) + "x" + std::to_string(size.height);
        const std::string ppm = RunTool("convert rose: -resize " + dimensions + "! ppm:-");
        for (const auto& [name, encode] : formats) {
            const uint64_t hash = check(encode(ppm), size, std::string(name) + " of " + dimensions);
            if (size == sPictSize{640, 480})
                wholeBefore = Hash(wholeBefore, hash);
        }
    }
    EXPECT_EQ(wholeBefore, 0xc438ea6a3f4cc19eu);
    // Of more pixels than a thumbnail is made of, it is reduced from the means of its blocks.
    const std::string large = RunTool("convert rose: -resize 9001x4003! ppm:- | cjpeg -progressive -sample 1x1");
    check(large, {9001, 4003}, "a progressive JPEG of 9001 x 4003");
}

// The manager's small icon is fitted from its large one, which may have any shape within 48 pixels a side.
TEST(Thumbnails, TheSmallIconFillsItsSizeFromALargeOneOfAnyShape)
{
    for (int64_t side = 1; side <= 48; ++side)
        for (const sPictSize size : {sPictSize{48, side}, sPictSize{side, 48}}) {
            cPictDummy large, small;
            ASSERT_TRUE(large.AllocFilled(size.width, size.height, GreyPixel(90)));
            const sPictSize fitted = FittedSize(size, {16, 16});
            ASSERT_EQ(cPictBase::FitInto(large, small, 16, 16, 0), !fitted.IsEmpty());
            if (!fitted.IsEmpty()) {
                EXPECT_TRUE(IsWholeAtSize(small, fitted)) << size.width << " x " << size.height;
            }
        }
}

#include "picture/fitted_loading.h"
#include "picture/test_image.h"
#include "support/files.h"
#include "support/tools.h"
#include "system/io/buf_wrapper_io.h"

using namespace std::string_literals;

namespace {

// `layout` is width, height, components, bits, signedness and subsampling, as opj_compress takes them.
std::string Compress(const std::string& planes, const std::string& layout, const std::string& kind = "j2k")
{
    const cTempFolder folder;
    WriteWholeFile(folder / "in.raw", planes);
    RunTool("cd " + folder.Path() + " && opj_compress -i in.raw -o out." + kind + " -n 1 -mct 0 -F " + layout);
    return ReadWholeFile(folder / ("out." + kind));
}

// Gives a JP2 file another enumerated colour space.
std::string InSpace(std::string file, char space, const std::string& parameters = "")
{
    const size_t box = file.find("colr");
    file[box + 10] = space;
    file[box - 1] += parameters.size();
    file[file.find("jp2h") - 1] += parameters.size();
    return file.insert(box + 11, parameters);
}

std::string Box(const std::string& type, const std::string& content)
{
    const size_t length = content.size() + 8;
    return std::string{char(length >> 24), char(length >> 16), char(length >> 8), char(length)} + type + content;
}

enum class ePlace { InHeader, AfterHeader };

// Gives a grey JP2 file a palette of 8-bit entries, each column of which a mapping takes from its one component, and
// the sRGB colour space. OpenJPEG reads the boxes after the header box too.
std::string WithPalette(const std::string& file, const std::string& entries, int columns,
                        ePlace place = ePlace::InHeader)
{
    constexpr char kSrgb = 16, kEightBits = 7, kFromPalette = 1;
    const size_t count = entries.size() / columns;
    const std::string palette =
        std::string{char(count >> 8), char(count), char(columns)} + std::string(columns, kEightBits) + entries;
    std::string mapping;
    for (int column = 0; column < columns; ++column)
        mapping += std::string{0, 0, kFromPalette, char(column)};
    const std::string boxes = Box("pclr", palette) + Box("cmap", mapping);
    const std::string coloured = InSpace(file, kSrgb);
    const size_t header = coloured.find("jp2h") - 4, codestream = coloured.find("jp2c") - 4;
    if (place == ePlace::AfterHeader)
        return coloured.substr(0, codestream) + boxes + coloured.substr(codestream);
    const std::string headerBoxes = coloured.substr(header + 8, codestream - header - 8) + boxes;
    return coloured.substr(0, header) + Box("jp2h", headerBoxes) + coloured.substr(codestream);
}

} // namespace

TEST(Jpeg2000, DecodesRealFilesAsOpenJpegsToolDoes)
{
    const cTempFolder folder;
    RunTool("cd " + folder.Path() +
            " && convert rose: rgb.ppm && convert rose: -alpha copy png32:alpha.png && convert rose: grey.pgm"
            " && opj_compress -i rgb.ppm -o lossy.jp2 -I -r 10 -n 3 -t 32,32 && opj_compress -i alpha.png -o alpha.jp2"
            " && opj_compress -i grey.pgm -o offset.j2k -d 16,8"
            " && opj_compress -i rgb.ppm -o changes.j2k -n 3 -r 20,10,1 -POC T1=0,0,3,2,3,RPCL/T1=0,0,3,3,3,PCRL"
            " && opj_compress -i rgb.ppm -o positions.jp2 -p RPCL -c [16,16],[8,8] -r 4,1 -n 3"
            " && opj_compress -i rgb.ppm -o components.j2k -p CPRL -c [16,16],[8,8] -b 8,8 -n 3");
    std::string indexes;
    for (int i = 0; i < 70 * 46; ++i)
        indexes += char(i % 7);
    WriteWholeFile(folder / "palette.jp2",
                   WithPalette(Compress(indexes, "70,46,1,8,u", "jp2"),
                               "\xFF\0\0\0\xFF\0\0\0\xFF\x10\x20\x30\xFF\xFF\xFF\x80\x80\x80\0\0\0"s, 3));
    for (const std::string& path :
         SampleFiles("{" + folder / "*.j*" + ",/usr/lib/python3/dist-packages/glymur/data/*.{j2k,jp2}}")) {
        RunTool("opj_decompress -i " + path + " -o " + folder / "out.tif");
        const std::string file = ReadWholeFile(path);
        EXPECT_EQ(FormatOf(file), path.ends_with("j2k") ? kPictFormatJ2K : kPictFormatJP2);
        EXPECT_TRUE(SameImage(DecodeImage(file), DecodeWithImageMagick(ReadWholeFile(folder / "out.tif")))) << path;
        EXPECT_FALSE(DecodeImage(file.substr(0, file.size() / 2))) << path;
    }
}

TEST(Jpeg2000, ConvertsSamplesAndColourSpaces)
{
    constexpr char kCmyk = 12, kLab = 14, kYCbCr = 18;
    const std::string labAxes = "\0\0\0\x64\0\0\0\0\0\0\0\xFF\0\0\0\0\0\0\0\xFF\0\0\0\0\0D50"s;
    const struct {
        const char* name;
        std::string file;
        std::vector<uint16_t> row;
    } cases[] = {
        {"16 bits", Compress("\x12\xFF\xFE\x01", "2,1,1,16,u"), {0x12, 0x12, 0x12, 255, 0xFE, 0xFE, 0xFE, 255}},
        {"signed", Compress("\x80\x7F", "2,1,1,8,s"), {0, 0, 0, 255, 255, 255, 255, 255}},
        {"subsampled codestream",
         Compress("\1\2\3\4\5\6", "4,1,3,8,u@1x1:4x1:4x1"),
         {1, 5, 6, 255, 2, 5, 6, 255, 3, 5, 6, 255, 4, 5, 6, 255}},
        {"YCbCr", InSpace(Compress("\x4C\x55\xFF", "1,1,3,8,u", "jp2"), kYCbCr), {254, 1, 0, 255}},
        {"neutral 12-bit YCbCr",
         InSpace(Compress("\4\0\x08\0\x08\0"s, "1,1,3,12,u", "jp2"), kYCbCr),
         {64, 64, 64, 255}},
        {"CMYK",
         InSpace(Compress("\xFF\0\0\0\0\0\0\xFF"s, "2,1,4,8,u", "jp2"), kCmyk),
         {0, 255, 255, 255, 0, 0, 0, 255}},
        {"Lab",
         InSpace(Compress("\xFF\0\x80\x80\x60\x60"s, "2,1,3,8,u", "jp2"), kLab),
         {240, 255, 242, 255, 0, 0, 0, 255}},
        {"palette",
         WithPalette(Compress("\0\1\2\3"s, "4,1,1,8,u", "jp2"), "\xFF\0\0\0\xFF\0\0\0\xFF\x0A\x14\x1E"s, 3),
         {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 255}},
        {"Lab with axes and alpha",
         InSpace(Compress("\xFF\0\0\7"s, "1,1,4,8,u", "jp2"), kLab, labAxes),
         {240, 255, 242, 7}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(SameImage(DecodeImage(c.file), {int64_t(c.row.size() / 4), 1, false, c.row})) << c.name;
}

TEST(Jpeg2000, RefusesWhatItCannotShow)
{
    EXPECT_FALSE(DecodeImage(Compress("ab", "2,1,1,7,u")));
    EXPECT_FALSE(DecodeImage(Compress("ab", "1,1,2,8,u")));
    EXPECT_FALSE(DecodeImage(InSpace(Compress("ab", "2,1,1,8,u", "jp2"), 14)));
    // A palette makes a component of each of its columns.
    const std::string grey = Compress("\0\0"s, "2,1,1,8,u", "jp2");
    for (const ePlace place : {ePlace::InHeader, ePlace::AfterHeader}) {
        EXPECT_EQ(FormatOf(WithPalette(grey, std::string(5, '\0'), 5, place)), -1);
        EXPECT_TRUE(SameImage(DecodeImage(WithPalette(grey, "\x10\x20\x30"s, 3, place)),
                              {2, 1, false, {16, 32, 48, 255, 16, 32, 48, 255}}));
    }

    // 255 x 255 tiles of a pixel each, for which the codec would set hundreds of megabytes aside.
    std::string tiny = Compress("abcd", "1,1,4,8,u");
    tiny[11] = tiny[15] = '\xFF';
    EXPECT_EQ(FormatOf(tiny), -1);
}

namespace {

// A grey picture of `side` x `side` pixels, as opj_compress makes it with those options.
std::string CompressedGrey(int side, const std::string& samples, const std::string& options)
{
    const cTempFolder folder;
    const std::string size = std::to_string(side);
    WriteWholeFile(folder / "in.pgm", "P5\n" + size + " " + size + "\n255\n" + samples);
    RunTool("cd " + folder.Path() + " && opj_compress -i in.pgm -o out.j2k " + options + " >/dev/null");
    return ReadWholeFile(folder / "out.j2k");
}

// 6000 x 6000 black pixels in a few hundred bytes, which the codec would decode whole into some 290 MB.
const std::string& SampleBomb()
{
    static const std::string file = CompressedGrey(6000, std::string(6000 * 6000, '\0'), "-r 5000");
    return file;
}

// True whatever the outcome, so that the peak memory is measured.
bool LoadTheBombsThumbnail(const void* refused)
{
    cBufWrapperIO stream(BytesOf(SampleBomb()));
    cPictDummy target;
    *static_cast<bool*>(const_cast<void*>(refused)) = LoadIntoPicture(&stream, target, 48, 48, true) != kPictLoaded;
    return true;
}

} // namespace

TEST(Jpeg2000, DecodesOnlyWhatAFileOfItsSizeMayClaim)
{
    ASSERT_LT(SampleBomb().size(), 4096u);
    bool refused = false;
    const long peak = PeakMemoryOfChild(LoadTheBombsThumbnail, &refused);
    EXPECT_TRUE(peak >= 0 && peak < 64'000) << peak << " kB";
    // Its thumbnail needs only the lowest levels of resolution, which cost little; the whole picture is refused.
    EXPECT_TRUE(LoadTheBombsThumbnail(&refused) && !refused);
    EXPECT_FALSE(DecodeImage(SampleBomb()));
    // What a file may claim grows with it: 4000 x 4000 are allowed to any.
    const std::string allowed = Compress(std::string(4000 * 4000, '\0'), "4000,4000,1,8,u");
    const auto image = DecodeImage(allowed);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 4000);
}

namespace {

// Files of a few hundred bytes to kilobytes whose bookkeeping would take OpenJPEG some 100 MB: a grey picture of
// 2048 x 2048 in code blocks of 4 x 4 samples, and one of 128 x 128 in tiles of one sample.
const std::string& TinyBlocks()
{
    static const std::string file = CompressedGrey(2048, std::string(2048 * 2048, '\x80'), "-b 4,4");
    return file;
}

const std::string& TinyTiles()
{
    static const std::string file = [] {
        std::string samples;
        for (int row = 0; row < 128; ++row)
            for (int column = 0; column < 128; ++column)
                samples += static_cast<char>(row + column);
        return CompressedGrey(128, samples, "-t 1,1 -n 1");
    }();
    return file;
}

bool LoadThumbnailOf(const void* file)
{
    cBufWrapperIO stream(BytesOf(*static_cast<const std::string*>(file)));
    cPictDummy target;
    LoadIntoPicture(&stream, target, 48, 48, true);
    return true;
}

} // namespace

TEST(Jpeg2000, RefusesTilesAndCodeBlocksThatWouldTakeMoreMemoryThanTheFileMayClaim)
{
    const std::string* const files[] = {&TinyBlocks(), &TinyTiles()};
    // Each is measured before any is decoded here, which would raise the peak that a child starts from.
    for (const std::string* file : files) {
        ASSERT_LT(file->size(), 400'000u);
        const long peak = PeakMemoryOfChild(LoadThumbnailOf, file);
        EXPECT_TRUE(peak >= 0 && peak < 64'000) << peak << " kB";
    }
    for (const std::string* file : files)
        EXPECT_FALSE(DecodeImage(*file));
    // Tiles of 32 x 32 and code blocks of 16 x 16 are as good as any.
    const cTempFolder folder;
    RunTool("cd " + folder.Path() + " && convert rose: -resize 1000x700! rose.ppm &&" +
            " opj_compress -i rose.ppm -o rose.j2k -t 32,32 -b 16,16 -n 3 >/dev/null");
    const auto image = DecodeImage(ReadWholeFile(folder / "rose.j2k"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 1000);
}

// PPM, PCX, TGA and XPM.
#include "picture/fitted_loading.h"
#include "picture/test_image.h"
#include "support/files.h"
#include "support/tools.h"
#include "system/io/buf_wrapper_io.h"

using namespace std::string_literals;

namespace {

const std::string kSamples = "/usr/libexec/installed-tests/gdk-pixbuf/test-images/";

std::string Pcx(char planes, const std::string& palette, const std::string& data)
{
    // The corners are inclusive: 0 to 2 is three columns and 0 to 1 is two rows.
    std::string header = "\x0A\5\1\x08\0\0\0\0\2\0\1\0\1\0\1\0"s + palette; // 3 x 2
    // Pads the palette to its 48 bytes, so that the plane count lands at offset 65. The 4 after it
    // is the row length in bytes, which leaves one byte of padding after three pixels.
    header.resize(64);
    header += "\0"s + planes + "\4\0\1"s;
    header.resize(128);
    return header + data;
}

// 2 x 2, top row first.
std::string Tga(char type, char depth, const std::string& data, char mapDepth = 0)
{
    const char mapped = mapDepth != 0;
    // The leading 1 announces a one-byte identification, the i between header and data. A colour
    // map, present when mapDepth is not 0, has exactly one entry, so 0 is its only valid index.
    return "\1"s + mapped + type + "\0\0"s + mapped + '\0' + mapDepth + "\0\0\0\0\2\0\2\0"s + depth + "\x20i" + data;
}

std::string Xpm(const std::string& strings)
{
    // The array is left unclosed; the decoder accepts that once all rows are there.
    return "/* XPM */\nstatic char *picture[] = {\n" + strings;
}

// A file that cannot be decoded gives an empty vector, which differs from every expected result.
std::vector<uint32_t> PixelsOf(const std::string& file)
{
    std::vector<uint32_t> pixels;
    if (const auto image = DecodeImage(file))
        for (auto at = image->samples.begin(); at != image->samples.end(); at += 4)
            pixels.push_back(MakePixel(at[0], at[1], at[2], at[3]));
    return pixels;
}

} // namespace

TEST(SimpleFormats, DecodeWhatOtherProgramsWrite)
{
    // The filter writes the format under test, and toNetpbm turns the same file back with another
    // program, so the expected pixels include any colour loss of the writer. Maximum values above
    // 255 need two bytes per sample and are compared as deep images.
    const struct {
        const char* filter;
        int format;
        const char* toNetpbm;
        bool deep = false;
    } cases[] = {
        {"cat", kPictFormatPPM, "cat"},
        {"ppmtopgm", kPictFormatPPM, "cat"},
        {"ppmtopgm | pgmtopbm", kPictFormatPPM, "cat"},
        {"pnmdepth 15", kPictFormatPPM, "cat"},
        {"pnmdepth 1023", kPictFormatPPM, "cat", true},
        {"ppmtopgm | pnmdepth 65535", kPictFormatPPM, "cat", true},
        {"ppmtopcx -24bit", kPictFormatPCX, "pcxtoppm"},
        {"convert - -colors 200 -density 72 pcx:-", kPictFormatPCX, "pcxtoppm"},
        {"ppmtotga -rgb -norle", kPictFormatTGA, "tgatoppm"},
        {"convert - -colors 200 ppm:- | ppmtotga -cmap", kPictFormatTGA, "tgatoppm"},
        {"ppmtopgm | ppmtotga -mono", kPictFormatTGA, "tgatoppm"},
        {"convert - -colors 30 ppm:- | ppmtoxpm -hexonly", kPictFormatXPM, "xpmtoppm"},
        {"convert - -colors 200 ppm:- | ppmtoxpm -hexonly", kPictFormatXPM, "xpmtoppm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        const std::string file = RunTool("convert rose: ppm:- | "s + c.filter);
        const std::string expected = RunTool(c.toNetpbm, file);
        EXPECT_EQ(FormatOf(file), c.format);
        EXPECT_TRUE(SameImage(DecodeImage(file), DecodeWithImageMagick(expected, "", c.deep)));
        // Two thirds of a file must be refused, not returned as a partly filled picture.
        EXPECT_FALSE(DecodeImage(file.substr(0, file.size() * 2 / 3)));

        cBufWrapperIO stream(BytesOf(file));
        cPictDummy boxed;
        // The rose is 70 x 46, so a box of 100 changes nothing about its size. Here deep files are
        // compared at eight bits too.
        ASSERT_EQ(LoadIntoPicture(&stream, boxed, 100, 100, true), kPictLoaded);
        EXPECT_TRUE(SameImage(ImageOf(boxed), DecodeWithImageMagick(expected), c.deep));
    }
}

TEST(SimpleFormats, DecodeRealTgaFiles)
{
    for (const std::string& path : SampleFiles(kSamples + "reftests/tga/*-bottom-left.tga")) {
        const auto ours = DecodeImage(ReadWholeFile(path));
        // Sixteen-bit colour has only five bits per channel, so widening it to eight can round
        // differently. Grey files of that depth are not supported and must be refused.
        const bool has16Bits = path.find("16bpp") != path.npos;
        if (has16Bits && path.find("gray") != path.npos)
            EXPECT_FALSE(ours) << path;
        else
            EXPECT_TRUE(SameImage(ours, DecodeWithImageMagick(ReadWholeFile(path + ".ref.png")), has16Bits)) << path;
    }
}

TEST(SimpleFormats, FollowTheFinePoints)
{
    constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;
    // In the P5 file a comment ends at either kind of line break, and the sample 32 is held at the
    // maximum of 15. In the first PCX file the run of 63 zeros is cut at the end of its row, where
    // only 7 bytes remain. In TGA files, alpha that is 0 in every pixel counts as opaque, but a
    // single alpha of 1 makes all of them count. A full five-bit channel gives 0xFE. The XPM file
    // has a hotspot, a comment between its strings and a space as a pixel key.
    const std::pair<std::string, std::vector<uint32_t>> cases[] = {
        {"P5 2#c\n1 # more\r15\n\x0F\x20", {kWhite, kWhite}},
        {Pcx(3, "", "\xC5\xFF\xFF\0\xC1\0\0\xC0\0\xC5\0\xC4\xFF"s), {0xFFFFFF00, kRed, kRed, kBlue, kBlue, kBlue}},
        {Pcx(1, "\0\0\0\xFF\0\0"s, "\1\0\1\0\xC4\1"s), {kRed, kBlack, kRed, kRed, kRed, kRed}},
        {Tga(10, 32, "\x82\xFF\0\0\0\0\0\0\xFF\0"s), {kBlue, kBlue, kBlue, kRed}},
        {Tga(10, 32, "\x82\xFF\0\0\0\0\0\0\xFF\1"s), {0xFF, 0xFF, 0xFF, 0x01FF0000}},
        {Tga(10, 16, "\x83\xFF\x7F"), std::vector(4, 0xFFFEFEFE)},
        {Tga(9, 8, "\xFF\0\0\0\x83\0"s, 32), std::vector(4, kBlue)},
        {Xpm("\"2 1 2 1 0 0\" /* two\nlines */\n, \"a c #FFFF00000000\",\r\n\" \tc None\",\"a \""), {kRed, 0}},
    };
    for (const auto& [file, pixels] : cases)
        EXPECT_EQ(PixelsOf(file), pixels) << testing::PrintToString(file);
}

TEST(SimpleFormats, RefuseFaultyFiles)
{
    // Among these are a sample maximum of 65536, one above what two bytes hold, and a TGA index of
    // 1 into a map of one entry. The XPM files fail on a colour given by name, a missing c key, a
    // key defined twice or not at all, a row or row count that is too short, and a complete row of
    // 5000 pixels.
    for (const std::string& file : {
             "P3 1 1 255 0 0 0"s,
             "P5 00000000001 1 255 a"s,
             "P5 1 1 65536 aa"s,
             "P6 9999999999 9999999999 255 a"s,
             Pcx(1, "", "\xC4\0\xC4\0"s),
             Pcx(1, "\1", "\xC4\0\0\0\0\x10"s),
             Tga(1, 8, "bgr\0\0\0\1"s, 24),
             Tga(1, 8, "bg\0\0\0\0"s, 15),
             Tga(2, 8, "abcd"),
             Xpm(R"("1 1 1 1", "a c green", "a")"),
             Xpm(R"("1 1 1 1", "a m None", "a")"),
             Xpm(R"("1 1 2 1", "a c None", "a c None", "a")"),
             Xpm(R"("1 1 1 1", "a c None", "b")"),
             Xpm(R"("2 1 1 1", "a c None", "a")"),
             Xpm(R"("1 2 1 1", "a c None", "a",)"),
             Xpm("\"5000 1 1 1\", \"a c None\",\n\"" + std::string(5000, 'a') + '"'),
         })
        EXPECT_FALSE(DecodeImage(file)) << testing::PrintToString(file.substr(0, 200));
    // The files that start at the top name an origin.
    for (const std::string& path : SampleFiles(kSamples + "{fail/*.{tga,xpm},reftests/tga/*-top-*.tga}"))
        EXPECT_FALSE(DecodeImage(ReadWholeFile(path))) << path;
}

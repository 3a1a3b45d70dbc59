/*
 * Checks the BMP reader and writer against ImageMagick, on installed samples and on pictures
 * converted here, and the reader also against short bitmaps written by hand. For the latter,
 * sBitmap::File puts the headers before the given bytes, and Indices turns the decoded picture
 * back into palette entries, or into a word for refusal.
 */
#include "base/byte_writer.h"
#include "picture/fitted_loading.h"
#include "picture/formats/bitmap/bmp.h"
#include "picture/test_image.h"
#include "support/files.h"
#include "support/tools.h"
#include "system/io/buf_wrapper_io.h"
#include "system/io/mem_io_target.h"

namespace {

using namespace std::string_literals;

// The order matters: File writes these values straight into the header as BMP compression codes 0
// to 5.
enum { kPlain, kRle8, kRle4, kBitFields, kJpeg, kPng };
// 14 bytes of file header, then 16 bytes into the info header.
constexpr size_t kCompressionField = 30;

struct sBitmap {
    int width, height, bitCount, compression;
    std::string table, pixels;

    std::string File() const
    {
        cByteWriter out;
        out.Text("BM");
        // File size, reserved fields and offset of the pixels. The two headers take 14 + 40 = 54
        // bytes, so a table of 12 bytes puts the pixels at 66.
        for (const size_t word : {54 + table.size() + pixels.size(), size_t(0), 54 + table.size()})
            out.U32(word);
        // Planes and bit count are 16-bit neighbours, written as one little-endian word: 8 bits
        // give 0x00080001.
        for (const int word : {40, width, height, 1 | bitCount << 16, compression, int(pixels.size()), 0, 0,
                               bitCount > 8 ? 0 : int(table.size() / 4), 0})
            out.I32(word);
        return StringOf(out.Span()) + table + pixels;
    }
};

// Entry i has blue i + 10.
const std::string kTable = "\x0A\0\0\0\x0B\0\0\0\x0C\0\0\0"s;

// The blue of each pixel less 10, top row first.
std::string Indices(const sBitmap& bitmap)
{
    const auto image = DecodeImage(bitmap.File());
    std::string indices = image ? "" : "refused";
    for (size_t i = 2; image && i < image->samples.size(); i += 4)
        indices += char('0' + image->samples[i] - 10);
    return indices;
}

// The fixed seed makes two calls draw the same plasma, which comparing packed with plain output
// depends on. 37 columns of 24 bits are 111 bytes, so the rows need padding.
std::string Source(const std::string& options)
{
    return RunTool("convert -seed 3 -size 37x21 plasma: -depth 8 " + options);
}

} // namespace

TEST(Bitmap, DecodesRealFilesAsImageMagickDoes)
{
    int compared = 0;
    for (const std::string& path : SampleFiles("/usr/share/nsis/Contrib/Graphics/*/*.bmp")) {
        const std::string bytes = ReadWholeFile(path);
        const auto image = DecodeImage(bytes);
        // Refused by design: the junk in these headers' row padding.
        if (!image && path.find("Header/nsis3-") != path.npos)
            continue;
        EXPECT_TRUE(SameImage(image, DecodeWithImageMagick(bytes))) << path;
        ++compared;
    }
    // Without a minimum the test would pass when no samples are found.
    EXPECT_GE(compared, 30);
}

TEST(Bitmap, DecodesEveryDepthAndHeader)
{
    const std::pair<const char*, int> cases[] = {
        {"-monochrome bmp3:-", 0},
        {"-colors 16 -compress none bmp3:-", 0},
        {"-colors 200 -compress none bmp:-", 0},
        {"-colors 200 -compress none bmp2:-", 0},
        {"bmp3:-", 0},
        {"-alpha set -channel A -fx i/w bmp:-", 0},
        {"-define bmp:subtype=RGB565 bmp:-", 1},
        {"-define bmp:subtype=RGB555 bmp:-", 1},
    };
    for (const auto& [options, tolerance] : cases) {
        const std::string bytes = Source(options);
        EXPECT_TRUE(SameImage(DecodeImage(bytes), DecodeWithImageMagick(bytes), tolerance)) << options;
        EXPECT_FALSE(DecodeImage(bytes.substr(0, bytes.size() - 1))) << options;
    }
    const std::string bytes = Source("bmp3:-");
    EXPECT_EQ(FormatOf(bytes.substr(14)), kPictFormatDIB);
    EXPECT_TRUE(SameImage(DecodeImage(bytes.substr(14)), DecodeWithImageMagick(bytes)));
}

// ImageMagick ends every row of its RLE8 bitmaps, the last one too, with an end of line.
TEST(Bitmap, DecodesRleAsTheSamePictureUncompressed)
{
    for (const char* colours : {"16", "200"}) {
        const std::string palette = "-type palette -colors "s + colours;
        const std::string packed = Source(palette + " -compress RLE bmp3:-");
        const std::string plain = Source(palette + " -compress none bmp3:-");
        ASSERT_EQ(packed[kCompressionField], kRle8) << colours;
        const auto uncompressed = DecodeImage(plain);
        ASSERT_TRUE(uncompressed) << colours;
        EXPECT_TRUE(SameImage(DecodeImage(packed), *uncompressed)) << colours;
        // The last two bytes are the end-of-bitmap code. Every pixel is there without it, but the
        // file must still be refused.
        EXPECT_FALSE(DecodeImage(packed.substr(0, packed.size() - 2))) << colours;
    }
}

TEST(Bitmap, DecodesEmbeddedImages)
{
    for (const auto& [compression, format] : {std::pair(kPng, "png24:-"), {kJpeg, "jpeg:-"}}) {
        const std::string inner = Source(format);
        EXPECT_TRUE(SameImage(DecodeImage(sBitmap{37, 21, 24, compression, "", inner}.File()), *DecodeImage(inner)));
    }
}

// A delta may skip pixels, but an end of line after 3 of 4 pixels is refused. The last case needs
// 65536 * 65536 * 4 = 2^34 bytes, a size that would wrap to 0 in 32 bits and seem to fit its four.
TEST(Bitmap, FollowsTheRowRulesStrictly)
{
    // Rows run bottom up unless the height is negative. In the first RLE8 case 4 1 fills the
    // bottom row with 1, 0 0 ends it, 0 3 takes the literal bytes 2 0 2 and a pad byte, and 1 1
    // adds the last pixel: 2021 above 1111. In the next, 0 2 1 1 moves one right and one up, and
    // skipped pixels read as 0. For the run limits, 3 pixels of 4 bits round up to 32 bits, or 8
    // pixels, so a run of 5 passes and one of 10 does not.
    const std::pair<sBitmap, const char*> cases[] = {
        {{2, -2, 8, kPlain, kTable, "\0\1\0\0\2\2\0\0"s}, "0122"},
        {{1, 1, 8, kPlain, kTable, "\3\0\0\0"s}, "refused"},
        {{1, 1, 24, kPlain, "", "\x0B\0\0\1"s}, "refused"},
        {{4, 2, 8, kRle8, kTable, "\4\1\0\0\0\3\2\0\2\0\1\1\0\1"s}, "20211111"},
        {{4, 2, 8, kRle8, kTable, "\1\1\0\2\1\1\2\2\0\1"s}, "00221000"},
        {{3, 1, 4, kRle4, kTable, "\4\x12\0\1"s}, "121"},
        {{3, 1, 4, kRle4, kTable, "\0\3\x21\0\0\1"s}, "210"},
        // A run may fill the row up to whole 32-bit words, and no further.
        {{3, 1, 4, kRle4, kTable, "\5\x12\0\1"s}, "121"},
        {{3, 1, 4, kRle4, kTable, "\x0A\x12\0\1"s}, "refused"},
        {{3, 1, 8, kRle8, kTable, "\4\1\0\0\0\1"s}, "111"},
        {{3, 1, 8, kRle8, kTable, "\5\1\0\0\0\1"s}, "refused"},
        {{4, 2, 8, kRle8, kTable, "\3\1\0\0\4\1\0\1"s}, "refused"},
        // The last row ended by an end of line as well, and then cut or overflowing.
        {{4, 1, 8, kRle8, kTable, "\4\1\0\0\0\1"s}, "1111"},
        {{3, 1, 4, kRle4, kTable, "\4\x12\0\0\0\1"s}, "121"},
        {{4, 1, 8, kRle8, kTable, "\4\1\0\0"s}, "refused"},
        {{4, 1, 8, kRle8, kTable, "\4\1\0\0\0\0\0\1"s}, "refused"},
        {{4, 1, 8, kRle8, kTable, "\4\1\0\0\1\1\0\1"s}, "refused"},
        {{4, 1, 8, kRle8, kTable, "\4\1\0\0\0\4\1\1\1\1\0\0"s}, "refused"},
        {{65536, 65536, 32, kPlain, "", "\0\0\0\0"s}, "refused"},
    };
    for (const auto& [bitmap, expected] : cases)
        EXPECT_EQ(Indices(bitmap), expected) << testing::PrintToString(bitmap.pixels);
}

TEST(Bitmap, FourthBytesThatAreAllZeroAreNoAlpha)
{
    const std::string file = sBitmap{4, 4, 32, kPlain, "", std::string(64, 0)}.File();
    // Box 4 keeps the picture's size and box 2 shrinks it; the zeros must not count as
    // transparency in either load.
    for (const int box : {4, 2}) {
        cBufWrapperIO stream(BytesOf(file));
        cPictDummy picture;
        ASSERT_EQ(LoadIntoPicture(&stream, picture, box, box, true), kPictLoaded);
        EXPECT_EQ(picture.Pixels()[0], GreyPixel(0));
    }
}

TEST(Bitmap, ImageMagickReadsWhatIsSaved)
{
    const std::string source = Source("bmp3:-");
    cBufWrapperIO in(BytesOf(source));
    cPictBMP picture;
    cMemIOTarget out;
    _typebuf<unsigned char> saved;
    // The result is compared with the loaded picture, not with the source, so that only saving is
    // judged.
    ASSERT_TRUE(picture.Load(&in) && cPictBMP::Save(picture, &out) && out.CopyTo(saved));
    EXPECT_TRUE(SameImage(DecodeWithImageMagick(StringOf(saved)), ImageOf(picture)));
}

/*
 * Checks the GIF decoder against three references: the raw pixels of a test suite, ImageMagick's
 * rendering of each frame, and a small file built by hand. Colours under zero alpha are turned
 * white on both sides for ImageMagick, but only on the expected side for the suite, so there the
 * decoder itself must give white. The last test also feeds cut and malformed files, which must be
 * refused.
 */
#include "picture/formats/gif.h"
#include "picture/test_image.h"
#include "support/files.h"
#include "support/tools.h"
#include "system/io/buf_wrapper_io.h"

using namespace std::string_literals;

namespace {

const std::string kSuite = "/usr/libexec/installed-tests/gdk-pixbuf/test-images/gif-test-suite/";

sTestImage WithTransparentWhite(sTestImage image)
{
    for (auto pixel = image.samples.begin(); pixel != image.samples.end(); pixel += 4)
        if (pixel[3] == 0)
            std::fill_n(pixel, 3, 255);
    return image;
}

} // namespace

TEST(Gif, DecodesTheSuiteToItsExpectedPixels)
{
    for (const std::string& path : SampleFiles(
             kSuite + "{depth?,255-codes,4095-*,*-clears,no-clear*,no-eoi,extra-*,four-colors,interlace,gif87a,"
                      "local-color-table,no-global-color-table,*transparent,*comment,loop-*,unknown-*,max-width,"
                      "max-height}.conf")) {
        const std::string name = path.substr(0, path.rfind('.'));
        const std::string pixels =
            ReadWholeFile(kSuite + RunTool("sed -n 's/^pixels = //p' " + path + " | tr -d '\n'"));
        const auto ours = DecodeImage(ReadWholeFile(name + ".gif"));
        ASSERT_TRUE(ours) << name;
        const auto bytes = BytesOf(pixels);
        // The pixel file is used as bare samples, so the expected image borrows the decoded width
        // and height.
        EXPECT_TRUE(
            SameImage(ours, WithTransparentWhite({ours->width, ours->height, false, {bytes.begin(), bytes.end()}})))
            << name;
    }
}

// Each frame alone on its screen, as ImageMagick lays one on a transparent canvas.
TEST(Gif, DecodesEachFrameAloneAtItsPlaceOnTheScreen)
{
    for (const std::string& path :
         SampleFiles("{/usr/share/go-1.19/src/image/testdata/*," + kSuite +
                     "{animation,high-color,image-inside-bg,image-overlap-bg,image-outside-bg}}.gif")) {
        const std::string file = ReadWholeFile(path);
        cBufWrapperIO stream(BytesOf(file));
        cPictGIF decoder;
        const int count = decoder.FrameCount(&stream);
        ASSERT_EQ(count, std::stoi(RunTool("identify " + path + " | wc -l"))) << path;
        // Going backwards, each frame is loaded before the ones it follows, so that it can't
        // depend on their having been loaded.
        for (int frame = count - 1; frame >= 0; --frame) {
            const auto expected = DecodeWithImageMagick(
                RunTool("convert '" + path + "[" + std::to_string(frame) + "]' -background none -flatten png:-"));
            ASSERT_TRUE(decoder.LoadFrame(&stream, frame)) << path;
            EXPECT_TRUE(SameImage(WithTransparentWhite(ImageOf(decoder)), WithTransparentWhite(expected)))
                << path << frame;
        }
        EXPECT_FALSE(decoder.LoadFrame(&stream, count));
    }
}

TEST(Gif, KeepsTransparencyToItsFrameAndShowsShortData)
{
    // Red and blue; index 1 is transparent. Both 2 x 2 images hold only the indexes 0, 1 and 3.
    const std::string image = ",\0\0\0\0\2\0\2\0\0\2\2\x44\x56\0"s;
    // The graphic control extension stands before the first image only, so index 1 is transparent
    // in frame 0 and blue in frame 1.
    const std::string file = "GIF89a\x64\0\x64\0\x80\0\0\xFF\0\0\0\0\xFF!\xF9\4\1\0\0\1\0"s + image + image + ";";
    cBufWrapperIO stream(BytesOf(file));
    cPictGIF decoder;
    for (const auto& [frame, second] : {std::pair(0, 0x00FFFFFFu), {1, 0xFF0000FF}}) {
        cPictDummy fitted;
        // The box of 200 x 200 exceeds the 100 x 100 screen, and the picture must come out
        // unenlarged.
        ASSERT_TRUE(decoder.LoadFrameScaled(&stream, fitted, 200, 200, frame, true, 0));
        ASSERT_TRUE(decoder.LoadFrame(&stream, frame));
        ASSERT_EQ(decoder.Width(), 100);
        // The frame's two rows are the screen's top rows, and the rest of the screen is transparent white.
        const auto top = decoder.Row(99), next = decoder.Row(98);
        // Index 3 lies beyond the two-colour table and gives transparent white; the fourth pixel,
        // for which the data has no index, is 0.
        EXPECT_EQ((std::vector<uint32_t>{top[0], top[1], next[0], next[1], top[2], decoder.Row(0)[0]}),
                  (std::vector<uint32_t>{0xFFFF0000, second, 0x00FFFFFF, 0, 0x00FFFFFF, 0x00FFFFFF}));
        EXPECT_TRUE(SameImage(ImageOf(fitted), ImageOf(decoder)));
    }
    // Without the final semicolon the count is -1, not 2.
    cBufWrapperIO withoutTrailer(file.data(), file.size() - 1);
    EXPECT_EQ(decoder.FrameCount(&withoutTrailer), -1);
    // The cut falls just before the zero byte that ends the first image's data blocks.
    EXPECT_FALSE(DecodeImage(file.substr(0, file.find(image) + image.size() - 1)));
    for (const char* name : {"zero-size", "no-data", "image-zero-width", "max-size", "max-codes"})
        EXPECT_FALSE(DecodeImage(ReadWholeFile(kSuite + name + ".gif"))) << name;
}

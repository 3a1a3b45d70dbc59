/*
 * Checks how pictures are reduced into a box, both while a file is decoded and afterwards from a
 * whole picture. ImageMagick supplies gradient files and reference reductions; other tests use
 * tiny pictures or random pixels and need no reference. A scale target describes the destination
 * pixels, and the reducing code writes through it into memory that the caller owns. The output
 * therefore has to be ended before those pixels are compared.
 */
#include "picture/fitted_loading.h"
#include "picture/formats/png/png.h"
#include "picture/scaled_output.h"
#include "picture/test_image.h"
#include "support/files.h"
#include "support/tools.h"
#include "system/io/buf_wrapper_io.h"

#include <random>

namespace {

std::string GradientPng(int width, int height, const char* form = "png24")
{
    return RunTool("convert -size " + std::to_string(width) + "x" + std::to_string(height) +
                   " xc: -sparse-color barycentric '0,0 #c04040 %w,0 #40c040 0,%h #8040c0' " + form + ":-");
}

sTestImage ReducedByImageMagick(const std::string& png, int64_t width, int64_t height)
{
    // The exclamation mark makes ImageMagick take the size exactly instead of keeping the
    // proportions, so rounding is decided by the caller's numbers.
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    return DecodeWithImageMagick(RunTool("convert - -scale '" + size + "!' png24:-", png));
}

} // namespace

TEST(Scaling, BothWaysOfReducingMatchABoxFilter)
{
    // The longer side fills the box and the other is rounded: 73 * 48 / 91 = 38.5 gives 39, and 16
    // * 16 / 17 = 15.06 gives 15. The 30 x 20 picture already fits and is not enlarged.
    const struct {
        int width, height, box, fittedWidth, fittedHeight;
        const char* form;
    } cases[] = {
        {91, 73, 48, 48, 39, "png24"},   {17, 16, 16, 16, 15, "png24"}, {200, 100, 40, 40, 20, "png24"},
        {100, 200, 40, 20, 40, "png48"}, {30, 20, 48, 30, 20, "png48"},
    };
    for (const auto& c : cases) {
        const std::string png = GradientPng(c.width, c.height, c.form);
        const sTestImage expected = ReducedByImageMagick(png, c.fittedWidth, c.fittedHeight);
        cBufWrapperIO stream(BytesOf(png));
        cPictDummy whileDecoding, whole, afterDecoding;
        ASSERT_EQ(LoadIntoPicture(&stream, whileDecoding, c.box, c.box, true), kPictLoaded);
        EXPECT_TRUE(SameImage(ImageOf(whileDecoding), expected, 8)) << c.width;

        // Loads the picture at full size, so the reduction happens in FitInto. The stream was read
        // above and is not rewound here, so the loader has to find the start itself.
        ASSERT_EQ(LoadFittedPicture(&stream, whole, 0, 0, 0), kPictLoaded);
        ASSERT_TRUE(cPictBase::FitInto(whole, afterDecoding, c.box, c.box, 0));
        EXPECT_TRUE(SameImage(ImageOf(afterDecoding), expected, 3)) << c.width;
    }
}

TEST(Scaling, EveryShapeStaysInsideItsBoxAndCoversIt)
{
    // Covers shapes much flatter than the box, such as 39 x 1, which would be only 0.41 rows high
    // at 16 columns.
    for (int width = 1; width < 40; ++width)
        for (int height = 1; height < 40; ++height) {
            cPictDummy source, box, reducer;
            source.AllocFilled(width, height, GreyPixel(200));
            box.AllocPixels(16, 9);
            sPictScaleTarget target;
            InitScaleTarget(target, &box);
            // The background differs from 0, the value of a fresh buffer, so a remaining 0 marks a
            // pixel that neither picture nor background reached.
            target.background = GreyPixel(1);
            ASSERT_TRUE(source.ResampleInto(&target));
            ASSERT_EQ(std::count(box.Pixels(), box.Pixels() + 16 * 9, 0u), 0) << width << " x " << height;

            // The same source now goes through a picture that has a scale target. The target must
            // be set before NormalizeFrom delivers pixels and ended before the box is examined.
            reducer.SetScaleTarget(&target);
            reducer.NormalizeFrom(source);
            reducer.EndScaledOutput();
            ASSERT_EQ(std::count(box.Pixels(), box.Pixels() + 16 * 9, 0u), 0) << width << " x " << height;
        }
}

TEST(Scaling, CentresThePictureOrShowsAWindowOfIt)
{
    cPictDummy source, box;
    source.AllocPixels(3, 1);
    std::ranges::copy(std::array{1, 2, 3}, source.Pixels());
    const auto place = [&](int width, int height, uint32_t mode, int pan) {
        box.AllocFilled(width, height, 0);
        sPictScaleTarget target{box.Pixels(), width, height, pan, 0, 9, 2.0, mode};
        EXPECT_TRUE(source.ResampleInto(&target));
        return std::vector<uint32_t>(box.Pixels(), box.Pixels() + width * height);
    };
    // Of two spare columns one goes on each side; half of the single spare row rounds down to 0,
    // so the picture lies in the first row.
    EXPECT_EQ(place(5, 2, kScaleModeFit, 0), (std::vector<uint32_t>{9, 1, 2, 3, 9, 9, 9, 9, 9, 9}));
    // A pan of 7 is held at 3 - 2 = 1, the last position where the window is still full.
    EXPECT_EQ(place(2, 1, kScaleModeWindow, 7), (std::vector<uint32_t>{2, 3}));
}

TEST(Scaling, AFailedLoadLetsGoOfTheTarget)
{
    // The signature and header chunk take 33 bytes, so 60 bytes give the size but not the complete
    // pixels, and decoding fails after the header.
    const std::string cut = GradientPng(64, 64).substr(0, 60);
    cBufWrapperIO stream(BytesOf(cut));
    cPictPNG decoder;
    cPictDummy box;
    EXPECT_FALSE(decoder.LoadFrameScaled(&stream, box, 16, 16, 0, true, 0));
    EXPECT_FALSE(decoder.HasScaleTarget());
}

TEST(Scaling, ReportsWhyNothingWasLoaded)
{
    const std::string png = GradientPng(20, 20);
    // A 1000 x 1 picture in a box of 10 would be 0.01 rows high, so nothing is left to load.
    // Losing only the last byte counts as failed decoding, not as an unknown format. The last case
    // forbids a full decode of a file that has no preview.
    const struct {
        std::string bytes;
        int box;
        bool allowFullDecode;
        int result;
    } cases[] = {
        {png, 0, true, kPictNothingToLoad},
        {GradientPng(1000, 1), 10, true, kPictNothingToLoad},
        {"", 16, true, kPictUnknownFormat},
        {RunTool("convert - tiff:-", png), 16, true, kPictUnknownFormat},
        {png.substr(0, png.size() - 1), 16, true, kPictDecodingFailed},
        {png, 16, false, kPictNoPreview},
    };
    for (const auto& c : cases) {
        cBufWrapperIO stream(BytesOf(c.bytes));
        cPictDummy picture;
        EXPECT_EQ(LoadIntoPicture(&stream, picture, c.box, c.box, c.allowFullDecode), c.result);
    }
}

namespace {

// Reduces a picture of random pixels into a box, either pixel by pixel or by rows and blocks as decoders deliver them.
std::vector<uint32_t> Reduced(sPictSize picture, int64_t box, uint32_t seed, bool byRows, uint32_t kept, uint32_t set)
{
    std::vector<uint32_t> pixels(box * box);
    sPictScaleTarget target{.pixels = pixels.data(), .width = box, .height = box};
    cScaledOutput output;
    EXPECT_TRUE(output.Attach(&target) && output.Begin(picture));
    // Both ways of delivery draw one number per pixel in the same order, so equal seeds give equal
    // pictures.
    std::mt19937 random(seed);
    std::vector<uint32_t> row(picture.width);
    for (int64_t y = 0; y < picture.height; ++y) {
        for (uint32_t& pixel : row)
            pixel = (static_cast<uint32_t>(random()) & kept) | set;
        // Odd rows offer columns 3 to 7 as a block first. If it is taken, the two PutRow calls
        // supply columns 0 to 2 and 8 onwards; if it is refused, the whole row follows, so a
        // refused block must not have added anything. The picture has to be at least 8 pixels
        // wide.
        if (!byRows) {
            for (int64_t x = 0; x < picture.width; ++x)
                output.PutPixel(x, y, row[x]);
        } else if (y % 2 == 0 || !output.PutBlock(3, y, y, std::span(row).subspan(3, 5), 5)) {
            output.PutRow(y, row, 0, 1);
        } else {
            output.PutRow(y, std::span(row).first(3), 0, 1);
            output.PutRow(y, std::span(row).subspan(8), 8, 1);
        }
    }
    output.End();
    return pixels;
}

} // namespace

// Rows reduce as their pixels one by one do, also where a cell's sums pass what a float holds exactly.
TEST(Scaling, RowsReduceAsTheirPixels)
{
    // The bits of random pixels that are kept, and those that are set.
    const struct {
        sPictSize picture;
        int64_t box;
        // A box of 2 turns 2000 x 1000 into two cells of a million pixels each. With every channel
        // at 0x81, or 129, a plain sum reaches 129,000,000, well past 2^24 = 16,777,216, where a
        // float stops holding every integer.
        uint32_t kept, set;
    } cases[] = {
        {{301, 203}, 48, 0xFFFFFFFF, 0},  {{301, 203}, 250, 0xFFFFFFFF, 0}, {{2000, 1000}, 2, 0xFFFFFFFF, 0},
        {{2000, 1000}, 2, 0, 0x81818181}, {{4000, 1500}, 2, 0x01010101, 0}, {{300, 600}, 2, 0x0F0F0F0F, 0xF0F0F0F0},
    };
    for (const auto& c : cases)
        for (const uint32_t seed : {1u, 2u})
            EXPECT_EQ(Reduced(c.picture, c.box, seed, true, c.kept, c.set),
                      Reduced(c.picture, c.box, seed, false, c.kept, c.set))
                << c.picture.width << " x " << c.picture.height << " into " << c.box;
}

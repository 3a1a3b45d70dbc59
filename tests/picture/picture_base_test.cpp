/*
 * Checks picture buffers and the buffered stream reader on inputs whose results can be worked out
 * by hand. Fill puts 32-bit pixels into a picture and PixelsOf reads them back through GetBitmap,
 * so a test can compare plain vectors after an operation. The tests share no state, but inside one
 * test later checks build on the pixels or stream position that earlier ones left.
 */
#include "picture/stream_reader.h"
#include "picture/test_image.h"
#include "support/files.h"
#include "system/io/buf_wrapper_io.h"

namespace {

using Pixels = std::vector<uint32_t>;

void Fill(cPictBase& picture, int width, const Pixels& pixels)
{
    ASSERT_TRUE(picture.AllocPixels(width, pixels.size() / width));
    std::ranges::copy(pixels, picture.Pixels());
}

Pixels PixelsOf(const cPictBase& picture)
{
    _typebuf<unsigned int> bitmap;
    picture.GetBitmap(bitmap);
    return {bitmap.begin(), bitmap.end()};
}

} // namespace

TEST(Picture, RefusesImpossibleSizes)
{
    // Zero, a negative pair whose product is positive, 2^31 pixels (one more than an int holds),
    // and a width that becomes 1 when cut to 32 bits. The 2 x 2 buffer allocated first must be
    // gone after the refusal.
    const std::pair<int64_t, int64_t> sizes[] = {{0, 1}, {-2, -2}, {65536, 32768}, {(1LL << 32) + 1, 1}};
    for (const auto& [width, height] : sizes) {
        cPictDummy picture;
        ASSERT_TRUE(picture.AllocPixels(2, 2));
        EXPECT_FALSE(picture.AllocPixels(width, height) || picture.Pixels()) << width;
    }
}

TEST(Picture, NewBuffersAreTransparentBlack)
{
    // Large enough to be cleared by the kernel, and repeated so that the allocator hands used memory out again.
    for (int round = 0; round < 3; ++round) {
        cPictDummy picture;
        ASSERT_TRUE(picture.AllocPixels(777, 777));
        EXPECT_EQ(std::count(picture.Pixels(), picture.Pixels() + 777 * 777, 0u), 777 * 777);
        // Dirties the memory before it is freed, so a later round would notice a buffer handed out
        // uncleared.
        picture.AllocFilled(777, 777, 0xFFFFFFFF);
    }
}

TEST(Picture, MovesDeepImagesWithTheirConversion)
{
    cPictDummy source, target;
    // With the offset of 256 the channels become 256, 65664 and 4916. The second is held at 65535,
    // and the high bytes are then 1, 255 and 19.
    source.AllocFilledDeep(2, 1, MakePixel<uint64_t>(0, 65408, 4660));
    source.SetOffset(256);
    target.AllocFilled(1, 1, 7);
    source.MoveImageTo(target);
    EXPECT_FALSE(source.DeepPixels() || target.Pixels());
    EXPECT_EQ(PixelsOf(target), Pixels(2, MakePixel(1, 255, 19)));

    _typebuf<unsigned int> bitmap;
    EXPECT_TRUE(target.TakeBitmap(bitmap));
    EXPECT_EQ(target.Width(), 0);
    EXPECT_FALSE(target.TakeBitmap(bitmap));
}

TEST(Picture, TurnsClockwiseAndFlips)
{
    // Rows are listed bottom first, so the picture shows 4 5 6 above 1 2 3. A quarter turn
    // clockwise shows 1 4, 2 5, 3 6 from the top, listed as 3 6 2 5 1 4.
    const std::pair<int, Pixels> turns[] = {
        {0, {1, 2, 3, 4, 5, 6}}, {90, {3, 6, 2, 5, 1, 4}}, {180, {6, 5, 4, 3, 2, 1}}, {270, {4, 1, 5, 2, 6, 3}}};
    cPictDummy picture;
    for (const auto& [degrees, expected] : turns) {
        Fill(picture, 3, {1, 2, 3, 4, 5, 6});
        EXPECT_TRUE(picture.Rotate(degrees));
        EXPECT_EQ(PixelsOf(picture), expected) << degrees;
        EXPECT_EQ(picture.Width(), degrees % 180 ? 2 : 3);
    }
    // A refused angle must leave the picture alone: the flip below starts from the 270 degree
    // result.
    EXPECT_FALSE(picture.Rotate(45));
    EXPECT_TRUE(picture.FlipVertical());
    EXPECT_EQ(PixelsOf(picture), (Pixels{6, 3, 5, 2, 4, 1}));
}

TEST(Picture, ResizesAndStretchesContrast)
{
    cPictDummy picture, out;
    Fill(picture, 2, {0, 100});
    EXPECT_TRUE(picture.ResizeTo(4, 1, out));
    // These values fit sampling at -0.5, 0, 0.5 and 1, with the first held at the edge.
    EXPECT_EQ(PixelsOf(out), (Pixels{0, 0, 50, 100}));
    Fill(picture, 1, {0, 30, 60});
    EXPECT_TRUE(picture.ResizeTo(1, 2, out));
    // Each output row covers one and a half source rows: (0 + 30 / 2) / 1.5 = 10 and (30 / 2 + 60)
    // / 1.5 = 50.
    EXPECT_EQ(PixelsOf(out), (Pixels{10, 50}));

    // One range, 85 to 170, serves all colour channels, so each value becomes (v - 85) * 3: 100
    // gives 45 and 90 gives 15. Source and destination are the same picture.
    Fill(picture, 2, {MakePixel(85, 100, 170, 0), GreyPixel(90)});
    EXPECT_TRUE(picture.NormalizeFrom(picture));
    EXPECT_EQ(PixelsOf(picture), (Pixels{MakePixel(0, 45, 255), GreyPixel(15)}));
}

TEST(Picture, PropertiesHaveFixedKinds)
{
    cPictDummy picture;
    EXPECT_EQ(picture.Prop(kPictPropExposureTime, true), picture.Prop(kPictPropExposureTime, true));
    EXPECT_TRUE(picture.DoubleProp(kPictPropExposureTime));
    EXPECT_FALSE(picture.IntProp(kPictPropExposureTime));
    EXPECT_FALSE(picture.Prop(-1, true) || picture.Prop(kPictPropCount, true));
    EXPECT_TRUE(picture.RemoveProp(kPictPropExposureTime));
    EXPECT_FALSE(picture.RemoveProp(kPictPropExposureTime));
}

TEST(StreamReader, SeeksSkipsAndReadsAcrossItsBuffer)
{
    // The pattern repeats every 251 bytes, a prime, so data misplaced by a power of two never
    // matches.
    std::string bytes;
    for (int i = 0; i < 100000; ++i)
        bytes += char(i % 251);
    cBufWrapperIO stream(BytesOf(bytes));
    cStreamReader in(stream);
    EXPECT_TRUE(in.Skip(511));
    EXPECT_EQ(in.U16BE(), (511 % 251) << 8 | 512 % 251);
    for (const size_t position : {40000, 39990, 0, 100, 60000}) {
        _typebuf<unsigned char> block;
        ASSERT_TRUE(in.Seek(position) && in.Skip(3) && in.ReadBlock(block, 35000));
        EXPECT_EQ(StringOf(block.Span()), bytes.substr(position + 3, 35000));
        EXPECT_EQ(in.Position(), position + 35003);
    }
    // The last block ended at 95003, which leaves 4997 bytes. The failed skip must not prevent the
    // seek that follows.
    EXPECT_FALSE(in.Skip(5000));
    EXPECT_TRUE(in.Seek(99999));
    in.U16();
    EXPECT_TRUE(in.Failed());
}

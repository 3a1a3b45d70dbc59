/*
 * Checks pictures against an outside reference: fixed noise goes to a Python program that does the
 * same turn, crop, scaling or packing with Pillow and NumPy, and the results are compared. Other
 * tests use tiny pictures with pixels worked out by hand to pin down rounding, alpha and row
 * order. The rest is about state: what a picture, a buffer or a map entry holds after a refused
 * call, and who deletes it.
 */
#include "raster/picture_looks.h"
#include "raster/picture_map.h"
#include "raster/picture_scale.h"
#include "support/tools.h"

#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace {

using Pixels = std::vector<unsigned int>;

cPicture PictureOf(const Pixels& pixels, int width)
{
    cPicture picture;
    picture.SetPixels(pixels.data(), width, pixels.size() / width, false);
    return picture;
}

// The engine is seeded anew on each call, so each call gives the same picture. The sides differ,
// so a swapped width and height would show.
cPicture Noise()
{
    Pixels pixels(37 * 23);
    std::ranges::generate(pixels, std::mt19937(1));
    return PictureOf(pixels, 37);
}

Pixels PixelsOf(const cPicture& picture)
{
    return {picture.Pixels().begin(), picture.Pixels().end()};
}

// Python labels these bytes RGBA whatever their order in memory. That does not matter here,
// because turns, crops and averages treat the four channels alike.
std::string RawBytes(const cPicture& picture)
{
    return {reinterpret_cast<const char*>(picture.GetPixels()), picture.Pixels().size_bytes()};
}

// The bytes of a Python expression over the noise, which is the array `a` and the Pillow image `im`.
std::string FromPython(const std::string& expression)
{
    // The expression is pasted into the call of write(), so it has to yield bytes. average()
    // repeats rows and columns until they divide evenly: for a width of 10, the 37 columns become
    // 370, averaged in 10 blocks of 37.
    return RunPython(R"(
import struct, sys, zlib, numpy as np
from PIL import Image, ImageOps
a = np.frombuffer(sys.stdin.buffer.read(), np.uint8).reshape(23, 37, 4)
im = Image.fromarray(a, 'RGBA')
def average(w, h): return a.repeat(h, 0).repeat(w, 1).reshape(h, 23, w, 37, 4).mean((1, 3)).astype(np.uint8)
sys.stdout.buffer.write()" +
                         expression + ")",
                     RawBytes(Noise()));
}

// Counts the runs of its destructor. The counter is held by reference, so it has to outlive the
// picture.
struct sWatchedPicture : cPicture {
    explicit sWatchedPicture(int& counter) : deleted(counter) { CreateFilled(0xFFFFFFFF, 1, 1); }
    ~sWatchedPicture() override { ++deleted; }
    int& deleted;
};

} // namespace

TEST(Picture, TurnsFlipsAndCropsLikePillow)
{
    sPixelRect rect{-5, 20, 100, 10};
    // The refused Rotate(-90) must leave the picture unchanged. The crop also writes the trimmed
    // rectangle back to rect, which is checked after the loop: 100 by 10 at (-5, 20) becomes 37 by
    // 3 at (0, 20).
    const std::pair<const char*, std::function<bool(cPicture&)>> cases[] = {
        {"im.rotate(90, expand=True)", [](cPicture& p) { return p.Rotate(90) && p.GetWidth() == 23; }},
        {"im.rotate(180)", [](cPicture& p) { return p.Rotate(180); }},
        {"im.rotate(270, expand=True)", [](cPicture& p) { return p.Rotate(270); }},
        {"im", [](cPicture& p) { return p.Rotate(0) && !p.Rotate(-90); }},
        {"ImageOps.flip(im)", [](cPicture& p) { return p.FlipVertical(); }},
        {"ImageOps.flip(im)", [](cPicture& p) { return p.SetPixels(Noise().GetPixels(), 37, 23, true); }},
        {"im.crop((0, 20, 37, 23))", [&](cPicture& p) { return p.CopyRect(rect, &p); }},
    };
    for (const auto& [expression, change] : cases) {
        cPicture picture = Noise();
        EXPECT_TRUE(change(picture)) << expression;
        EXPECT_EQ(RawBytes(picture), FromPython(std::string(expression) + ".tobytes()")) << expression;
    }
    EXPECT_EQ(rect, (sPixelRect{0, 20, 37, 3}));
}

TEST(Picture, ScalesToTheAreaAverage)
{
    const struct {
        int mode, w, h;
    } cases[] = {{kScaleSeparable, 10, 7}, {kScaleSeparable, 37, 22}, {kScaleBox, 9, 5}, {kScaleBox, 50, 31}};
    for (const auto& c : cases) {
        cPicture picture = Noise();
        ASSERT_TRUE(picture.ScaleTo(c.mode, c.w, c.h, &picture));
        const std::string ours = RawBytes(picture);
        const std::string exact =
            FromPython("average(" + std::to_string(c.w) + "," + std::to_string(c.h) + ").tobytes()");
        // The uint8_t parameters keep bytes from 128 up from turning negative. NumPy cuts its
        // average down to a whole number, so a small difference in rounding is allowed.
        EXPECT_TRUE(std::ranges::equal(ours, exact, [](uint8_t a, uint8_t b) { return std::abs(a - b) <= 2; })) << c.w;
    }
}

TEST(Picture, ResamplesRows)
{
    // Two results from {90, 30, 60} cover one and a half values each: (90 + 15) / 1.5 = 70 and (15
    // + 60) / 1.5 = 50. A target with no columns is refused, but must still empty the buffer,
    // which starts with 3 entries.
    const std::pair<Pixels, Pixels> cases[] = {
        {{0, 255, 0, 255}, {127, 127}}, {{90, 30, 60}, {70, 50}}, {{0, 200}, {0, 0, 100, 200}}, {{1, 2}, {}}};
    for (const auto& [from, to] : cases) {
        _typebuf<unsigned int> out(3);
        EXPECT_EQ(ResampleRows(from.data(), from.size(), 1, to.size(), out), !to.empty());
        EXPECT_EQ(Pixels(out.begin(), out.end()), to);
    }
}

TEST(Picture, UnpacksOnlySoundStreams)
{
    // The stream holds the width and the height as little-endian 32-bit numbers, then the rows as
    // zlib data, bottom row first. Only the stated height varies; the data has 23 rows each time.
    const auto pack = [](const std::string& height) {
        return FromPython("struct.pack('<ii', 37, " + height + ") + zlib.compress(a[::-1].tobytes())");
    };
    const std::string sound = pack("23");
    std::string damaged = sound;
    damaged[100] ^= 1;
    cPicture picture = PictureOf({7}, 1);
    for (const auto& bad : {damaged, sound.substr(0, sound.size() - 1), sound.substr(0, 8), pack("22"), pack("24"),
                            pack("0"), pack("-1"), pack("65536")})
        EXPECT_FALSE(picture.Unpack(bad.data(), bad.size()));
    // The refused streams must have left the old picture alone.
    EXPECT_EQ(PixelsOf(picture), Pixels{7});
    EXPECT_TRUE(picture.Unpack(sound.data(), sound.size()));
    EXPECT_EQ(PixelsOf(picture), PixelsOf(Noise()));
}

TEST(Picture, KeepsItsSizeAndBufferInStep)
{
    cPicture picture = PictureOf({1, 2}, 2), out;
    EXPECT_FALSE(picture.Create(0, 5));
    // 2 by 1 and 1 by 2 need the same number of pixels, so the old values stay. Another count, as
    // in the next call, gives zeros.
    EXPECT_TRUE(picture.Create(1, 2));
    EXPECT_EQ(PixelsOf(picture), (Pixels{1, 2}));
    EXPECT_TRUE(picture.Create(1, 3));
    EXPECT_EQ(PixelsOf(picture), (Pixels{0, 0, 0}));
    // 65536 * 65537 is 2^32 + 65536, which would wrap to 65536 in 32 bits, and -2 * -2 is a
    // harmless-looking 4. The product alone cannot tell that these sizes are bad.
    EXPECT_FALSE(picture.Resize(65536, 65537, &out));
    EXPECT_FALSE(picture.ScaleTo(kScaleBox, -2, -2, &out));
    EXPECT_FALSE(picture.ScaleTo(2, 2, 2, &out));
    EXPECT_FALSE(picture.Create(65536, 32768));
    EXPECT_TRUE(picture.IsEmpty());

    // -2 * -3 is 6, the length of the buffer, and is refused all the same. A refusal empties the
    // buffer and the picture too.
    for (const auto& [w, h] : {std::pair(2, 2), {-2, -3}, {2, 3}}) {
        _typebuf<unsigned int> buffer(6);
        EXPECT_EQ(picture.TakePixels(buffer, w, h), h == 3);
        EXPECT_EQ(picture.GetWidth(), h == 3 ? 2 : 0);
        EXPECT_TRUE(buffer.IsEmpty());
    }
}

TEST(Picture, HandsOutRgbxBottomRowFirst)
{
    cPicture picture = PictureOf({0x12345678, 0x00000001}, 1);
    _typebuf<unsigned int> out;
    int w, h;
    ASSERT_TRUE(picture.ReleaseAsRGBX(out, w, h, true, false));
    // Red and blue change places and the top byte becomes 0xFF: 0x12345678 turns into 0xFF785634.
    EXPECT_EQ(Pixels(out.begin(), out.end()), (Pixels{0xFF010000, 0xFF785634}));
    EXPECT_EQ(h, 2);
    EXPECT_FALSE(picture.ReleasePixels(out, w, h));
}

TEST(Picture, HasGreyAndDarkenedLooks)
{
    const cPicture picture = PictureOf({0x80FFFFFF, 0xFF000000, 0x015AC80A, 0x028040FE}, 4);
    const Pixels grey = PixelsOf(*picture.CreateGreyCopy());
    EXPECT_EQ(Pixels(grey.begin(), grey.end() - 1), (Pixels{0x80E0E0E0, 0xFF1E1E1E, 0x01898989}));
    const Pixels dark = PixelsOf(*picture.CreateDarkenedCopy());
    EXPECT_EQ(dark[0], 0x80FFFFFF);
    EXPECT_EQ(dark[3], 0x026A30FDu);
    EXPECT_FALSE(cPicture().CreateGreyCopy());
}

TEST(Picture, BlendsOnlyWhereBothOverlap)
{
    const cPicture over = PictureOf({1, 1, 1, 1, 1, 0x00FFFFFF, 0x80FF0000, 0xFF010203}, 4);
    cPicture onto, from;
    onto.CreateFilled(0x400000FF, 4, 1);
    from.CreateFilled(0x400000FF, 4, 1);
    for (const int far : {INT_MIN, INT_MAX})
        EXPECT_TRUE(over.BlendOnto(far, 0, &onto) && from.BlendFrom(&over, 0, far, 0, 0, false));
    EXPECT_TRUE(over.BlendOnto(-1, -1, &onto));
    // Columns 1 to 3 of the source's second row land on columns 0 to 2, so none of the pixels of
    // value 1 may show. BlendOnto keeps the target's alpha of 0x40, while BlendFrom mixes it as
    // well: halfway from 0x40 to 0x80 is 0x60.
    EXPECT_EQ(PixelsOf(onto), (Pixels{0x400000FF, 0x4080007F, 0x40010203, 0x400000FF}));
    EXPECT_TRUE(from.BlendFrom(&over, -1, -1, 99, 99, false));
    EXPECT_EQ(PixelsOf(from), (Pixels{0x400000FF, 0x607F007F, 0xFF010203, 0x400000FF}));
}

TEST(PictureMap, DeletesWhatItOwnsExactlyOnce)
{
    int deleted = 0;
    sWatchedPicture borrowed(deleted);
    cPicture* owned = new sWatchedPicture(deleted);
    cPictureMap map;
    EXPECT_TRUE(map.SetPicture(1, &borrowed) && map.OwnPicture(2, owned));
    // Storing the pointer that entry 2 already owns must neither delete it nor give up its
    // ownership.
    EXPECT_TRUE(map.OwnPicture(2, owned) && map.SetPicture(2, owned) && map.OwnPicture(3, new cPicture));
    sPictureRef slot;
    slot.BorrowFrom(&map, 2);
    EXPECT_EQ(slot.Get(), owned);
    EXPECT_EQ(deleted, 0);

    // Copies the map onto itself. The owned picture is deleted once replaced, the borrowed one is
    // not, and the empty picture in entry 3 has no grey copy, which leaves null there.
    map.CopyGreyTo(map);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(PixelsOf(*map.GetPicture(1)), Pixels{0xFFE0E0E0});
    EXPECT_EQ(map.GetPicture(3), nullptr);

    const Pixels column{1, 2};
    EXPECT_TRUE(slot.SetPixels(column.data(), 1, 2));
    EXPECT_EQ(PixelsOf(*slot.Get()), (Pixels{2, 1}));
    EXPECT_FALSE(slot.SetPixels(column.data(), 0, 2) || slot.Get());
    EXPECT_FALSE(map.SetPixels(2, column.data(), 0, 2, true) || map.GetPicture(2));
}

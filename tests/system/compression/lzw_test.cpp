#include "system/compression/block_pool.h"
#include "system/compression/lzw_decompress.h"

#include "samples.h"

#include <gtest/gtest.h>

namespace {

constexpr char kSampleAsPicture[] = R"(
import io, subprocess, sys, tempfile
from PIL import Image
picture = Image.frombytes('L', (600, 500), sys.stdin.buffer.read())
)";

std::string TiffStrip(const std::string& plain)
{
    return RunPython(std::string(kSampleAsPicture) + R"(
with tempfile.TemporaryDirectory() as folder:
    picture.save(folder + '/a.tif')
    subprocess.run(['tiffcp', '-c', 'lzw', '-r', '500', 'a.tif', 'b.tif'], cwd=folder, check=True)
    tags = Image.open(folder + '/b.tif').tag_v2
    sys.stdout.buffer.write(open(folder + '/b.tif', 'rb').read()[tags[273][0]:][:tags[279][0]]))",
                     plain);
}

// The minimum code size, then the image data.
std::string GifData(const std::string& plain, const std::string& options)
{
    return RunPython(std::string(kSampleAsPicture) + "options = '" + options + "'" + R"(
gif = io.BytesIO()
picture.save(gif, 'GIF', interlace=False, optimize=False)
gif = subprocess.run(['gifsicle', *options.split()], input=gif.getvalue(), stdout=subprocess.PIPE, check=True).stdout
data = io.BytesIO(gif)
data.seek(Image.open(io.BytesIO(gif)).tile[0][2] - 1)
sys.stdout.buffer.write(data.read(1))
while block := data.read(data.read(1)[0]):
    sys.stdout.buffer.write(block))",
                     plain);
}

TEST(Lzw, DecodesTiffStripsWholeCutOrUpToALimit)
{
    const std::string& plain = PlainSample();
    const std::string strip = TiffStrip(plain);
    cLZWDecompress decoder(true, 9, true);
    _typebuf<unsigned char> output;

    EXPECT_FALSE(decoder.Decompress(BufferOf(strip.substr(0, 50000)), output));
    EXPECT_GT(output.count, 30000);
    EXPECT_TRUE(plain.starts_with(StringOf(output.Span())));

    for (const size_t limit : {0, 65536, 200001, 299999, 300000}) {
        decoder.SetOutputLimit(limit);
        EXPECT_EQ(decoder.Decompress(BufferOf(strip), output), limit == plain.size());
        EXPECT_TRUE(StringOf(output.Span()) == plain.substr(0, limit)) << limit;
    }
}

TEST(Lzw, DecodesGifDataInPlace)
{
    for (const int colours : {4, 32, 256}) {
        std::string plain = PlainSample();
        for (char& index : plain)
            index = static_cast<char>(index & (colours - 1));
        for (const char* options : {"--no-interlace", "--no-interlace --careful"}) {
            const std::string data = GifData(plain, options);
            auto buffer = BufferOf(data.substr(1));
            EXPECT_TRUE(cLZWDecompress(false, data[0] + 1, false).Decompress(buffer, buffer));
            EXPECT_TRUE(StringOf(buffer.Span()) == plain) << colours << options;
        }
    }
}

TEST(Lzw, HandlesUnusualAndInvalidCodes)
{
    constexpr int kClear = 256, kEnd = 257;
    const struct {
        std::vector<int> codes;
        bool result;
        const char* output;
    } cases[] = {
        {{kClear, 'A', 258, 259, kEnd}, true, "AAAAAA"},
        {{'A', 'B', 258, kEnd}, true, "ABAB"},
        {{kClear, kClear, 'A', kEnd}, true, "A"},
        {{'A', 'B', kClear, 258, kEnd}, false, "AB"},
        {{kClear, 'A', 259, kEnd}, false, "A"},
        {{kClear, 'A', 'B'}, false, "AB"},
        {{}, false, "untouched"},
    };
    for (const auto& c : cases) {
        std::string input((c.codes.size() * 9 + 7) / 8, 0);
        for (size_t bit = 0; bit < c.codes.size() * 9; ++bit)
            input[bit / 8] |= (c.codes[bit / 9] >> bit % 9 & 1) << bit % 8;
        auto output = BufferOf("untouched");
        EXPECT_EQ(cLZWDecompress(false, 12, false).Decompress(BufferOf(input), output), c.result) << c.output;
        EXPECT_EQ(StringOf(output.Span()), c.output);
    }
}

TEST(BlockPool, PacksSmallBlocksIntoChunks)
{
    sBlockPool pool;
    char* const first = static_cast<char*>(pool.Alloc(65535));
    std::fill_n(static_cast<char*>(pool.Alloc(70000)), 70000, 1);
    EXPECT_EQ(pool.Alloc(1), first + 65535);
    *static_cast<char*>(pool.Alloc(1)) = 1;
    EXPECT_FALSE(pool.SetChunkSize(1000));
    ASSERT_TRUE(pool.SetChunkSize(200000));
    char* const large = static_cast<char*>(pool.Alloc(70000));
    EXPECT_EQ(pool.Alloc(70000), large + 70000);
}

} // namespace

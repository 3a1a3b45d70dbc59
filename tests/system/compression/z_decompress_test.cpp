#include "system/compression/z_decompress.h"

#include "samples.h"

#include <gtest/gtest.h>

namespace {

TEST(ZDecompress, DeliversWhatStandsBeforeAnyDamage)
{
    const std::string& plain = PlainSample();
    const std::string packed = Deflated(plain, 15), cut = packed.substr(0, packed.size() / 2);
    const std::string ofCut = RunPython(
        "import sys, zlib; sys.stdout.buffer.write(zlib.decompressobj().decompress(sys.stdin.buffer.read()))", cut);
    const struct {
        const char* name;
        std::string input, output;
        bool sound;
    } cases[] = {
        {"whole", packed, plain, true},
        {"extra bytes", packed + "extra", plain, true},
        {"empty", "", "", true},
        {"cut", cut, ofCut, true},
        {"wrong checksum", packed.substr(0, packed.size() - 4) + "oops", plain, false},
        {"no stream", "no stream", "", false},
    };
    cZDecompress reused;
    for (const auto& c : cases) {
        auto buffer = BufferOf(c.input);
        EXPECT_TRUE(reused.Decompress(buffer, buffer)) << c.name;
        EXPECT_TRUE(StringOf(buffer.Span()) == c.output) << c.name;

        buffer = BufferOf("stale");
        EXPECT_EQ(cZDecompress().DecompressToBuffer(c.input.data(), c.input.size(), buffer), c.sound) << c.name;
        EXPECT_TRUE(StringOf(buffer.Span()) == c.output) << c.name;
    }
}

TEST(ZDecompress, StopsAtTheOutputLimit)
{
    const auto packed = BufferOf(Deflated(PlainSample(), 15));
    for (const size_t limit : {0, 70000, 299999, 300000}) {
        cZDecompress inflater;
        _typebuf<unsigned char> output;
        inflater.SetOutputLimit(limit);
        EXPECT_EQ(inflater.Decompress(packed, output), limit == PlainSample().size());
        EXPECT_TRUE(StringOf(output.Span()) == PlainSample().substr(0, limit)) << limit;
    }
}

bool FillOnce(const void*)
{
    _typebuf<unsigned char> output(cDecompress::kDefaultOutputLimit);
    std::fill(output.begin(), output.end(), 1);
    return output[12345] == 1;
}

bool InflateWithoutALimit(const void* input)
{
    _typebuf<unsigned char> output;
    return !cZDecompress().Decompress(*static_cast<const _typebuf<unsigned char>*>(input), output) &&
           output.Size() == cDecompress::kDefaultOutputLimit;
}

// A megabyte that stands for a gigabyte of zeros, given to an inflater whose caller set no limit.
TEST(ZDecompress, HoldsTheOutputOnceAndStopsAtTheDefaultLimit)
{
    const auto packed = BufferOf(RunPython(R"(
import sys, zlib
packer = zlib.compressobj(9)
sys.stdout.buffer.write(b''.join(packer.compress(bytes(1 << 20)) for _ in range(1024)) + packer.flush()))"));
    ASSERT_LT(packed.count, 2 << 20);
    const long once = PeakMemoryOfChild(FillOnce, nullptr), inflated = PeakMemoryOfChild(InflateWithoutALimit, &packed);
    ASSERT_GT(once, 0);
    // A sanitizer's quarantine keeps the pieces that the output was collected in for a while.
    EXPECT_GT(inflated, 0);
    EXPECT_LT(inflated, once * 5 / 2);
}

TEST(ZDecompress, ContinuesFromCallToCallUntilReset)
{
    const std::string packed = Deflated(PlainSample(), 15);
    cZDecompress inflater;
    std::string joined;
    for (size_t at = 0; at < packed.size(); at += 1000) {
        const std::string piece = packed.substr(at, 1000);
        _typebuf<unsigned char> output;
        ASSERT_TRUE(inflater.DecompressToBuffer(piece.data(), piece.size(), output));
        joined += StringOf(output.Span());
    }
    EXPECT_TRUE(joined == PlainSample());

    ASSERT_TRUE(inflater.Reset());
    joined.clear();
    uint64_t consumed = 0;
    for (const char* input = packed.data();; input = nullptr) {
        char row[777];
        uint64_t inputCount = packed.size(), written = sizeof row;
        ASSERT_TRUE(inflater.Step(input, inputCount, row, written));
        consumed += inputCount;
        if (written == 0)
            break;
        joined.append(row, written);
    }
    EXPECT_EQ(consumed, packed.size());
    EXPECT_TRUE(joined == PlainSample());
}

} // namespace

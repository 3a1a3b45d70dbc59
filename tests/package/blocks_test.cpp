/*
 * Puts data through the package's block store and the parallel compressor and has Python, by way
 * of WithOracle, judge the bytes that come out. The block tests feed AddDataBlock from memory and
 * read the blocks back both with ReadBlock and from the written package. The compressor's tests
 * cut a text into runs, join the parts that DeflateInParallel gives and unpack the result with
 * zlib. Sources that lie about their size, and memory that runs out on helper threads, cover the
 * ways to fail.
 */
#include "package/failing_allocations.h"
#include "package/fixtures.h"
#include "package/format/parallel_deflate.h"
#include "system/io/buf_wrapper_io.h"

#include <gtest/gtest.h>
#include <new>

namespace {

std::string SampleText(size_t size)
{
    // The slice gives fewer bytes without complaint when the headers are too short, so the assert
    // makes sure that the sample has its full size.
    return WithOracle("import glob\nout = b''.join(open(name, 'rb').read() for name in "
                      "sorted(glob.glob('/usr/include/*.h')))[:" +
                      std::to_string(size) + "]\nassert len(out) == " + std::to_string(size));
}

// Holds five bytes whatever size it claims, and can report a read error although the bytes are
// there.
struct cUnreliableSource : cBufWrapperIO {
    cUnreliableSource(int64_t claimedSize, bool failed) : cBufWrapperIO("12345", 5), size(claimedSize), failed(failed)
    {}
    int64_t GetSize() override { return size; }
    bool HasReadError() override { return failed; }

    int64_t size;
    bool failed;
};

TEST(DataBlocks, GiveBackTheirFiles)
{
    const std::string text = SampleText(131072);
    cVUZUVFile package;
    int index = 0;
    // Nothing, one byte, and both sides of 65536 and its double, where a block begins another
    // piece.
    for (const size_t size : {0, 1, 65535, 65536, 65537, 131072})
        for (const bool compress : {false, true}) {
            cBufWrapperIO source(text.data(), size);
            // Leaves the source at its end, so the block is complete only if AddDataBlock goes
            // back to the start by itself.
            source.SeekFromEnd(0);
            ASSERT_EQ(package.AddDataBlock(&source, compress), index);
            EXPECT_TRUE(ReadBlock(package, index++) == text.substr(0, size)) << size;
        }
    // Only the pieces' boundaries differ from the oracle's own streams, so its blocks are not compared as stored.
    const std::string last = WithOracle(R"(
stream = io.BytesIO(unseal(data)[25:])
assert stream.read(1) == bytes([FILES])
blocks = read_section(stream, FILES)
assert [compressed for _, compressed in blocks] == [False, False] + [False, True] * 5
out = blocks[-1][0])",
                                        WritePackage(package));
    // The last of the twelve blocks is the compressed one of 131072 bytes, so it must equal the
    // whole sample.
    EXPECT_TRUE(last == text);
}

TEST(DataBlocks, NeedASourceThatDeliversExactlyItsSize)
{
    // One byte more than there is, one less, the right size with a read error, and a size whose
    // low 32 bits are 0, which would pass for an empty block if it were cut to 32 bits.
    const std::pair<int64_t, bool> cases[] = {{6, false}, {4, false}, {5, true}, {int64_t{1} << 32, false}};
    cVUZUVFile package;
    for (const auto& [size, failed] : cases) {
        cUnreliableSource source(size, failed);
        EXPECT_EQ(package.AddDataBlock(&source, false), -1) << size;
    }
    cUnreliableSource sound(5, false);
    // Index 0 shows that the four refused sources left no block behind.
    EXPECT_EQ(package.AddDataBlock(&sound, false), 0);
}

TEST(DataBlocks, DigestTheRestOfAStream)
{
    FileDigest digest;
    cUnreliableSource sound(5, false), failing(5, true);
    // Two of the five bytes are skipped, so the digest covers "345" alone.
    sound.Seek(2);
    ASSERT_TRUE(DigestStream(&sound, digest));
    EXPECT_EQ(StringOf(digest), WithOracle("out = hashlib.sha256(b'345').digest()"));
    EXPECT_FALSE(DigestStream(&failing, digest));
}

std::string Deflate(std::string_view text, size_t runSize, long threads)
{
    cByteRuns runs;
    // The last run is shorter where runSize does not divide the text. A runSize of 0 would never
    // end the loop.
    for (size_t start = 0; start < text.size(); start += runSize)
        runs.Append(BytesOf(text.substr(start, runSize)));
    std::vector<std::vector<unsigned char>> parts;
    EXPECT_TRUE(DeflateInParallel(runs, threads, parts));
    std::string stream;
    for (const auto& part : parts)
        stream += StringOf(part);
    return stream;
}

TEST(ParallelDeflate, GivesOneStreamThatIsAsSmallAsZlibsWhateverTheThreads)
{
    const std::string noise = WithOracle("import random\nout = random.Random(1).randbytes(600000)");
    for (const std::string& input : {SampleText(1), SampleText(512 * 1024), SampleText(1024 * 1024 + 1), noise}) {
        const std::string stream = Deflate(input, 1000, 8);
        // Neither the cut into runs nor the number of threads may show in the stream: 1000-byte
        // runs on 8 threads must give the bytes that one run on one thread gives.
        EXPECT_TRUE(stream == Deflate(input, input.size(), 1));
        // One percent over zlib's best level is allowed. For the one-byte text that is nothing:
        // zlib needs 9 bytes, and 9.09 leaves no room for a tenth.
        EXPECT_TRUE(input == WithOracle("out = zlib.decompress(data)\n"
                                        "assert len(data) <= len(zlib.compress(out, 9)) * 1.01",
                                        stream));
    }
}

// Memory that runs out while the input is compressed runs out for the caller, whichever thread it ran out on: a
// stream with a piece missing is no mere failure to write.
TEST(ParallelDeflate, MemoryThatRunsOutOnAHelperThreadRunsOutForTheCaller)
{
    cByteRuns runs;
    const std::string text = SampleText(1024 * 1024);
    runs.Append(BytesOf(text));
    std::vector<std::vector<unsigned char>> parts;
    {
        // Lives in this inner block only, so that the last call has its memory back and must
        // succeed with the same runs.
        const cMemoryRunsOutOnOtherThreads runsOut;
        EXPECT_THROW(DeflateInParallel(runs, 4, parts), std::bad_alloc);
        // Shows that the exception began on a helper thread. Without this, a failure of the
        // caller's own would pass too.
        EXPECT_GT(runsOut.Failed(), 0);
    }
    EXPECT_TRUE(DeflateInParallel(runs, 4, parts));
}

} // namespace

#include "system/compression/z_stream.h"

#include "samples.h"
#include "system/io/buf_wrapper_io.h"
#include "system/io/file_io_sub_range.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>

namespace {

const std::string& Packed()
{
    static const std::string packed = Deflated(PlainSample(), -15);
    return packed;
}

std::string ReadSome(cFileIOTarget& stream, size_t count)
{
    std::string bytes(count, 0);
    bytes.resize(stream.Read(bytes.data(), count));
    return bytes;
}

void ExpectRandomAccess(cFileIOTarget& stream, unsigned seed)
{
    std::minstd_rand random(seed);
    for (int turn = 0; turn < 60; ++turn) {
        const size_t offset = random() % PlainSample().size(), count = random() % 70000;
        ASSERT_TRUE(stream.Seek(offset));
        ASSERT_TRUE(ReadSome(stream, count) == PlainSample().substr(offset, count)) << offset << "+" << count;
    }
}

TEST(ZStream, ReadsAndSeeksLikeThePlainBytes)
{
    for (const int readBlock : {1000, 4096, 100000}) {
        cZStream stream;
        ASSERT_TRUE(stream.Open(new cBufWrapperIO(BytesOf(Packed())), PlainSample().size(), readBlock, true));
        EXPECT_TRUE(ReadSome(stream, 400000) == PlainSample());
        EXPECT_EQ(ReadSome(stream, 1), "");
        ExpectRandomAccess(stream, readBlock);
        ASSERT_TRUE(stream.Seek(0) && stream.SeekFromEnd(0));
        EXPECT_EQ(ReadSome(stream, 1), "");
        EXPECT_FALSE(stream.HasReadError());
    }
}

TEST(ZStream, GivesOnlyTheRealBytesOfShortData)
{
    const std::string cut = Packed().substr(0, 100000);
    const std::string ofCut = RunPython(
        "import sys, zlib; sys.stdout.buffer.write(zlib.decompressobj(-15).decompress(sys.stdin.buffer.read()))", cut);
    for (const auto& [packed, plain] : {std::pair(cut, ofCut), std::pair(Packed(), PlainSample())}) {
        cBufWrapperIO source(BytesOf(packed));
        cZStream stream;
        ASSERT_TRUE(stream.Open(&source, 310000, 4096, false));
        EXPECT_TRUE(ReadSome(stream, 310000) == plain);
        EXPECT_TRUE(stream.HasReadError());
        EXPECT_EQ(ReadSome(stream, 1), "");
        EXPECT_FALSE(stream.Seek(plain.size() + 1));
        EXPECT_TRUE(stream.Seek(5));
        EXPECT_EQ(ReadSome(stream, 10), plain.substr(5, 10));

        // A window meets the damage in a seek, and must not take it for its end.
        ASSERT_TRUE(stream.Open(&source, 310000, 4096, false));
        cFileIOSubRange window(&stream, plain.size(), 10);
        EXPECT_EQ(ReadSome(window, 10), "");
        EXPECT_TRUE(window.HasReadError());
    }
}

TEST(ZStream, EndsAtADistanceThatReachesBeforeTheStart)
{
    // Made with a dictionary, which the reader does not have.
    const std::string packed = RunPython(R"(
import sys, zlib
packer = zlib.compressobj(wbits=-15, zdict=b'an unknown')
first = packer.compress(b'x' * 100) + packer.flush(zlib.Z_SYNC_FLUSH)
sys.stdout.buffer.write(first + packer.compress(b'unknown' + bytes(range(100))) + packer.flush()))");
    cZStream stream;
    ASSERT_TRUE(stream.Open(new cBufWrapperIO(BytesOf(packed)), 207, 4096, true));
    EXPECT_EQ(ReadSome(stream, 207), std::string(100, 'x'));
    EXPECT_TRUE(stream.HasReadError());
}

TEST(ZStream, StaysClosedWhenItCannotBeOpened)
{
    struct cThrowingSource : cBufWrapperIO {
        using cBufWrapperIO::cBufWrapperIO;
        uint32_t Read(void*, uint32_t) override { throw std::bad_alloc(); }
    };
    const auto sound = [] { return new cBufWrapperIO(BytesOf(Packed())); };
    const struct {
        cFileIOTarget* source;
        int size, readBlock, windowBits;
    } cases[] = {
        {nullptr, 10, 4096, 0},
        {sound(), 0, 4096, 0},
        {sound(), -1, 4096, 0},
        {sound(), 10, 0, 0},
        {sound(), 10, 4096, 7},
        {sound(), 10, 4096, 99},
        {new cBufWrapperIO(BytesOf("\xff\xff")), 10, 4096, 0},
        {new cThrowingSource(BytesOf(Packed())), 10, 4096, 0},
    };
    cZStream stream;
    for (const auto& c : cases) {
        ASSERT_TRUE(stream.Open(sound(), PlainSample().size(), 4096, true));
        EXPECT_FALSE(stream.Open(c.source, c.size, c.readBlock, true, c.windowBits)) << &c - cases;
        EXPECT_FALSE(stream.IsOpen());
        EXPECT_EQ(ReadSome(stream, 1), "");
    }
}

TEST(ZStream, ClonesReadSideBySide)
{
    cBufWrapperIO source(BytesOf(Packed()));
    cZStream stream;
    ASSERT_TRUE(stream.Open(&source, PlainSample().size(), 4096, false));
    const auto shallow = stream.Clone(false), deep = stream.Clone(true);
    EXPECT_EQ(ReadSome(*shallow, 1), "");
    const std::jthread second([&] { ExpectRandomAccess(*shallow, 2); }), third([&] { ExpectRandomAccess(*deep, 3); });
    ExpectRandomAccess(stream, 1);
}

TEST(ZStream, CanBeDroppedOrItsReaderCancelledAtAnyMoment)
{
    // qemu-i386 gives a thread that returns from a signal, as a cancelled one can, the thread-local storage of the
    // newest thread. So the i386 reader is only asked to stop.
    static constexpr bool kCancel = Is64BitBuild();
    struct cEndlessReader : cJob {
        ~cEndlessReader() override { StopAndJoin(); }
        int Run() override
        {
            for (size_t turn = 0; kCancel || !IsStopRequested(); ++turn) {
                cZStream stream;
                stream.Open(new cBufWrapperIO(BytesOf(packed)), size, 4096, true);
                ReadSome(stream, turn % 4 * 40000);
                SleepMs(0);
            }
            return 0;
        }
        const std::string& packed = Packed();
        const size_t size = PlainSample().size();
    };
    cEndlessReader reader;
    for (int turn = 0; turn < 100; ++turn) {
        ASSERT_TRUE(reader.Start());
        SleepMs(turn % 10);
        ASSERT_TRUE(reader.StopAndWait(kCancel ? 0 : cJob::kStopWaitMs));
    }
}

} // namespace

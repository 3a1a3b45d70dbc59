/*
 * Checks byte targets, files and text files against plain strings that say what each one should
 * hold. One random walk of seeks, reads and writes runs over files, memory, wrapped buffers,
 * windows and a read buffer, and later tests pin down single edge cases such as cut bytes and
 * short writes. The file tests use real pipes, links and locks, because the kernel's answers are
 * part of what is checked.
 */
#include "support/files.h"
#include "support/tools.h"
#include "system/io/buf_wrapper_io.h"
#include "system/io/file_io.h"
#include "system/io/file_io_sub_range.h"
#include "system/io/mem_buffered_io.h"
#include "system/io/mem_buffered_linear_writer_io.h"
#include "system/io/mem_io_target.h"
#include "system/io/text_file.h"

#include <gtest/gtest.h>

#include <random>
#include <sys/stat.h>
#include <thread>

using namespace std::string_literals;

namespace {

// A short read shows as a shorter string, and a byte that Read counted but didn't store shows as a
// question mark.
std::string Take(cFileIOTarget& target, uint32_t count)
{
    std::string bytes(count, '?');
    bytes.resize(target.Read(bytes.data(), count));
    return bytes;
}

std::string Contents(cMemIOTarget& memory)
{
    _typebuf<unsigned char> bytes;
    memory.CopyTo(bytes);
    return StringOf(bytes.Span());
}

// Random seeks, reads and writes that stay inside the target, against a plain string.
void ExpectBehavesLike(cFileIOTarget& target, std::string model)
{
    std::mt19937 random(1);
    size_t position = 0;
    ASSERT_EQ(target.GetSize(), std::ssize(model));
    ASSERT_TRUE(target.Seek(0));
    for (int step = 0; step < 3000; ++step) {
        // Odd steps move 0 to 3 bytes, even ones 0 to 299. Seeking from the end subtracts this
        // count from the model's size, so the model needs at least 299 bytes.
        const uint32_t count = random() % (step % 2 ? 4 : 300);
        switch (random() % 6) {
        case 0:
            position = random() % (model.size() + 1);
            ASSERT_TRUE(target.Seek(position));
            break;
        case 1:
            position = model.size() - count;
            ASSERT_TRUE(target.SeekFromEnd(count));
            break;
        case 2: {
            // Clipping keeps the write inside: at position 990 of 1000, a count of 50 becomes 10.
            // The engine is passed by reference so that its state moves on.
            std::string bytes(std::min<size_t>(count, model.size() - position), 0);
            std::ranges::generate(bytes, std::ref(random));
            ASSERT_TRUE(target.WriteExact(bytes.data(), bytes.size()));
            model.replace(position, bytes.size(), bytes);
            position += bytes.size();
            break;
        }
        default:
            ASSERT_EQ(Take(target, count), model.substr(position, count)) << step;
            position = std::min(position + count, model.size());
        }
    }
    // The read that follows has no seek of its own, so a refused seek to before the start is
    // expected to leave the position at 0.
    EXPECT_FALSE(target.SeekFromEnd(model.size() + 1));
    EXPECT_EQ(Take(target, 5000), model);
    for (const bool deep : {false, true}) {
        const auto clone = target.Clone(deep);
        ASSERT_TRUE(clone && clone->Seek(0));
        EXPECT_EQ(Take(*clone, 5000), model);
    }
}

// Takes only as many bytes as it has room for.
struct sCrampedTarget : cMemIOTarget {
    uint32_t room = 0;

    uint32_t Write(const void* buffer, uint32_t count) override
    {
        count = std::min(count, room);
        room -= count;
        return cMemIOTarget::Write(buffer, count);
    }
};

unsigned PermissionsOf(const std::string& path)
{
    struct stat status = {};
    stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

std::vector<std::string> LinesOf(cTextFile& file)
{
    std::vector<std::string> lines;
    for (_typebuf<char> line; file.ReadLine(line);)
        lines.emplace_back(line.begin(), line.end());
    return lines;
}

} // namespace

TEST(Targets, AllBehaveLikeAnArrayOfBytes)
{
    const std::string zeros(1000, 0);
    const cTempFolder folder;
    cFileIO file;
    ASSERT_TRUE(file.Create((folder / "file").c_str(), kFileReadWrite) && file.SetSize(1000));
    ExpectBehavesLike(file, zeros);

    cMemIOTarget memory(128);
    memory.SetSize(1000);
    ExpectBehavesLike(memory, zeros);

    std::string block = zeros;
    cBufWrapperIO wrapper(block.data(), block.size(), true);
    ExpectBehavesLike(wrapper, zeros);

    // The walk over the wrapper changed block itself, so the window's model is cut from the new
    // bytes, 100 to 799.
    cFileIOSubRange window(&wrapper, 100, 700);
    ExpectBehavesLike(window, block.substr(100, 700));

    cMemBufferedIO buffered(&memory, 64);
    ExpectBehavesLike(buffered, Contents(memory));
}

TEST(Targets, FixedOnesNeverPassTheirEnd)
{
    char digits[] = "0123456789";
    cBufWrapperIO wrapper(digits, 10);
    EXPECT_EQ(wrapper.Write("x", 1), 0u);
    wrapper.Attach(digits, 10, true);
    EXPECT_FALSE(wrapper.Seek(11));
    EXPECT_TRUE(wrapper.Seek(8));
    EXPECT_EQ(wrapper.Write("abcde", 5), 2u);

    cFileIOSubRange left(&wrapper, 1, 3), right(&wrapper, 7, cFileIOSubRange::kToEnd), outside(&wrapper, 11, 5);
    EXPECT_EQ(Take(left, 2), "12");
    EXPECT_EQ(Take(right, 9), "7ab");
    // The right window was read in between, through the same wrapper, yet the left one goes on at
    // its own offset 2.
    EXPECT_EQ(Take(left, 9), "3");
    EXPECT_FALSE(left.Seek(4));
    EXPECT_FALSE(outside.IsOpen());
}

TEST(MemoryTarget, CutBytesComeBackAsZeros)
{
    cMemIOTarget memory(128);
    memory.Assign(std::string(300, 'x').data(), 300);
    memory.Seek(290);
    // Cutting pulls the position back from 290 to 200 and growing leaves it there, so the y lands
    // at 200, followed by zeros instead of the old x's.
    memory.SetSize(200);
    memory.SetSize(300);
    memory.Write("y", 1);
    EXPECT_EQ(Contents(memory), std::string(200, 'x') + "y" + std::string(99, 0));

    memory.Seek(300);
    EXPECT_EQ(memory.CopyRangeToPosition(100, 102), 102u);
    EXPECT_EQ(Contents(memory).substr(300), std::string(100, 'x') + "y\0"s);

    // The write starts on the last byte and goes one past it, so the size becomes 2^50 + 1 and the
    // last three bytes are a zero, a and b. Such a size can't be backed by real memory throughout.
    ASSERT_TRUE(memory.SetSize(1ULL << 50) && memory.SeekFromEnd(1) && memory.WriteExact("ab", 2));
    EXPECT_TRUE(memory.SeekFromEnd(3));
    EXPECT_EQ(Take(memory, 9), "\0ab"s);
}

TEST(BufferedReader, ServesNoStaleBytes)
{
    cMemIOTarget inner;
    inner.Assign("0123456789", 10);
    cMemBufferedIO reader(&inner, 8);
    EXPECT_EQ(Take(reader, 2), "01");
    reader.Seek(UINT64_MAX);
    EXPECT_EQ(Take(reader, 2), "");
    reader.Seek(0);
    EXPECT_EQ(Take(reader, 2), "01");
    reader.SetSize(3);
    EXPECT_EQ(Take(reader, 5), "2");
}

TEST(BufferedWriter, LosesAndRepeatsNothingAfterShortWrites)
{
    sCrampedTarget inner;
    {
        cMemBufferedLinearWriterIO writer(&inner, 8);
        EXPECT_TRUE(writer.WriteExact("abcdef", 6));
        inner.room = 2;
        // With six bytes waiting, three more exceed the buffer of 8, so it has to be emptied
        // first. The inner target takes only ab; the 0 tells the caller that nothing of ghi was
        // accepted.
        EXPECT_EQ(writer.Write("ghi", 3), 0u);
        inner.room = 1;
        // A seek has to empty the buffer too, but only c gets through. The size stays 6: three
        // bytes inside, def still waiting.
        EXPECT_FALSE(writer.Seek(0));
        EXPECT_EQ(writer.GetSize(), 6);
        inner.room = 100;
        EXPECT_TRUE(writer.WriteExact("0123456789", 10) && writer.WriteExact("z", 1));
        // The z is still buffered here and reaches the inner target when the writer is destroyed.
        EXPECT_EQ(inner.GetSize(), 16);
    }
    EXPECT_EQ(Contents(inner), "abcdef0123456789z");
}

TEST(File, CreateSetsPermissionsOfRegularFilesOnly)
{
    const cTempFolder folder;
    const std::string path = folder / "file", link = folder / "link", fifo = folder / "fifo";
    cFileIO file;
    EXPECT_FALSE(file.Open(path.c_str(), kFileReadWrite));
    // This umask would cut 0664 down to 0600, so the check below fails if the mode is left to it.
    const mode_t previous = umask(077);
    EXPECT_TRUE(file.Create(path.c_str(), kFileWrite) && file.WriteExact("kept", 4));
    umask(previous);
    EXPECT_EQ(PermissionsOf(path), 0664u);

    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_TRUE(file.Create(fifo.c_str(), kFileReadWrite));
    EXPECT_EQ(PermissionsOf(fifo), 0600u);

    ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
    EXPECT_FALSE(file.CreateExclusive(link.c_str(), kFileWrite));
    EXPECT_FALSE(file.CreateExclusive(path.c_str(), kFileWrite));
    EXPECT_EQ(ReadWholeFile(path), "kept");
}

TEST(File, RenameIfFreeReplacesNothing)
{
    const cTempFolder folder;
    const std::string draft = folder / "draft", target = folder / "target", link = folder / "link";
    WriteWholeFile(draft, "new");
    WriteWholeFile(target, "theirs");
    // The link leads nowhere, so a check that follows links would take its name for free.
    ASSERT_EQ(symlink("nowhere", link.c_str()), 0);
    for (const std::string& taken : {target, link})
        EXPECT_EQ(RenameIfFree(draft.c_str(), taken.c_str()), eFreeRename::Taken) << taken;
    EXPECT_EQ(ReadWholeFile(target), "theirs");
    ASSERT_EQ(unlink(target.c_str()), 0);
    EXPECT_EQ(RenameIfFree(draft.c_str(), target.c_str()), eFreeRename::Done);
    EXPECT_EQ(ReadWholeFile(target), "new");
    EXPECT_EQ(RenameIfFree(draft.c_str(), (folder / "again").c_str()), eFreeRename::Failed);
}

TEST(File, GoesOnAfterShortReadsAndRemembersErrors)
{
    const cTempFolder folder;
    const std::string fifo = folder / "fifo", large(300'000, 'x');
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening a named pipe waits for its other end, hence the thread. The pipe passes on fewer
    // bytes at a time than are asked for, so Read has to go on until the writer closes.
    const std::jthread writer([&] { WriteWholeFile(fifo, large); });
    cFileIO file;
    ASSERT_TRUE(file.Open(fifo.c_str(), kFileRead));
    EXPECT_EQ(Take(file, 400'000).size(), large.size());
    EXPECT_FALSE(file.HasReadError());

    ASSERT_TRUE(file.Open(folder.Path().c_str(), kFileRead));
    EXPECT_EQ(Take(file, 1), "");
    EXPECT_TRUE(file.HasReadError());
    cTextFile text;
    text.Attach(&file, eTextEncoding::Detect);
    EXPECT_TRUE(LinesOf(text).empty() && text.HasReadError());
}

TEST(File, LocksKeepOtherProcessesOut)
{
    const cTempFolder folder;
    const std::string path = folder / "file";
    // Record locks don't conflict within one process, so another one has to try. It reads the path
    // from its input and prints yes only if it gets bytes 0 to 3.
    const auto othersCanLock = [&](const std::string& kind) {
        return RunPython("import fcntl, sys\n"
                         "try: fcntl.lockf(open(sys.stdin.read(), 'r+'), fcntl.LOCK_NB | fcntl." +
                             kind + ", 4); print('yes')\nexcept OSError: pass",
                         path) == "yes\n";
    };
    cFileIO file;
    ASSERT_TRUE(file.Create(path.c_str(), kFileReadWrite) && file.TryLockRegion(0, 4));
    EXPECT_FALSE(othersCanLock("LOCK_SH"));
    ASSERT_TRUE(file.LockRegionShared(0, 4));
    EXPECT_TRUE(othersCanLock("LOCK_SH"));
    EXPECT_FALSE(othersCanLock("LOCK_EX"));
    ASSERT_TRUE(file.UnlockRegion(0, 4));
    EXPECT_TRUE(othersCanLock("LOCK_EX"));
}

TEST(TextFile, SplitsLines)
{
    // A line of 4096 bytes still fits, one of 4097 doesn't. In the case with both strings, 4097 +
    // 4094 bytes come before the CR, which makes it byte 8192, the last of a 4096-byte block.
    const std::string full(4096, 'x'), nearly(4094, 'y');
    // A NUL ends a line too, so the LF after it closes an empty one. Detect drops the byte order
    // mark that Bytes keeps, and an odd last byte in UTF-16 is ignored.
    const struct {
        std::string bytes;
        eTextEncoding encoding;
        std::vector<std::string> lines;
    } cases[] = {
        {"", eTextEncoding::Detect, {}},
        {"a\nb\r\nc\rd\0\ne"s, eTextEncoding::Detect, {"a", "b", "c", "d", "", "e"}},
        {"\xEF\xBB\xBFx\n", eTextEncoding::Detect, {"x"}},
        {"\xEF\xBB\xBFx\n", eTextEncoding::Bytes, {"\xEF\xBB\xBFx"}},
        {"\0\xE9\0\n\0\n\0z\1"s, eTextEncoding::Utf16BE, {"é", "", "z"}},
        {full + "\n" + nearly + "\r\nz", eTextEncoding::Utf8, {full, nearly, "z"}}, // CR LF across two reads
        {"a\n" + full + "x\nb", eTextEncoding::Utf8, {"a"}},
    };
    for (const auto& c : cases) {
        cBufWrapperIO source(BytesOf(c.bytes));
        cTextFile file;
        ASSERT_TRUE(file.Attach(&source, c.encoding));
        EXPECT_EQ(LinesOf(file), c.lines) << c.bytes.substr(0, 20);
        EXPECT_TRUE(LinesOf(file).empty());
        EXPECT_EQ(file.IsLineTooLong(), &c == std::end(cases) - 1);
    }
}

TEST(TextFile, WritesWhatIconvWritesAndReadsItBack)
{
    const cTempFolder folder;
    const std::string path = folder / "text";
    const std::pair<eTextEncoding, std::string> cases[] = {
        {eTextEncoding::Detect, "UTF-8"}, {eTextEncoding::Utf16LE, "UTF-16LE"}, {eTextEncoding::Utf16BE, "UTF-16BE"}};
    for (const auto& [encoding, name] : cases) {
        cTextFile file;
        ASSERT_TRUE(file.Create(path.c_str(), encoding) && file.WriteFormatted("é%d", 1) && file.WriteNewLine());
        ASSERT_TRUE(file.Open(path.c_str(), false, eTextEncoding::Detect) && file.SeekToEnd() && file.Write("語"));
        // Given a named byte order, iconv adds no mark, so its input brings one. The file is still
        // open here, so the appended text must have reached it already.
        EXPECT_EQ(ReadWholeFile(path), RunTool("iconv -f UTF-8 -t " + name, "\uFEFFé1\r\n語"));
        ASSERT_TRUE(file.Rewind());
        EXPECT_EQ(LinesOf(file), (std::vector<std::string>{"é1", "語"}));
    }
}

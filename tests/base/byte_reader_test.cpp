#include "base/byte_reader.h"

#include "base/byte_writer.h"
#include "base/exception.h"
#include "support/files.h"
#include "support/tools.h"

#include <functional>
#include <gtest/gtest.h>

TEST(ByteReader, ReadsAndWritesWhatPythonPacks)
{
    for (const std::endian order : {std::endian::little, std::endian::big}) {
        const std::string packed = RunPython(R"(
import struct, sys
order = input()
sys.stdout.buffer.write(struct.pack('<>'[order == 'big'] + 'BhIq3s', 200, -2, 0xF1020304, -5 << 40, b'hi')
                        + 0xF10203.to_bytes(3, order)))",
                                             order == std::endian::big ? "big" : "little");
        cByteReader in(BytesOf(packed), order);
        EXPECT_EQ(in.U8(), 200);
        EXPECT_EQ(in.I16(), -2);
        EXPECT_EQ(in.U32(), 0xF1020304);
        EXPECT_EQ(in.I64(), -5LL << 40);
        EXPECT_EQ(in.TerminatedText(), "hi");
        EXPECT_EQ(in.U24(), 0xF10203u);
        EXPECT_TRUE(in.Ok() && in.AtEnd());

        cByteWriter out(order);
        out.U8(200);
        out.I16(-2);
        out.U32(0);
        out.I64(-5LL << 40);
        out.Text("hi");
        out.Extend(1);
        out.U24(0xF10203);
        out.PatchU32(3, 0xF1020304);
        EXPECT_EQ(StringOf(out.Span()), packed);
        EXPECT_THROW(out.PatchU32(out.Size() - 3, 0), cException);
    }
}

TEST(ByteReader, FailsForGoodOnAStepPastTheEnd)
{
    unsigned char copy[4] = {1, 1, 1, 1};
    const std::function<bool(cByteReader&)> steps[] = {
        [](cByteReader& in) { return in.U32() != 0; },
        [](cByteReader& in) { return in.Seek(5); },
        [](cByteReader& in) { return in.Skip(1ULL << 32); },
        [](cByteReader& in) { return in.Skip(-1); },
        [](cByteReader& in) { return in.Take(4).Ok(); },
        [](cByteReader& in) { return !in.TerminatedText().empty(); },
        [&](cByteReader& in) { return in.Read(copy) || copy[0] || copy[3]; },
    };
    for (const auto& step : steps) {
        cByteReader in(BytesOf("abcd"));
        in.Skip(1);
        EXPECT_FALSE(step(in));
        EXPECT_FALSE(in.Seek(0));
        EXPECT_EQ(in.U8(), 0);
        EXPECT_TRUE(in.Failed() && in.AtEnd());
    }
}

TEST(ByteReader, KeepsASubRangeApartFromItsParent)
{
    cByteReader in(BytesOf("abcd"));
    EXPECT_EQ(in.Sub(1, 2).U16BE(), 0x6263);
    EXPECT_EQ(in.Sub(1, 2).U24BE(), 0u);
    EXPECT_TRUE(in.From(4).Ok());
    EXPECT_TRUE(in.From(5).Failed());
    EXPECT_TRUE(in.Sub(2, UINT64_MAX - 1).Failed());
    EXPECT_FALSE(in.StartsWith("abcde"));
    EXPECT_EQ(in.Peek(4), -1);
    EXPECT_EQ(in.Take(3).Size(), 3u);
    EXPECT_TRUE(in.StartsWith("d"));
}

/*
 * Compiles mark-up with the parser alone and compares the records it writes, or the fault it
 * reports. Parse turns both outcomes into one string, so a table of cases needs only the mark-up
 * and the expected text. Lines and columns count from 0.
 */
#include "sidoc/markup/parser.h"
#include "sidoc/test_page.h"

#include <gtest/gtest.h>

namespace {

// The records, or the message and position of the fault.
std::string Parse(const std::string& markup)
{
    sSiDocCompileState state;
    // Paths of pictures in the mark-up start from this folder, so "./sidoc/CMakeLists.txt" is a
    // file that exists but is no picture.
    state.sourceFolder = ProjectPath("tests/").c_str();
    if (ParseSiDocSource(state, markup.c_str()))
        return StringOf(state.streams[state.language].Span());
    const sSiDocCompileError& error = state.error;
    return error.message.Text() + (" " + std::to_string(error.line) + ":" + std::to_string(error.column));
}

} // namespace

TEST(SiDocMarkup, GivesTheKnownBytes)
{
    EXPECT_EQ(Parse(" \t\r\n"), "\xFF");
    EXPECT_EQ(Parse("Hello\n\n world").size(), 63);
    const unsigned char block[] = {2,   255, 255, 255, 255, 1,   0,   0, 0,   0,   0,   0,   0,   0,
                                   255, 255, 255, 255, 255, 0,   0,   0, 255, 255, 2,   0,   255, 255,
                                   255, 255, 0,   0,   0,   0,   0,   0, 0,   0,   0,   255, 255, 255,
                                   255, 255, 0,   0,   0,   255, 255, 2, 0,   'H', 'i', 255, 255};
    EXPECT_EQ(Parse("<text a=c fg=0xFF >Hi</text>"), StringOf(block));
}

TEST(SiDocMarkup, ReportsWhereItStopped)
{
    // A tag that is cut off is reported where it starts, so " b <text" gives column 3. Faults in a
    // complete tag are reported just behind it: "</b>" ends at column 11.
    const std::pair<const char*, const char*> cases[] = {
        {"a\n b <text", "unexpected termination 1:3"},
        {"<b>a\n", "termination on opened tag 1:0"},
        {"<text\nml=1\n mr=x> a", "bad right margin 2:6"},
        {"<b><i>x</b></i>", "close tag mismatch 0:11"},
    };
    for (const auto& [markup, fault] : cases)
        EXPECT_EQ(Parse(markup), fault);
}

TEST(SiDocMarkup, RefusesFaultyTags)
{
    // Properties are checked in a fixed order and not as written, so mr=x ml=-1 complains of the
    // left margin. 18446744073709551617 is 2^64 + 1 and 4294967309 is 2^32 + 13; cut to 64 or 32
    // bits they would pass as 1 and 13.
    const std::pair<const char*, const char*> cases[] = {
        {"<>", "invalid tag opened"},
        {"<B>", "invalid tag opened"},
        {"<br >", "invalid tag opened"},
        {"<textml=1>", "invalid tag opened"},
        {"</bx>", "invalid tag closed"},
        {"</b >", "invalid tag closed"},
        {"</text >", "tag is not properly closed"},
        {"</img>", "close tag mismatch"},
        {"<text ml>", "bad tag props"},
        {"<link ref='a>", "bad tag props"},
        {"<img>", "no src prop"},
        {"<img src=./none>", "unable to open IMG"},
        {"<img src=./sidoc/CMakeLists.txt>", "unable to recognize IMG"},
        {"<text mr=x ml=-1>", "bad left margin"},
        {"<text mt=65536>", "bad top margin"},
        {"<text mb=18446744073709551617>", "bad bottom margin"},
        {"<text w=0x10000>", "bad width"},
        {"<text h=px>", "bad height"},
        {"<text br=2>", "bad break"},
        {"<text fg=0x100000000>", "bad FG color"},
        {"<text bg=-1>", "bad BG color"},
        {"<text a=middle>", "bad align"},
        {"<text a=''>", "bad align"},
        {"<text f=arial>", "bad font face name"},
        {"<text f=lucida>", "bad font face definition"},
        {"<text f=std,>", "bad font height def"},
        {"<text f=std,4096>", "bad font height"},
        {"<text f=std,4294967309>", "bad font height"},
        {"<text f=std,16b>", "bad font definition"},
        {"<text f=std,16,,b>", "bad font width def"},
        {"<text f=std,16,4096>", "bad font width"},
        {"<text f=std,16,6b>", "bad font width definition"},
        {"<text f=std,0>", "bad font"},
    };
    for (const auto& [markup, fault] : cases)
        EXPECT_EQ(Parse(markup), fault + (" 0:" + std::to_string(strlen(markup))));
}

TEST(SiDocMarkup, StaysWithinWhatTheFormatHolds)
{
    // 771 is 257 times the 3 characters of the tag, so 256 levels are allowed and the next one
    // stops the parser.
    EXPECT_EQ(Parse(Repeated("<b>", 100000)), "tags are nested too deeply 0:771");

    std::string links;
    // This makes 65536 links, one a line. The last is refused, as its index 65535 is the value
    // that marks a run without a target.
    for (int i = 0; i <= 65535; ++i)
        links += "<link ref=" + std::to_string(i) + "></link>\n";
    EXPECT_EQ(Parse(links), "too many links 65535:16");

    // 16383 characters of 4 bytes make 65532 bytes, and one more would make 65536, too many for a
    // 16-bit length. The run must be split between whole characters, just as a space would split
    // it.
    const std::string head = Repeated("\U0001F600", 16383);
    // Comparing inside EXPECT_TRUE keeps these long strings out of the message on failure.
    EXPECT_TRUE(Parse(head + "\U0001F600!") == Parse(head + " \U0001F600!"));
}

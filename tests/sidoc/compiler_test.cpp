/*
 * Compiles the markup files that an index lists, reads the result back with a separate Python
 * program, and then goes through the ways in which compiling can fail. The fixture writes an
 * index, two sources and a picture to a temporary folder, and the error test overwrites the index
 * for each case. Failures are judged by the message in a shared error object, and for faulty input
 * also by its file, line and column.
 */
#include "sidoc/compiler.h"

#include "sidoc/markup/source_file.h"
#include "sidoc/test_page.h"
#include "support/tools.h"
#include "system/io/buf_wrapper_io.h"
#include "system/io/mem_io_target.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace std::string_literals;

namespace {

// Takes room bytes in all. A write that goes past this stores what still fits and returns the
// smaller count, so the compiler meets partial writes as well as writes of nothing.
class cFullTarget : public cMemIOTarget
{
public:
    explicit cFullTarget(int64_t room) : m_room(room) {}

    uint32_t Write(const void* buffer, uint32_t count) override
    {
        return cMemIOTarget::Write(buffer, std::min<int64_t>(count, m_room - GetSize()));
    }

private:
    const int64_t m_room;
};

class SiDocCompiler : public testing::Test
{
protected:
    SiDocCompiler()
    {
        WriteWholeFile(index, "fra=\"./fr\"\r\n\n  DEU = \"\" \nENG = \"" + folder / "en" + "\"");
        WriteWholeFile(folder / "sample.png", SamplePng());
        // The attributes mix cases, quotes and number forms. Of ML=4 and ml='6' the later one
        // counts, 12px is read as 12, an empty value as 0, and the unknown other=1 is passed over.
        WriteWholeFile(folder / "en", R"(
            <text ML=4 ml='6' mr = 0x10 mt=12px mb="1"w=100 h='' fg=0xFF bg=0xABCDEF a=Justify f=FIXED,20 other=1>
                a>b <b>bold<i>both</i></b><br>
                <link ref="a b">go <lt><img src=./sample.png br=0 w=9><text br=0 f=std,16,6,u?>in</text></link>
            </text>)");
        WriteWholeFile(folder / "fr", "\xEF\xBB\xBF<link>é</link><link ref='a b'>x</link><img src=./sample.png bg=1>");
    }

    // The index path is built from folder, so folder has to stay declared first: members are
    // initialized in this order.
    const cTempFolder folder;
    const std::string index = folder / "index";
    sSiDocCompileError error;
};

} // namespace

TEST_F(SiDocCompiler, WritesWhatAnotherReaderUnderstands)
{
    const auto compiled = CompileIndex(index, error);
    ASSERT_TRUE(compiled) << error.message.Text();
    // The dump shows attribute values in hexadecimal, so w=100 reads 64. The link 'a b' and the
    // picture occur in both languages but are stored once, and the empty DEU path adds no
    // language.
    EXPECT_EQ(RunPython(ReadWholeFile(ProjectPath("tests/sidoc/dump_document.py")), *compiled), R"(language 0
 block bg=abcdef br=1 ml=6 mr=10 mt=c mb=1 w=64 h=0 fg=ff font=0 align=3
  run fg=ff a>b
  run fg=ff font=1 bold
  run fg=ff font=2 both
  run br=1
  run fg=ff0000 link=0 go
  run <
  picture w=9 image=0 link=0
  block fg=ff0000 font=3 align=0
   run fg=ff0000 font=3 link=0 in
language 5
 run fg=ff0000 link=1 é
 run fg=ff0000 link=0 x
 picture bg=1 br=1 image=0
font 1 8 20 0
font 1 9 20 1
font 1 9 20 3
font 0 6 16 4
link 'a b'
link ''
image )" + RunPython("import sys; print(sys.stdin.buffer.read().hex())", SamplePng()));
}

TEST_F(SiDocCompiler, FailsWhereverTheTargetFillsUp)
{
    _ordtree<cStrKey, int> codes;
    const int64_t size = std::ssize(CompileIndex(index, error).value());
    // Tries each length short of the full output, so the target fills up once at every byte.
    for (int64_t room = 0; room < size; ++room) {
        cFullTarget target(room);
        EXPECT_FALSE(CompileSiDoc(codes, index.c_str(), &target, error)) << room;
        EXPECT_EQ(error.message.View(), "Unable to write target");
    }
    EXPECT_FALSE(CompileSiDoc(codes, index.c_str(), nullptr, error));
    EXPECT_EQ(error.message.View(), "bad target");
}

TEST_F(SiDocCompiler, NamesTheFaultyFileAndLine)
{
    WriteWholeFile(folder / "short", "ab");
    WriteWholeFile(folder / "wrong", "one\n two <x>");
    // Lines count from 0. In the source line ' two <x>' the 8 characters up to and including '>'
    // give column 8. Cases without numbers expect 0, so a position from an earlier failure must
    // not linger in error.
    const struct {
        const char *index, *message, *file;
        int line = 0, column = 0;
    } cases[] = {
        {"", "Unable to read idex", "index"},
        {"INV=\"\"\nRUS=\"\"", "invalid lang code", "index", 1},
        {"=\"a\"", "invalid lang code", "index"},
        {"ENG\n=\"a\"", "expected EQ sign after lang code", "index"},
        {"\n\nENG = a", "expected openning QUOTE sign after EQ", "index", 2},
        {"ENG = \"a\n\"", "expected openning QUOTE sign after end of path", "index"},
        {"ENG=\"a\"\rDEU=\"b\"", "not expected anything after file path", "index"},
        {"ENG=\"\"\neng=\"b\"", "lang already defined", "index", 1},
        {"POL=\"./none\"", "Unable to open source file", "none"},
        {"POL=\"./short\"", "Unable to read source as text file", "short"},
        {"POL=\"./wrong\"", "invalid tag opened", "wrong", 1, 8},
    };
    for (const auto& c : cases) {
        WriteWholeFile(index, c.index);
        EXPECT_FALSE(CompileIndex(index, error));
        EXPECT_EQ(std::tuple(error.message.View(), error.file.View(), error.line, error.column),
                  std::tuple(c.message, folder / c.file, c.line, c.column));
    }
    EXPECT_FALSE(CompileIndex(folder / "none", error));
    EXPECT_EQ(error.message.View(), "Unable to open index");

    // The index does exist in this folder, so it is the relative path that is refused. The working
    // directory belongs to the whole process: home restores it for later tests, and the check
    // before that is an EXPECT so that a failure does not skip the restoring.
    const int home = open(".", O_RDONLY);
    ASSERT_EQ(chdir(folder.Path().c_str()), 0);
    EXPECT_FALSE(CompileIndex("index", error));
    EXPECT_EQ(error.message.View(), "Path is specified as relative with no current folder");
    EXPECT_EQ(fchdir(home), 0);
    close(home);
}

TEST(SiDocSource, IsReadWholeOrNotAtAll)
{
    const std::string largest(4 << 20, 'a');
    // The s suffix keeps zero bytes in the strings. Text ends at its first zero character. UTF-16
    // is converted only with a little-endian mark: 0xD83D 0xDE00 becomes the one character
    // U+1F600, and an odd last byte is dropped. 4 MiB is the largest size accepted.
    const struct {
        std::string file;
        std::optional<std::string> text;
    } cases[] = {
        {"\xEF\xBB\xBF", ""},
        {"abc\0\0"s, "abc"},
        {"\xFF\xFEx", ""},
        {"\xFF\xFEH\0\x3D\xD8\x00\xDE\0\0x"s, "H\U0001F600"},
        {largest, largest},
        {largest + "a", std::nullopt},
        {"H\0i\0"s, std::nullopt},
        {"\xFE\xFF\0H\0i"s, std::nullopt},
        {"\xFF\xFE\0\0H\0\0\0"s, std::nullopt},
    };
    for (const auto& c : cases) {
        cBufWrapperIO file(c.file.data(), c.file.size());
        _guardchar<char> text;
        const bool read = ReadWholeTextFile(file, text);
        // Comparing inside EXPECT_TRUE prints the number of the case on failure, not the texts, of
        // which one is 4 MiB long.
        EXPECT_TRUE((read ? std::optional<std::string>(text.View()) : std::nullopt) == c.text) << &c - cases;
    }
}

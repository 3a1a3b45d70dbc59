// Pictures whose headers declare more pixels than a page may show, in the compiler and in a document made elsewhere.
#include "base/byte_writer.h"
#include "sidoc/compiler.h"
#include "sidoc/test_page.h"
#include "support/tools.h"

#include <gtest/gtest.h>

namespace {

// A grey PNG of one bit a pixel: a few kilobytes for millions of pixels.
std::string BilevelPng(int width, int height)
{
    return RunPython(R"(
import struct, sys, zlib
width, height = map(int, sys.stdin.read().split())
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
packer = zlib.compressobj(9)
row = bytes(1 + (width + 7) // 8)
data = b''.join(packer.compress(row) for _ in range(height)) + packer.flush()
sys.stdout.buffer.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 1, 0, 0, 0, 0)) +
                        chunk(b'IDAT', data) + chunk(b'IEND', b''))
)",
                     std::to_string(width) + " " + std::to_string(height));
}

struct sPage {
    cTempFolder folder;

    std::optional<std::string> Compile(const std::string& picture, sSiDocCompileError& error) const
    {
        WriteWholeFile(folder / "picture", picture);
        WriteWholeFile(folder / "en", "<img src=./picture>");
        WriteWholeFile(folder / "index", "ENG = \"./en\"");
        return CompileIndex(folder / "index", error);
    }

    // The picture table comes last: its size, then the size and bytes of each picture.
    std::string MadeElsewhere(const std::string& picture) const
    {
        sSiDocCompileError error;
        const std::string compiled = Compile(SamplePng(), error).value_or("");
        cByteWriter sizes;
        sizes.U32(picture.size() + 4);
        sizes.U32(picture.size());
        return compiled.substr(0, compiled.size() - SamplePng().size() - 8) + StringOf(sizes.Span()) + picture;
    }
};

bool IsRefused(const void* bytes)
{
    const auto& document = *static_cast<const std::string*>(bytes);
    return !cSiDocLoader().Load(document.data(), std::ssize(document));
}

TEST(PagePicture, IsRefusedFromItsHeaderWhenItIsTooLarge)
{
    const struct {
        int width, height;
        bool fits;
    } cases[] = {
        {8192, 2048, true}, {2048, 8192, true},  {8193, 1, false},
        {1, 8193, false},   {4097, 4096, false}, {30000, 30000, false},
    };
    const sPage page;
    for (const auto& c : cases) {
        const std::string picture = BilevelPng(c.width, c.height);
        sSiDocCompileError error;
        const bool compiled = page.Compile(picture, error).has_value();
        EXPECT_EQ(compiled ? "" : error.message.View(), std::string_view(c.fits ? "" : "IMG is too large"))
            << c.width << "x" << c.height;
        const std::string document = page.MadeElsewhere(picture);
        EXPECT_EQ(cSiDocLoader().Load(document.data(), std::ssize(document)), c.fits) << c.width << "x" << c.height;
        if (!c.fits) {
            const long peak = PeakMemoryOfChild(IsRefused, &document);
            EXPECT_TRUE(peak >= 0 && peak < 300'000) << c.width << "x" << c.height << ": " << peak << " kB";
        }
    }
}

} // namespace

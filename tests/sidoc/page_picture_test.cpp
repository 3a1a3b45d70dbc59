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

// A page of 46000 x 46000 pixels with a region of 20000 x 20000 and almost no coded data.
std::string VastJbig2()
{
    return RunPython(R"(
import struct, sys
segments = [(48, 1, struct.pack('>4IBH', 46000, 46000, 0, 0, 0, 0)),
            (38, 1, struct.pack('>4I2B8b', 20000, 20000, 0, 0, 0, 0, 3, -1, -3, -1, 2, -2, -2, -2) + bytes(20) + b'\xff\xac'),
            (49, 1, b''), (51, 0, b'')]
sys.stdout.buffer.write(b'\x97JB2\r\n\x1a\n' + struct.pack('>BI', 1, 1) + b''.join(
    struct.pack('>I3BI', number, kind, 0, page, len(data)) + data for number, (kind, page, data) in enumerate(segments))))");
}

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

// Made elsewhere, a document may hold any picture; a vast or faulty one fails the load in little memory.
TEST(PagePicture, FailsTheLoadOfADocumentMadeElsewhere)
{
    const sPage page;
    const std::pair<const char*, std::string> pictures[] = {
        {"JBIG2 page", VastJbig2()},
        {"GIF with codes of 12 bits",
         ReadWholeFile("/usr/libexec/installed-tests/gdk-pixbuf/test-images/gif-test-suite/"
                       "max-codes.gif")},
    };
    for (const auto& [name, picture] : pictures) {
        const std::string document = page.MadeElsewhere(picture);
        const long peak = PeakMemoryOfChild(IsRefused, &document);
        EXPECT_TRUE(peak >= 0 && peak < 300'000) << name << ": " << peak << " kB";
    }
}

} // namespace

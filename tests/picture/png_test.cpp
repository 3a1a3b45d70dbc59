/*
 * Compares the PNG decoder with libpng on sample files, then feeds it small files put together by
 * hand. cLibpngFile reads a file in its constructor and either returns the expected image or
 * writes an interlaced crop in the original's pixel format. The hand-made files are built from the
 * inside out: ImageData and Header make chunks through Chunk, and Png adds the signature and the
 * end chunk. That lets a case damage one chunk while the rest stays well formed.
 */
#include "picture/test_image.h"
#include "support/files.h"

#include <png.h>
#include <zlib.h>

namespace {

const char kPngSuite[] = "/usr/share/go-1.19/src/image/png/testdata/pngsuite/*.png";

// A whole file as libpng reads it.
class cLibpngFile
{
public:
    cLibpngFile(std::string_view bytes, int transforms) : m_rest(bytes)
    {
        // libpng keeps the address of m_rest, so the object has to stay where it was constructed
        // while the file is read.
        png_set_read_fn(m_png, &m_rest, [](png_structp png, png_bytep out, size_t count) {
            auto& rest = *static_cast<std::string_view*>(png_get_io_ptr(png));
            // copy returns how many bytes it delivered, and the view advances by just that number.
            rest.remove_prefix(rest.copy(reinterpret_cast<char*>(out), count));
        });
        png_read_png(m_png, m_info, transforms, nullptr);
    }
    ~cLibpngFile() { png_destroy_read_struct(&m_png, &m_info, nullptr); }

    // For a file read with its palette and transparency expanded and grey made RGB.
    sTestImage Image() const
    {
        const bool deep = png_get_bit_depth(m_png, m_info) == 16;
        // Expansion leaves three channels, or four if the file has transparency.
        const int channels = png_get_channels(m_png, m_info);
        sTestImage image{png_get_image_width(m_png, m_info), png_get_image_height(m_png, m_info), deep, {}};
        for (const png_bytep row : std::span(png_get_rows(m_png, m_info), image.height))
            for (int i = 0; i < image.width * channels; ++i) {
                // PNG stores 16-bit samples high byte first, so 0x12 0x34 becomes 0x1234.
                // Three-channel rows get an opaque alpha after each third sample, which gives
                // every image four samples per pixel.
                image.samples.push_back(deep ? row[2 * i] << 8 | row[2 * i + 1] : row[i]);
                if (channels == 3 && i % 3 == 2)
                    image.samples.push_back(deep ? 0xFFFF : 0xFF);
            }
        return image;
    }

    // The top-left corner, interlaced, filtered in every way and cut into many chunks.
    std::string InterlacedCopy(int width, int height)
    {
        std::string bytes;
        png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        const auto append = [](png_structp png, png_bytep data, size_t count) {
            static_cast<std::string*>(png_get_io_ptr(png))->append(data, data + count);
        };
        png_set_write_fn(writer, &bytes, append, nullptr);
        // Compressed data leaves in pieces of at most 7 bytes, so the decoder has to carry its
        // inflate state across many IDAT chunks.
        png_set_compression_buffer_size(writer, 7);
        png_set_filter(writer, 0, PNG_ALL_FILTERS);
        const auto fullWidth = png_get_image_width(m_png, m_info), fullHeight = png_get_image_height(m_png, m_info);
        const int depth = png_get_bit_depth(m_png, m_info), colourType = png_get_color_type(m_png, m_info);
        // Borrows the original's info, with its palette and rows, and changes only the size and
        // interlacing. The crop must not be larger than the original, because the writer takes its
        // pixels straight from those rows.
        png_set_IHDR(writer, m_info, width, height, depth, colourType, PNG_INTERLACE_ADAM7, 0, 0);
        png_write_png(writer, m_info, PNG_TRANSFORM_IDENTITY, nullptr);
        // Puts the full size back, since the next call reads it as the original's and libpng uses
        // the height when it frees the rows.
        png_set_IHDR(writer, m_info, fullWidth, fullHeight, depth, colourType, PNG_INTERLACE_NONE, 0, 0);
        png_destroy_write_struct(&writer, nullptr);
        return bytes;
    }

private:
    // The order of these members matters: m_info is created from m_png, and both must exist before
    // the constructor's body reads the file.
    std::string_view m_rest;
    png_structp m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop m_info = png_create_info_struct(m_png);
};

sTestImage DecodeWithLibpng(std::string_view bytes)
{
    return cLibpngFile(bytes, PNG_TRANSFORM_EXPAND | PNG_TRANSFORM_GRAY_TO_RGB).Image();
}

std::string BigEndian(uint32_t value)
{
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

std::string Chunk(const std::string& type, const std::string& data = "")
{
    const std::string body = type + data;
    // The length counts the data alone, while the checksum covers type and data.
    return BigEndian(data.size()) + body + BigEndian(crc32(0, BytesOf(body).data(), body.size()));
}

std::string Header(uint32_t width, uint32_t height, char depth = 8, char colourType = 0, char interlace = 0)
{
    return Chunk("IHDR", BigEndian(width) + BigEndian(height) + std::string{depth, colourType, 0, 0, interlace});
}

// Each row starts with its filter type byte. The packed result must fit in 256 bytes; compress
// replaces size with the length it really used.
std::string ImageData(const std::string& rows)
{
    unsigned char packed[256];
    uLongf size = sizeof(packed);
    compress(packed, &size, BytesOf(rows).data(), rows.size());
    return Chunk("IDAT", StringOf({packed, size}));
}

std::string Png(const std::string& chunks)
{
    return "\x89PNG\r\n\x1A\n" + chunks + Chunk("IEND");
}

// Filter type 0, then the samples 1 and 2: one row of two grey 8-bit pixels under the default
// header.
const std::string kOneRow = ImageData({0, 1, 2});

} // namespace

TEST(Png, DecodesTheSuiteAsLibpngDoes)
{
    for (const std::string& path : SampleFiles(kPngSuite)) {
        const std::string bytes = ReadWholeFile(path);
        EXPECT_TRUE(SameImage(DecodeImage(bytes), DecodeWithLibpng(bytes))) << path;

        // Read without transforms, so the crops keep the file's own bit depth, palette and
        // transparency key.
        cLibpngFile original(bytes, PNG_TRANSFORM_IDENTITY);
        const sTestImage whole = DecodeWithLibpng(bytes);
        // Small crops leave Adam7 passes empty: 1 x 1 has only the first pass, 3 columns have no
        // second pass, and 3 rows have no third.
        for (const auto& [width, height] : {std::pair<int, int>(whole.width, whole.height), {1, 1}, {9, 3}, {3, 21}}) {
            const std::string copy = original.InterlacedCopy(width, height);
            EXPECT_TRUE(SameImage(DecodeImage(copy), DecodeWithLibpng(copy))) << path << " " << width;
        }
    }
}

TEST(Png, AcceptsOddButReadableFiles)
{
    const sTestImage oneRow{2, 1, false, {1, 1, 1, 255, 2, 2, 2, 255}};
    // An interlace byte of 255 reads as not interlaced, and filter type 7 as no filter. Rows
    // beyond the height are dropped along with the data chunk after them, and a row that never
    // arrives stays transparent black.
    const struct {
        const char* what;
        std::string chunks;
        sTestImage image;
    } cases[] = {
        {"unknown critical chunk", Header(2, 1) + Chunk("ABCD", "x") + kOneRow, oneRow},
        {"interlace 255", Header(2, 1, 8, 0, '\xFF') + kOneRow, oneRow},
        {"filter type 7", Header(2, 1) + ImageData({7, 1, 2}), oneRow},
        {"surplus rows", Header(2, 1) + ImageData({0, 1, 2, 0, 3, 4}) + kOneRow, oneRow},
        {"missing rows", Header(1, 2) + ImageData({0, 9}), {1, 2, false, {9, 9, 9, 255, 0, 0, 0, 0}}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(SameImage(DecodeImage(Png(c.chunks)), c.image)) << c.what;
}

TEST(Png, RefusesDamagedAndHostileFiles)
{
    // The chunk is one that a decoder may ignore, yet its wrong checksum has to fail the whole
    // file.
    std::string badCrc = Chunk("tEXt", "x");
    badCrc.back() ^= 1;
    // Some cases sit just past a limit. 0x20000000 pixels of 8 bytes make a row of 2^32 bytes,
    // which is 0 in 32 bits. The six palette bytes give two colours, while kOneRow uses index 2. A
    // 2-bit sample reaches 3, but the key is 4. The length 0xFFFFFFFE wraps as soon as the
    // checksum's 4 bytes are added to it.
    const std::pair<const char*, std::string> cases[] = {
        {"no rows", Header(2, 1)},
        {"second header", Header(2, 2) + kOneRow + Header(200, 200) + kOneRow},
        {"data before the header", kOneRow + Header(2, 1) + kOneRow},
        {"empty data chunk", Header(2, 1) + Chunk("IDAT") + kOneRow},
        {"damaged deflate stream", Header(2, 1) + Chunk("IDAT", "no zlib")},
        {"bad checksum", Header(2, 1) + badCrc + kOneRow},
        {"chunk longer than the file", Header(2, 1) + BigEndian(0xFFFFFFFE) + "tEXt"},
        {"too many pixels", Header(0xFFFFFFFF, 0xFFFFFFFF) + kOneRow},
        {"row that wraps 32 bits", Header(0x20000000, 1, 16, 6) + kOneRow},
        {"depth 3", Header(2, 1, 3) + kOneRow},
        {"index beyond the palette", Header(2, 1, 8, 3) + Chunk("PLTE", "abcdef") + kOneRow},
        {"key beyond the depth", Header(2, 1, 2) + Chunk("tRNS", {0, 4}) + kOneRow},
        {"key with an alpha channel", Header(1, 1, 8, 4) + Chunk("tRNS", {0, 0}) + kOneRow},
    };
    for (const auto& [what, chunks] : cases)
        EXPECT_FALSE(DecodeImage(Png(chunks))) << what;

    // Tries every shorter length, from the empty file to one that lacks only the last checksum
    // byte of the end chunk, when all pixels have already arrived.
    const std::string whole = Png(Header(2, 1) + kOneRow);
    for (size_t length = 0; length < whole.size(); ++length)
        EXPECT_FALSE(DecodeImage(whole.substr(0, length))) << length;
}

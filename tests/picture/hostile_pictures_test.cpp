// Files whose later parts claim far more than their headers: each road that a package's picture takes runs in a child
// whose memory is bounded, so that a file that gets past our bounds fails the test and not the machine.
#include "picture/fitted_loading.h"
#include "picture/formats/jbig2/jbig2.h"
#include "picture/jpeg_files.h"
#include "picture/picture_factory.h"
#include "picture/properties/file_object_props.h"
#include "picture/test_image.h"
#include "sidoc/page_picture.h"
#include "support/files.h"
#include "support/tools.h"
#include "system/io/buf_wrapper_io.h"

#include <fstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace std::string_literals;

namespace {

// What a road gave: the size of the picture it made, 0 x 0 for none.
struct sOutcome {
    int64_t width = 0, height = 0;
    bool operator==(const sOutcome&) const = default;
};

constexpr sOutcome kRefused{};

std::ostream& operator<<(std::ostream& out, const sOutcome& outcome)
{
    return out << outcome.width << " x " << outcome.height;
}

// The manager's icon of a package, and the thumbnail of a file's properties.
sOutcome IconOf(std::string_view file, int side)
{
    cBufWrapperIO stream(BytesOf(file));
    cPictDummy thumbnail;
    return ReadFileThumbnail(&stream, side, thumbnail) ? sOutcome{thumbnail.Width(), thumbnail.Height()} : kRefused;
}

// A picture of a page, which `make` checks and the wizard decodes whole.
sOutcome PagePictureOf(std::string_view file)
{
    cBufWrapperIO stream(BytesOf(file));
    sPictInfo info;
    const auto decoder = CreatePictureDecoder(stream, &info);
    if (!decoder || !FitsOnAPage(info) || !stream.Seek(0) || !decoder->Load(&stream))
        return kRefused;
    return FitsOnAPage(decoder->Width(), decoder->Height()) ? sOutcome{decoder->Width(), decoder->Height()} : kRefused;
}

enum class eRoad { Icon, Thumbnail, Page };

sOutcome Take(eRoad road, std::string_view file)
{
    switch (road) {
    case eRoad::Icon:
        return IconOf(file, 48);
    case eRoad::Thumbnail:
        return IconOf(file, 256);
    case eRoad::Page:
        return PagePictureOf(file);
    }
    return kRefused;
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kMayBoundAddressSpace = false;
#else
constexpr bool kMayBoundAddressSpace = true;
#endif

constexpr long kPageSize = 4096;
// What any road may take: a few hundred megabytes.
constexpr long kMostGrowthKb = 300'000;
// A child is ended beyond this, so that no bypass takes the machine's memory.
constexpr long kMostResidentGrowthKb = 1'000'000;
constexpr rlim_t kAddressSpaceToSpare = rlim_t{1} << 30;
constexpr unsigned kMostSeconds = 60;
constexpr int kEndedForMemory = 3;

long StatmField(int index)
{
    std::ifstream statm("/proc/self/statm");
    long value = 0;
    for (int i = 0; i <= index; ++i)
        statm >> value;
    return value * (kPageSize / 1024);
}

// Under a sanitizer, whose shadow takes terabytes of address space, the resident memory is watched instead.
void BoundMemory()
{
    if (kMayBoundAddressSpace) {
        const rlim_t used = rlim_t(StatmField(0)) * 1024;
        const rlimit limit{used + kAddressSpaceToSpare, used + kAddressSpaceToSpare};
        setrlimit(RLIMIT_AS, &limit);
    }
    const long start = StatmField(1);
    std::thread([start] {
        for (;;) {
            if (StatmField(1) - start > kMostResidentGrowthKb)
                _exit(kEndedForMemory);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }).detach();
}

struct sBoundedRun {
    sOutcome outcome;
    long growthKb = 0;
};

// Nothing when the child died, ran out of time or was ended for its memory.
std::optional<sBoundedRun> TakeBounded(eRoad road, std::string_view file)
{
    int ends[2];
    if (pipe(ends) != 0)
        return std::nullopt;
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        alarm(kMostSeconds);
        BoundMemory();
        rusage before, after;
        getrusage(RUSAGE_SELF, &before);
        const sBoundedRun run{Take(road, file), 0};
        getrusage(RUSAGE_SELF, &after);
        const sBoundedRun measured{run.outcome, after.ru_maxrss - before.ru_maxrss};
        _exit(write(ends[1], &measured, sizeof measured) == sizeof measured ? 0 : 1);
    }
    close(ends[1]);
    sBoundedRun run;
    const bool read = child > 0 && ::read(ends[0], &run, sizeof run) == sizeof run;
    close(ends[0]);
    int status = 0;
    if (child > 0)
        waitpid(child, &status, 0);
    return read && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? std::optional(run) : std::nullopt;
}

struct sHostileFile {
    const char* name;
    std::string bytes;
    sOutcome icon, thumbnail, page;
};

void ExpectBoundedOnEveryRoad(const sHostileFile& file)
{
    const std::pair<eRoad, sOutcome> roads[] = {
        {eRoad::Icon, file.icon}, {eRoad::Thumbnail, file.thumbnail}, {eRoad::Page, file.page}};
    for (const auto& [road, expected] : roads) {
        const auto run = TakeBounded(road, file.bytes);
        ASSERT_TRUE(run) << file.name << " on road " << int(road);
        EXPECT_EQ(run->outcome, expected) << file.name << " on road " << int(road);
        EXPECT_LT(run->growthKb, kMostGrowthKb) << file.name << " on road " << int(road);
    }
}

// Marker segments of a JPEG 2000 codestream, all numbers big-endian.
std::string BigEndian(uint64_t value, int size)
{
    std::string bytes;
    for (int i = size - 1; i >= 0; --i)
        bytes += static_cast<char>(value >> (8 * i));
    return bytes;
}

std::string Segment(uint16_t marker, const std::string& payload)
{
    return BigEndian(marker, 2) + BigEndian(payload.size() + 2, 2) + payload;
}

struct sJ2kImage {
    uint32_t width, height, tileWidth, tileHeight;
    uint16_t components = 1;
    // Of each component, across and down.
    uint8_t subsampling = 1;
};

std::string SizeSegment(const sJ2kImage& image)
{
    std::string payload = BigEndian(0, 2) + BigEndian(image.width, 4) + BigEndian(image.height, 4) + BigEndian(0, 8) +
                          BigEndian(image.tileWidth, 4) + BigEndian(image.tileHeight, 4) + BigEndian(0, 8) +
                          BigEndian(image.components, 2);
    for (int i = 0; i < image.components; ++i)
        payload += "\x07"s + char(image.subsampling) + char(image.subsampling);
    return Segment(0xFF51, payload);
}

struct sJ2kCoding {
    int levels = 5;
    uint16_t layers = 1;
    int blockExponent = 6;
    int precinctExponent = 15;
};

// Reversible, without quantization.
std::string CodingSegments(const sJ2kCoding& coding)
{
    const bool ownPrecincts = coding.precinctExponent != 15;
    std::string cod = BigEndian(ownPrecincts, 1) + BigEndian(0, 1) + BigEndian(coding.layers, 2) + BigEndian(0, 1) +
                      BigEndian(coding.levels, 1) + BigEndian(coding.blockExponent - 2, 1) +
                      BigEndian(coding.blockExponent - 2, 1) + BigEndian(0, 1) + BigEndian(1, 1);
    for (int level = 0; ownPrecincts && level <= coding.levels; ++level)
        cod += BigEndian(coding.precinctExponent * 17, 1);
    std::string qcd = BigEndian(0x40, 1);
    for (int band = 0; band < 3 * coding.levels + 1; ++band)
        qcd += BigEndian(9 << 3, 1);
    return Segment(0xFF52, cod) + Segment(0xFF5C, qcd);
}

std::string TilePart(int tile, int part, int parts, const std::string& header = "", const std::string& data = "")
{
    constexpr size_t kStartSize = 12, kDataMarkerSize = 2;
    const size_t length = kStartSize + header.size() + kDataMarkerSize + data.size();
    return Segment(0xFF90, BigEndian(tile, 2) + BigEndian(length, 4) + BigEndian(part, 1) + BigEndian(parts, 1)) +
           header + BigEndian(0xFF93, 2) + data;
}

std::string Codestream(const sJ2kImage& image, const sJ2kCoding& coding, const std::string& tileParts,
                       const std::string& mainMarkers = "")
{
    return BigEndian(0xFF4F, 2) + SizeSegment(image) + CodingSegments(coding) + mainMarkers + tileParts +
           BigEndian(0xFFD9, 2);
}

std::string Box(const std::string& type, const std::string& content)
{
    return BigEndian(content.size() + 8, 4) + type + content;
}

// A grey picture of 8 bits in a JP2 file, with more boxes in its header.
std::string Jp2Holding(const std::string& codestream, const sJ2kImage& image, const std::string& headerBoxes)
{
    constexpr int kEightBits = 7, kWavelet = 7, kGrey = 17;
    const std::string size = BigEndian(image.height, 4) + BigEndian(image.width, 4) + BigEndian(image.components, 2) +
                             BigEndian(kEightBits, 1) + BigEndian(kWavelet, 1) + BigEndian(0, 2);
    const std::string colour = BigEndian(1, 1) + BigEndian(0, 2) + BigEndian(kGrey, 4);
    return Box("jP  ", "\r\n\x87\n") + Box("ftyp", "jp2 " + BigEndian(0, 4) + "jp2 ") +
           Box("jp2h", Box("ihdr", size) + Box("colr", colour) + headerBoxes) + Box("jp2c", codestream);
}

std::string IcnsHolding(const std::string& image, int copies = 1)
{
    std::string elements;
    for (int i = 0; i < copies; ++i)
        elements += "ic10" + BigEndian(image.size() + 8, 4) + image;
    return "icns" + BigEndian(elements.size() + 8, 4) + elements;
}

// Its first tile part codes 4096 x 4096 samples in blocks of 64 x 64; the second one would recode it in blocks of 4
// x 4.
std::string CodingChangedLater()
{
    const sJ2kCoding tiny{.blockExponent = 2};
    return Codestream({4096, 4096, 4096, 4096}, {}, TilePart(0, 0, 2) + TilePart(0, 1, 2, CodingSegments(tiny)));
}

// 65535 layers of 32 x 32 precincts.
std::string ManyLayers()
{
    return Codestream({1448, 1448, 1448, 1448}, {.levels = 1, .layers = 65535, .precinctExponent = 5},
                      TilePart(0, 0, 1));
}

// 2^31 x 2^31 tiles of four components, a count that wraps to 0 in 64 bits.
std::string WrappingTileCount()
{
    return Codestream({0x80000000, 0x80000000, 1, 1, 4}, {.levels = 0}, TilePart(60000, 0, 1));
}

// A grey picture without wavelet levels whose one entry of palette has 255 columns, each of which the mapping takes
// from the picture's one component.
std::string PaletteOfManyColumns(uint32_t side)
{
    constexpr int kColumns = 255, kEightBits = 7, kFromPalette = 1;
    const sJ2kImage image{side, side, side, side};
    const std::string palette = BigEndian(1, 2) + BigEndian(kColumns, 1) + std::string(kColumns, char(kEightBits)) +
                                std::string(kColumns, '\0');
    std::string mapping;
    for (int column = 0; column < kColumns; ++column)
        mapping += BigEndian(0, 2) + BigEndian(kFromPalette, 1) + BigEndian(column, 1);
    return Jp2Holding(Codestream(image, {.levels = 0}, TilePart(0, 0, 1)), image,
                      Box("pclr", palette) + Box("cmap", mapping));
}

// Progression order changes, each of which walks every layer up to `endLayer` and every resolution and component again.
std::string WholeRangeOrderChanges(int count, uint16_t endLayer = 65535)
{
    std::string entries;
    for (int i = 0; i < count; ++i)
        entries += BigEndian(0, 2) + BigEndian(endLayer, 2) + BigEndian(33, 1) + BigEndian(255, 1) + BigEndian(0, 1);
    return Segment(0xFF5F, entries);
}

// 20000 layers of 1024 precincts in 900 KB, near what a file of its size may have OpenJPEG visit, with markers in its
// headers.
std::string ManyPackets(const std::string& mainMarkers, const std::string& firstPart = "",
                        const std::string& laterPart = "")
{
    const std::string parts = TilePart(0, 0, 2, firstPart, std::string(900'000, '\0')) + TilePart(0, 1, 2, laterPart);
    return Codestream({1024, 1024, 1024, 1024}, {.levels = 0, .layers = 20000, .precinctExponent = 5}, parts,
                      mainMarkers);
}

// The coding of a component in six resolutions: its levels, code blocks of 2^width x 2^height, their style, the
// reversible transform, and precincts of 2^15 x 2^15 samples but in the finest resolution.
std::string SixResolutions(int blockWidth, int blockHeight, int finestPrecincts)
{
    constexpr int kLevels = 5, kWidePrecincts = 0xFF;
    return BigEndian(kLevels, 1) + BigEndian(blockWidth - 2, 1) + BigEndian(blockHeight - 2, 1) + BigEndian(0, 1) +
           BigEndian(1, 1) + std::string(kLevels, char(kWidePrecincts)) + BigEndian(finestPrecincts, 1);
}

// Two components of 16384 x 16384 samples in a tile, one of them in rows of 255 samples and the other in columns. In
// the finest resolution the precincts of the first are two samples wide, those of the second two high; a walk by
// position steps at the narrowest, which makes 8192 x 8192 positions in each resolution and component, though the
// components have only 8192 precincts each.
std::string ThinPrecincts(int order)
{
    constexpr int kEightBits = 7, kTwoWide = 0xF1, kTwoHigh = 0x1F;
    std::string size = BigEndian(0, 2) + BigEndian(16384, 4) + BigEndian(16384, 4) + BigEndian(0, 8) +
                       BigEndian(16384, 4) + BigEndian(16384, 4) + BigEndian(0, 8) + BigEndian(2, 2);
    size += BigEndian(kEightBits, 1) + BigEndian(1, 1) + BigEndian(255, 1);
    size += BigEndian(kEightBits, 1) + BigEndian(255, 1) + BigEndian(1, 1);
    const std::string cod =
        BigEndian(1, 1) + BigEndian(order, 1) + BigEndian(1, 2) + BigEndian(0, 1) + SixResolutions(2, 10, kTwoWide);
    const std::string coc = BigEndian(1, 1) + BigEndian(1, 1) + SixResolutions(10, 2, kTwoHigh);
    const std::string qcd = BigEndian(0x40, 1) + std::string(16, char(9 << 3));
    return BigEndian(0xFF4F, 2) + Segment(0xFF51, size) + Segment(0xFF52, cod) + Segment(0xFF53, coc) +
           Segment(0xFF5C, qcd) + TilePart(0, 0, 1, "", "\0\0") + BigEndian(0xFFD9, 2);
}

// A tile of a sample in 3000 components, in 50000 empty tile parts.
std::string ManyComponents()
{
    std::string parts;
    for (int i = 0; i < 50000; ++i)
        parts += TilePart(0, i % 255, 0);
    return Codestream({1, 1, 1, 1, 3000}, {.levels = 0}, parts);
}

// One tile without wavelet levels over the whole grid, whose components are 255 times smaller across and down: their
// packets are empty.
std::string SparseComponents(uint32_t side, uint16_t components)
{
    const sJ2kImage image{side, side, side, side, components, 255};
    return Codestream(image, {.levels = 0}, TilePart(0, 0, 1, "", std::string(components, '\0')));
}

std::string SparseGrey(uint32_t side)
{
    const sJ2kImage image{side, side, side, side};
    return Jp2Holding(SparseComponents(side, 1), image, "");
}

// A codestream of some 80 bytes whose tiles are of one sample each: OpenJPEG sets every one of them up when it reads
// the header, which takes some 50 MB.
std::string OnePixelTiles(uint32_t width, uint32_t height)
{
    return Codestream({width, height, 1, 1}, {.levels = 0}, TilePart(0, 0, 1, "", std::string(1, '\0')));
}

int FrameCountOf(std::string_view file)
{
    cBufWrapperIO stream(BytesOf(file));
    sPictInfo info;
    const auto decoder = CreatePictureDecoder(stream, &info);
    return decoder && stream.Seek(0) ? decoder->FrameCount(&stream) : 0;
}

} // namespace

// Each pixel of the grid is made from the components, however few samples they have.
TEST(HostilePictures, Jpeg2000GridCountsAsMuchAsItsSamples)
{
    const sHostileFile files[] = {
        {"four components of 65 x 65 samples over 16384 x 16384", SparseComponents(16384, 4), kRefused, kRefused,
         kRefused},
        {"one of 182 x 182 over 46340 x 46340 in a JP2 file", SparseGrey(46340), kRefused, kRefused, kRefused},
        {"the same in an icon family", IcnsHolding(SparseGrey(46340)), kRefused, kRefused, kRefused},
        {"four of 9 x 9 over 2048 x 2048", SparseComponents(2048, 4), {48, 48}, {256, 256}, {2048, 2048}},
    };
    for (const sHostileFile& file : files)
        ExpectBoundedOnEveryRoad(file);
}

// Each element is within what a file of its own size may cost, but a thousand of them are not within what the family
// may: the first ones that it can pay for are its frames, and the others are left out.
TEST(HostilePictures, IconFamilyPaysForAllItsJpeg2000Elements)
{
    const sHostileFile files[] = {
        {"a thousand codestreams of 5000 x 1 tiles",
         IcnsHolding(OnePixelTiles(5000, 1), 1000),
         kRefused,
         kRefused,
         {5000, 1}},
        {"a thousand of 70 x 70 tiles", IcnsHolding(OnePixelTiles(70, 70), 1000), {48, 48}, {70, 70}, {70, 70}},
    };
    for (const sHostileFile& file : files) {
        ASSERT_LT(file.bytes.size(), 100'000u) << file.name;
        ExpectBoundedOnEveryRoad(file);
        const int frames = FrameCountOf(file.bytes);
        EXPECT_TRUE(frames >= 1 && frames < 10) << file.name << ": " << frames;
    }
    // Those that cost little are all kept.
    const std::string cheap = Codestream({70, 70, 70, 70}, {.levels = 0}, TilePart(0, 0, 1, "", std::string(1, '\0')));
    EXPECT_EQ(FrameCountOf(IcnsHolding(cheap, 1000)), 1000);
}

TEST(HostilePictures, Jpeg2000CostsNoMoreThanItsFirstHeadersAllow)
{
    const sHostileFile files[] = {
        {"coding changed in a later tile part", CodingChangedLater(), kRefused, kRefused, kRefused},
        {"the same in an icon family", IcnsHolding(CodingChangedLater()), kRefused, kRefused, kRefused},
        {"65535 layers", ManyLayers(), kRefused, kRefused, kRefused},
        {"a tile count that wraps", WrappingTileCount(), kRefused, kRefused, kRefused},
        {"3000 components", ManyComponents(), kRefused, kRefused, kRefused},
        {"a palette of 255 columns", PaletteOfManyColumns(1024), kRefused, kRefused, kRefused},
        {"the same of 1448 x 1448", PaletteOfManyColumns(1448), kRefused, kRefused, kRefused},
        {"the same in an icon family", IcnsHolding(PaletteOfManyColumns(1448)), kRefused, kRefused, kRefused},
        {"31 order changes in the main header", ManyPackets(WholeRangeOrderChanges(31)), kRefused, kRefused, kRefused},
        {"the same in the first tile part", ManyPackets("", WholeRangeOrderChanges(31)), kRefused, kRefused, kRefused},
        {"the same in a later one", ManyPackets("", "", WholeRangeOrderChanges(31)), kRefused, kRefused, kRefused},
        {"the same in an icon family", IcnsHolding(ManyPackets(WholeRangeOrderChanges(31))), kRefused, kRefused,
         kRefused},
        {"thin precincts walked by resolution and position", ThinPrecincts(2), kRefused, kRefused, kRefused},
        {"and by position and component", ThinPrecincts(3), kRefused, kRefused, kRefused},
    };
    for (const sHostileFile& file : files) {
        ExpectBoundedOnEveryRoad(file);
        // The walk over the headers refuses them before the codec sees them, and an icon family has no image then.
        EXPECT_EQ(FormatOf(file.bytes), -1) << file.name;
    }
    // The same coding in the first tile part, and the same layers and precincts in a few, are as good as any.
    const std::string first = Codestream({256, 256, 256, 256}, {.blockExponent = 4},
                                         TilePart(0, 0, 2, CodingSegments({})) + TilePart(0, 1, 2));
    EXPECT_EQ(FormatOf(first), kPictFormatJ2K);
    const std::string layered =
        Codestream({2048, 2048, 2048, 2048}, {.levels = 1, .layers = 16, .precinctExponent = 5}, TilePart(0, 0, 1));
    EXPECT_EQ(FormatOf(layered), kPictFormatJ2K);
    // One walk over the packets is allowed, whichever progression takes it.
    EXPECT_EQ(FormatOf(ManyPackets("")), kPictFormatJ2K);
    EXPECT_EQ(FormatOf(ManyPackets(WholeRangeOrderChanges(1))), kPictFormatJ2K);
    EXPECT_EQ(FormatOf(ThinPrecincts(0)), kPictFormatJ2K);
    // OpenJPEG refuses more than 31 progressions in a tile, and so does the walk, however little each would cost.
    const auto withEmptyChanges = [](int inMainHeader, int inLaterPart) {
        return Codestream({64, 64, 64, 64}, {},
                          TilePart(0, 0, 2) + TilePart(0, 1, 2, WholeRangeOrderChanges(inLaterPart, 0)),
                          WholeRangeOrderChanges(inMainHeader, 0));
    };
    EXPECT_EQ(FormatOf(withEmptyChanges(20, 11)), kPictFormatJ2K);
    EXPECT_EQ(FormatOf(withEmptyChanges(32, 1)), -1);
    EXPECT_EQ(FormatOf(withEmptyChanges(20, 12)), -1);
}

namespace {

// 9000 x 9000 pixels of one colour, an LZW bomb of some 60 KB as PIL writes it.
const std::string& GifBomb()
{
    static const std::string file = RunPython("import sys, PIL.Image\n"
                                              "PIL.Image.new('P', (9000, 9000)).save(sys.stdout.buffer, 'GIF')");
    return file;
}

// The same frame on a screen of 16 x 16. PIL interlaces it, so that the screen's rows come from all over the frame.
std::string LargerFrameThanScreen(bool interlaced)
{
    constexpr size_t kScreenSize = 6, kGlobalTable = 13 + 3 * 256, kFrameFlags = kGlobalTable + 9;
    std::string file = GifBomb();
    file.replace(kScreenSize, 4, "\x10\0\x10\0"s);
    if (!interlaced)
        file[kFrameFlags] &= ~0x40;
    return file;
}

// 12000 x 12000 grey pixels of 16 bits, in 300 KB.
std::string DeepPngBomb()
{
    return RunPython(
        "import sys, struct, zlib\n"
        "def chunk(kind, data):\n"
        "    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))\n"
        "packer = zlib.compressobj(9)\n"
        "row = bytes(1 + 2 * 12000)\n"
        "data = b''.join(packer.compress(row) for _ in range(12000)) + packer.flush()\n"
        "sys.stdout.buffer.write(b'\\x89PNG\\r\\n\\x1a\\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 12000, "
        "12000, 16, 0, 0, 0, 0)) + chunk(b'IDAT', data) + chunk(b'IEND', b''))\n");
}

// 65535 x 32767 pixels in RLE of 8 bits that skip down the picture, 255 rows at a time, and end a row short.
std::string RleBitmapBomb()
{
    const auto little = [](uint32_t value, int size) {
        std::string bytes;
        for (int i = 0; i < size; ++i)
            bytes += static_cast<char>(value >> (8 * i));
        return bytes;
    };
    constexpr uint32_t kRle8 = 1, kHeaderSize = 54, kPaletteSize = 1024;
    std::string data;
    for (int i = 0; i < 128; ++i)
        data += "\0\2\0\xFF"s;
    data += "\0\2\0\x7E\0\1"s;
    return "BM" + little(kHeaderSize + kPaletteSize + data.size(), 4) + little(0, 4) +
           little(kHeaderSize + kPaletteSize, 4) + little(40, 4) + little(65535, 4) + little(32767, 4) + little(1, 2) +
           little(8, 2) + little(kRle8, 4) + little(data.size(), 4) + std::string(16, '\0') +
           std::string(kPaletteSize, '\0') + data;
}

// A Windows program whose icon holds that PNG.
std::string ProgramWithDeepPngIcon()
{
    const cTempFolder folder;
    WriteWholeFile(folder / "big.png", DeepPngBomb());
    RunTool("cd " + folder.Path() + " && icotool -c -r big.png -o icon.ico && echo '1 ICON \"icon.ico\"' |" +
            " x86_64-w64-mingw32-windres --preprocessor=cat -J rc -O coff -o icon.o" +
            " && x86_64-w64-mingw32-ld -s -e 0 -o program.exe icon.o");
    return ReadWholeFile(folder / "program.exe");
}

// A grey JPEG of 4096 x 4096 inside a DICOM file that says 64 x 64.
std::string DicomOfALargerJpeg()
{
    const cTempFolder folder;
    RunTool("cd " + folder.Path() + " && convert -size 4096x4096 gradient: -depth 8 pgm:- | cjpeg > in.jpg" +
            " && img2dcm in.jpg out.dcm");
    std::string file = ReadWholeFile(folder / "out.dcm");
    const auto little = [](uint16_t value) { return std::string{char(value), char(value >> 8)}; };
    for (const uint16_t element : {0x0010, 0x0011}) {
        const std::string size = little(0x0028) + little(element) + "US" + little(2);
        const size_t at = file.find(size + little(4096));
        if (at == std::string::npos)
            throw std::runtime_error("img2dcm wrote no rows and columns");
        file.replace(at + size.size(), 2, little(64));
    }
    return file;
}

// A grey baseline JPEG whose every block is coded in two bits, by Huffman tables of one code each: a difference of 0
// and the end of the block.
std::string TwoBitBlocksJpeg(uint32_t side)
{
    const uint64_t blocks = uint64_t{(side + 7) / 8} * ((side + 7) / 8);
    const std::string oneCode = BigEndian(1, 1) + std::string(15, '\0') + BigEndian(0, 1);
    const std::string frame = BigEndian(8, 1) + BigEndian(side, 2) + BigEndian(side, 2) + "\x01\x01\x11\x00"s;
    return BigEndian(0xFFD8, 2) + Segment(0xFFDB, std::string(1, '\0') + std::string(64, '\1')) +
           Segment(0xFFC0, frame) + Segment(0xFFC4, "\x00"s + oneCode) + Segment(0xFFC4, "\x10"s + oneCode) +
           Segment(0xFFDA, "\x01\x01\x00\x00\x3F\x00"s) + std::string((2 * blocks + 7) / 8, '\0') +
           BigEndian(0xFFD9, 2);
}

// The MQ coder of T.88 Annex E, for white regions: it codes long runs of one decision in one context at once.
class cMQRunCoder
{
public:
    struct sContext {
        int state = 0;
        int moreProbable = 0;
    };

    void Code(sContext& context, int bit, uint64_t count)
    {
        for (; count > 0 && bit != context.moreProbable; --count)
            CodeOne(context, bit);
        while (count > 0) {
            // Decisions that leave the interval at half or above take no renormalisation.
            const uint32_t qe = kQe[context.state];
            const uint64_t quiet = std::min<uint64_t>(count, (m_interval - kHalf) / qe);
            m_interval -= quiet * qe;
            m_code += quiet * qe;
            count -= quiet;
            if (count > 0) {
                CodeOne(context, bit);
                --count;
            }
        }
    }

    std::string Finish()
    {
        const uint32_t top = m_code + m_interval;
        m_code |= 0xFFFF;
        if (m_code >= top)
            m_code -= kHalf;
        for (int i = 0; i < 2; ++i) {
            m_code <<= m_bitsLeft;
            ByteOut();
        }
        std::string data = m_bytes.substr(1);
        if (data.back() != '\xFF')
            data += '\xFF';
        return data + '\xAC';
    }

private:
    static constexpr uint32_t kHalf = 0x8000;
    static constexpr uint16_t kQe[47] = {0x5601, 0x3401, 0x1801, 0x0AC1, 0x0521, 0x0221, 0x5601, 0x5401, 0x4801, 0x3801,
                                         0x3001, 0x2401, 0x1C01, 0x1601, 0x5601, 0x5401, 0x5101, 0x4801, 0x3801, 0x3401,
                                         0x3001, 0x2801, 0x2401, 0x2201, 0x1C01, 0x1801, 0x1601, 0x1401, 0x1201, 0x1101,
                                         0x0AC1, 0x09C1, 0x08A1, 0x0521, 0x0441, 0x02A1, 0x0221, 0x0141, 0x0111, 0x0085,
                                         0x0049, 0x0025, 0x0015, 0x0009, 0x0005, 0x0001, 0x5601};
    static constexpr uint8_t kAfterLessProbable[47] = {1,  6,  9,  12, 29, 33, 6,  14, 14, 14, 17, 18, 20, 21, 14, 14,
                                                       15, 16, 17, 18, 19, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
                                                       30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 46};

    static int AfterMoreProbable(int state)
    {
        return state == 5 ? 38 : state == 13 ? 29 : state >= 45 ? state : state + 1;
    }
    static bool Switches(int state) { return state == 0 || state == 6 || state == 14; }

    void CodeOne(sContext& context, int bit)
    {
        const uint32_t qe = kQe[context.state];
        m_interval -= qe;
        if (bit == context.moreProbable) {
            if (m_interval >= kHalf) {
                m_code += qe;
                return;
            }
            if (m_interval < qe)
                m_interval = qe;
            else
                m_code += qe;
            context.state = AfterMoreProbable(context.state);
        } else {
            if (m_interval < qe)
                m_code += qe;
            else
                m_interval = qe;
            context.moreProbable ^= Switches(context.state);
            context.state = kAfterLessProbable[context.state];
        }
        do {
            m_interval <<= 1;
            m_code <<= 1;
            if (--m_bitsLeft == 0)
                ByteOut();
        } while (m_interval < kHalf);
    }

    void ByteOut()
    {
        auto last = static_cast<unsigned char>(m_bytes.back());
        if (last != 0xFF && m_code >= 1u << 27) {
            m_bytes.back() = static_cast<char>(++last);
            m_code &= (1u << 27) - 1;
        }
        m_bitsLeft = last == 0xFF ? 7 : 8;
        m_bytes += static_cast<char>(m_code >> (27 - m_bitsLeft));
        m_code &= (1u << (27 - m_bitsLeft)) - 1;
    }

    uint32_t m_interval = kHalf;
    uint32_t m_code = 0;
    int m_bitsLeft = 12;
    std::string m_bytes = std::string(1, '\0'); // the byte before the data, which a carry can't reach
};

// A white generic region of template 0. Its adaptive pixels are moved, so that each pixel is decoded on its own with no
// shortcut through white; with typical prediction, the first row says that each row repeats the one above.
struct sWhiteRegion {
    uint32_t width, height, x = 0, y = 0;
    bool predictsRows = false;
};

std::string WhiteRegionData(const sWhiteRegion& region)
{
    constexpr int kTypicalPrediction = 0x08;
    const std::string movedPixels = "\x04\xFF\xFD\xFF\x02\xFE\xFE\xFE";
    // Each white pixel is decoded in the context of white neighbours, and each row's prediction in a context of its
    // own.
    cMQRunCoder coder;
    cMQRunCoder::sContext whiteOnWhite, repeatsRowAbove;
    if (region.predictsRows) {
        coder.Code(repeatsRowAbove, 1, 1);
        coder.Code(repeatsRowAbove, 0, region.height - 1);
    } else {
        coder.Code(whiteOnWhite, 0, uint64_t{region.width} * region.height);
    }
    return BigEndian(region.width, 4) + BigEndian(region.height, 4) + BigEndian(region.x, 4) + BigEndian(region.y, 4) +
           BigEndian(0, 1) + BigEndian(region.predictsRows ? kTypicalPrediction : 0, 1) + movedPixels + coder.Finish();
}

// A file of one page.
std::string Jbig2Page(uint32_t width, uint32_t height, const std::vector<sWhiteRegion>& regions)
{
    constexpr int kPageInformation = 48, kGenericRegion = 38, kEndOfPage = 49, kEndOfFile = 51;
    std::vector<std::pair<int, std::string>> segments{
        {kPageInformation, BigEndian(width, 4) + BigEndian(height, 4) + std::string(11, '\0')}};
    for (const sWhiteRegion& region : regions)
        segments.emplace_back(kGenericRegion, WhiteRegionData(region));
    segments.emplace_back(kEndOfPage, "");
    std::string file = "\x97JB2\r\n\x1A\n\x01" + BigEndian(1, 4);
    for (uint32_t number = 0; const auto& [type, data] : segments)
        file += BigEndian(number++, 4) + BigEndian(type, 1) + BigEndian(0, 1) + BigEndian(1, 1) +
                BigEndian(data.size(), 4) + data;
    return file + BigEndian(segments.size(), 4) + BigEndian(kEndOfFile, 1) + BigEndian(0, 6);
}

// Sixty-four regions of 4096 x 4096 in four layers over a page of 16384 x 16384: a thumbnail may decode any one of
// them, but not all.
std::vector<sWhiteRegion> LayersOfRegions()
{
    std::vector<sWhiteRegion> regions;
    for (uint32_t layer = 0; layer < 4; ++layer)
        for (uint32_t y = 0; y < 16384; y += 4096)
            for (uint32_t x = 0; x < 16384; x += 4096)
                regions.push_back({4096, 4096, x, y});
    return regions;
}

} // namespace

TEST(HostilePictures, OtherFormatsDecodeAtTheirHeadersSizeAndThumbnailsStayBounded)
{
    constexpr sOutcome kScreen{16, 16};
    const sHostileFile files[] = {
        {"a GIF frame larger than its screen", LargerFrameThanScreen(false), kScreen, kScreen, kScreen},
        // Most of its indexes would be decoded for the screen's rows.
        {"the same frame interlaced", LargerFrameThanScreen(true), kRefused, kRefused, kRefused},
        {"a GIF of 9000 x 9000", GifBomb(), kRefused, kRefused, kRefused},
        {"a PNG of 12000 x 12000 in 16 bits", DeepPngBomb(), kRefused, kRefused, kRefused},
        {"a program whose icon is that PNG", ProgramWithDeepPngIcon(), kRefused, kRefused, kRefused},
        {"an RLE bitmap of 65535 x 32767", RleBitmapBomb(), kRefused, kRefused, kRefused},
        {"a DICOM of 64 x 64 holding a JPEG of 4096 x 4096", DicomOfALargerJpeg(), kRefused, kRefused, kRefused},
        // Billions of decisions in a few kilobytes: a JBIG2 reduction costs what its regions do.
        {"a white JBIG2 page of 46340 x 46340", Jbig2Page(46340, 46340, {{46340, 46340}}), kRefused, kRefused,
         kRefused},
        {"the same with typical prediction", Jbig2Page(46340, 46340, {{46340, 46340, 0, 0, true}}), kRefused, kRefused,
         kRefused},
        {"sixty-four regions of 4096 x 4096 on a page of 16384 x 16384", Jbig2Page(16384, 16384, LayersOfRegions()),
         kRefused, kRefused, kRefused},
        {"a white A4 page at 600 dpi", Jbig2Page(4960, 7016, {{4960, 7016}}), {34, 48}, {181, 256}, kRefused},
        {"the same at 300 dpi", Jbig2Page(2480, 3508, {{2480, 3508}}), {34, 48}, {181, 256}, {2480, 3508}},
        // A larger JPEG than a thumbnail of another format may be made of is reduced from a pixel for each block.
        {"a JPEG of 10000 x 10000", TwoBitBlocksJpeg(10000), {48, 48}, {256, 256}, kRefused},
    };
    for (const sHostileFile& file : files) {
        ASSERT_LT(file.bytes.size(), 400'000u) << file.name;
        ExpectBoundedOnEveryRoad(file);
    }
}

// A progressive JPEG keeps its blocks until its last scan, which only its scans' data pays for, not what lies in its
// comments or behind its end. One that is reduced by 8 or more, and is large or could not keep all its coefficients,
// keeps only the first coefficient of each block, 2 bytes, and passes over the scans of the others, which cost only
// their reading.
TEST(HostilePictures, ProgressiveJpegCostsWhatItsScansPayFor)
{
    const auto paddedBehind = [](const std::string& file, size_t size) {
        return file + std::string(size - file.size(), '\0');
    };
    const std::string eoBandRuns = "b''.join(ac_scan(k, k) for k in range(1, 15))";
    const std::string huge = OneBitProgressive(46340, eoBandRuns), large = OneBitProgressive(16384, eoBandRuns),
                      kept = OneBitProgressive(8000, eoBandRuns);
    const sHostileFile files[] = {
        // A bit for each of its 34 million blocks pays for their first coefficients, 67 MB, where all of them would
        // take 4.3 GB.
        {"a progressive JPEG of 46340 x 46340 padded to 68 MB behind its end",
         paddedBehind(huge, 68'000'000),
         {48, 48},
         {256, 256},
         kRefused},
        {"one of 16384 x 16384 padded to 9 MB behind its end",
         paddedBehind(large, 9'000'000),
         {48, 48},
         {256, 256},
         kRefused},
        // All its coefficients would take 128 MB, more than its 125 KB of data pays for; their means take 2 MB.
        {"one of 8000 x 8000 padded to 3 MB behind its end",
         paddedBehind(kept, 3'000'000),
         {48, 48},
         {256, 256},
         kRefused},
        {"the same padded in comments", PaddedWithComments(kept, 3'000'000), {48, 48}, {256, 256}, kRefused},
        {"a progressive photo of 8200 x 8200", LargeProgressivePhoto(), {48, 48}, {256, 256}, kRefused},
        // Its 1.6 million blocks would take 202 MB whole, more than any file may keep; their means take 3 MB.
        {"a smooth progressive picture of 8200 x 8200",
         RunTool("jpegtran -progressive", LargeSmoothPicture()),
         {48, 48},
         {256, 256},
         kRefused},
        // Its 66 scans would visit each block 43 times on average; those of single AC coefficients are passed over.
        {"a photo of 8200 x 8200 with a scan for each coefficient of its luma",
         WithScans(LargeHalvedChromaPhoto(), ScanForEachLumaCoefficient()),
         {48, 48},
         {256, 256},
         kRefused},
    };
    for (const sHostileFile& file : files)
        ExpectBoundedOnEveryRoad(file);
}

// A thumbnail of a page is made band by band, each from the regions that reach into it: a tall page of many small
// regions costs what its rows do, not its rows times its regions. Their product is far out of reach; the rows alone
// take seconds, also in a sanitizer's build on a busy machine.
TEST(HostilePictures, Jbig2BandCostsWhatLiesInIt)
{
    constexpr uint32_t kHeight = 5'000'000, kRegions = 40'000;
    std::vector<sWhiteRegion> regions;
    for (uint32_t y = 0; y < kHeight; y += kHeight / kRegions)
        regions.push_back({1, 20, 0, y});
    const std::string file = Jbig2Page(1, kHeight, regions);
    const auto thumbnail = [](const void* bytes) {
        cBufWrapperIO stream(BytesOf(*static_cast<const std::string*>(bytes)));
        cPictDummy fitted;
        return cPictJBIG2().LoadFrameScaled(&stream, fitted, 48, 48, 0, true, 0) && fitted.Height() == 48;
    };
    EXPECT_GE(PeakMemoryOfChild(thumbnail, &file, kMostSeconds), 0);
}

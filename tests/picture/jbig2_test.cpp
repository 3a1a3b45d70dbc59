#include "picture/fitted_loading.h"
#include "picture/formats/jbig2/generic_region.h"
#include "picture/formats/jbig2/jbig2.h"
#include "picture/test_image.h"
#include "support/files.h"
#include "support/tools.h"
#include "system/io/buf_wrapper_io.h"

namespace {

std::string Encode(const std::string& bitmap, const std::string& arguments)
{
    return RunTool(ShellQuote(ProjectPath("tests/picture/encode_jbig2.py")) + " " + arguments, bitmap);
}

std::string Number(uint32_t value)
{
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

uint32_t Length(std::string_view number)
{
    uint32_t value = 0;
    for (const unsigned char byte : number)
        value = value << 8 | byte;
    return value;
}

struct sSegment {
    char type;
    char page;
    std::string data;
};

sSegment Page(char page, uint32_t width, uint32_t height)
{
    return {48, page, Number(width) + Number(height) + std::string(11, 0)};
}

sSegment Region(char page, const std::string& bitmap, uint32_t x, uint32_t y)
{
    constexpr size_t kBefore = 13 + 11 + 19 + 11, kAfter = 2 * 11;
    const std::string file = Encode(bitmap, "0 0");
    return {39, page, file.substr(kBefore, file.size() - kBefore - kAfter).replace(8, 8, Number(x) + Number(y))};
}

// Without a page count it is a bare segment stream.
std::string File(std::optional<uint32_t> pageCount, const std::vector<sSegment>& segments)
{
    std::string file = pageCount ? "\x97JB2\r\n\x1a\n\1" + Number(*pageCount) : "";
    for (uint32_t number = 0; const auto& [type, page, data] : segments)
        file += Number(number++) + type + '\0' + page + Number(data.size()) + data;
    return file;
}

} // namespace

TEST(Jbig2, DecodesEveryTemplateAsJbig2decDoes)
{
    // Blank rows, repeated rows, long runs and noise, so that the coder goes through all its states.
    const std::string bitmap = RunTool("convert logo: -resize 40% -ordered-dither o4x4 -colorspace gray -threshold 50% "
                                       "-sample '251x300!' -bordercolor white -border 0x150 pbm:-");
    const sTestImage source = DecodeWithImageMagick(bitmap);
    for (const char* arguments : {"0 0", "1 0", "2 0", "3 0", "0 1", "1 1", "2 1", "3 1", "0 0 4 -1",
                                  "0 1 -5 0 9 -3 -128 -128 127 -1", "1 0 -2 -2", "2 0 3 -1", "2 0 -3 0", "3 1 -7 0"}) {
        const cTempFolder folder;
        const std::string file = Encode(bitmap, arguments);
        WriteWholeFile(folder / "page", file);
        EXPECT_EQ(RunTool("jbig2dec -t pbm -o - " + folder / "page"), bitmap) << arguments;
        EXPECT_TRUE(SameImage(DecodeImage(file), source)) << arguments;
    }
}

TEST(Jbig2, ComposesPagesByReplacement)
{
    const std::string rose = RunTool("convert rose: -monochrome pbm:-");
    const std::string file = File(2, {{0, 0, "passed over"},
                                      Page(1, 9, 5),
                                      Region(1, rose, 0, 0),
                                      Page(2, 90, 60),
                                      Region(2, rose, 3, 2),
                                      Region(2, rose, 29, 30)});
    cBufWrapperIO stream(BytesOf(file));
    cPictJBIG2 decoder;
    EXPECT_EQ(decoder.FrameCount(&stream), 2);
    EXPECT_FALSE(decoder.LoadFrame(&stream, 2));
    ASSERT_TRUE(decoder.LoadFrame(&stream, 1));
    const std::string page = RunTool("convert -size 90x60 xc:white '(' rose: -monochrome -write mpr:rose ')' -geometry "
                                     "+3+2 -composite mpr:rose -geometry +29+30 -composite pbm:-");
    EXPECT_TRUE(SameImage(ImageOf(decoder), DecodeWithImageMagick(page)));

    cPictDummy fitted;
    ASSERT_TRUE(decoder.LoadFrameScaled(&stream, fitted, 30, 30, 1, true, 0));
    ASSERT_EQ(fitted.Height(), 20);
    EXPECT_EQ(fitted.Row(0)[0], 0xFFFFFFFF) << "no region covers this corner";
}

TEST(Jbig2, RefusesWhatItCannotShow)
{
    const sSegment page = Page(1, 70, 46), region = Region(1, RunTool("convert rose: -monochrome pbm:-"), 0, 0);
    const auto changed = [&](size_t at, const std::string& bytes) {
        return sSegment{38, 1, std::string(region.data).replace(at, bytes.size(), bytes)};
    };
    EXPECT_TRUE(DecodeImage(File({}, {page, region})));
    for (const std::string& file :
         {File(0, {page, region}), File(2, {page, region}), File(1, {page}), File(1, {region}),
          File(1, {page, region, Page(2, 1, 1)}), File(1, {{53, 0, ""}, page, region}),
          File(1, {{48, 1, page.data + "x"}, region}), File(1, {page, {51, 0, ""}, region})})
        EXPECT_EQ(FormatOf(file), -1);

    const std::pair<const char*, std::string> undecodable[] = {
        {"MMR", File(1, {page, changed(17, "\1"), region})},
        {"outside the page", File(1, {page, changed(8, Number(70))})},
        {"vast region", File(1, {page, changed(0, Number(40'000'000))})},
        {"open height", File(1, {Page(1, 70, UINT32_MAX), region})},
        {"cut after 0xFF", File(1, {page, {38, 1, region.data.substr(0, 40) + "\xFF"}})},
    };
    for (const auto& [name, file] : undecodable) {
        cBufWrapperIO stream(BytesOf(file));
        cPictDummy fitted;
        EXPECT_EQ(FormatOf(file), kPictFormatJBIG2) << name;
        EXPECT_FALSE(DecodeImage(file)) << name;
        EXPECT_FALSE(cPictJBIG2().LoadFrameScaled(&stream, fitted, 16, 16, 0, true, 0)) << name;
    }
}

// A file may end after any whole segment; cut anywhere else, it is refused, and no row is made up for what is missing.
TEST(Jbig2, RefusesAFileCutAnywhereButBetweenSegments)
{
    const std::string bitmap = RunTool("convert rose: -monochrome pbm:-");
    for (const char* arguments : {"0 0", "1 1", "3 0 -7 0"}) {
        const std::string file = Encode(bitmap, arguments);
        // After the file header: page information, the region, end of page, end of file.
        std::vector<size_t> boundaries;
        for (size_t at = 13; at + 11 <= file.size(); at += 11 + Length(file.substr(at + 7, 4)))
            boundaries.push_back(at);
        boundaries.push_back(file.size());
        ASSERT_EQ(boundaries.size(), 5u);
        for (size_t cut = 14; cut <= file.size(); ++cut) {
            const bool whole = cut >= boundaries[2] && std::ranges::count(boundaries, cut) == 1;
            EXPECT_EQ(DecodeImage(file.substr(0, cut)).has_value(), whole) << arguments << " cut at " << cut;
        }
    }
}

// Coders need not end their data with a marker.
TEST(Jbig2, DecodesDataThatEndsWithoutAMarker)
{
    const std::string bitmap = RunTool("convert rose: -monochrome pbm:-");
    const sSegment region = Region(1, bitmap, 0, 0);
    const sSegment unmarked = {region.type, 1, region.data.substr(0, region.data.size() - 2)};
    EXPECT_TRUE(SameImage(DecodeImage(File(1, {Page(1, 70, 46), unmarked})), DecodeWithImageMagick(bitmap)));
}

// A coder may put thousands of decisions that are all alike into fewer bytes than a decoder reads ahead.
TEST(Jbig2, DecodesRegionsOfAFewBytesAsJbig2decDoes)
{
    // After the file header and the page information, in the region's segment header.
    constexpr size_t kRegionLength = 13 + 11 + 19 + 7;
    const std::string bitmap = RunTool("convert -size 64x64 xc:white pbm:-");
    for (const char* arguments : {"0 0", "0 0 4 -1"}) {
        const std::string file = Encode(bitmap, arguments);
        ASSERT_LT(Length(file.substr(kRegionLength, 4)), sJBIG2RegionHeader::kSize + 4) << arguments;
        const cTempFolder folder;
        WriteWholeFile(folder / "page", file);
        EXPECT_EQ(RunTool("jbig2dec -t pbm -o - " + folder / "page"), bitmap) << arguments;
        EXPECT_TRUE(SameImage(DecodeImage(file), DecodeWithImageMagick(bitmap))) << arguments;
    }
}

// A thumbnail is made band by band from the regions, in squares of page pixels: it is near the one that the scaled
// output makes of the same page as a PNG, and equal where the box is too large for squares.
TEST(Jbig2, MakesThumbnailsNearThoseOfThePageAsAPng)
{
    const std::string bitmap = RunTool("convert logo: -resize 40% -ordered-dither o4x4 -colorspace gray -threshold 50% "
                                       "-sample '251x300!' -bordercolor white -border 0x150 pbm:-");
    const std::string jbig2 = Encode(bitmap, "0 0"), png = RunTool("convert pbm:- png:-", bitmap);
    const auto thumbnail = [](const std::string& file, int box) {
        cBufWrapperIO stream(BytesOf(file));
        cPictDummy fitted;
        EXPECT_EQ(LoadIntoPicture(&stream, fitted, box, box, true), kPictLoaded);
        return ImageOf(fitted);
    };
    for (const auto& [box, tolerance] : {std::pair(16, 24), {32, 24}, {100, 0}})
        EXPECT_TRUE(SameImage(thumbnail(jbig2, box), thumbnail(png, box), tolerance)) << box;
}

// A page of 46000 x 46000 pixels, and a region of 8000 x 8000, about as many as a thumbnail may decode, with almost no
// coded data.
TEST(Jbig2, MakesAThumbnailOfAVastPageInLittleMemory)
{
    static const std::string file = RunPython(R"(
import struct, sys
segments = [(48, 1, struct.pack('>4IBH', 46000, 46000, 0, 0, 0, 0)),
            (38, 1, struct.pack('>4I2B8b', 8000, 8000, 0, 0, 0, 0, 3, -1, -3, -1, 2, -2, -2, -2) + bytes(20) + b'\xff\xac'),
            (49, 1, b''), (51, 0, b'')]
sys.stdout.buffer.write(b'\x97JB2\r\n\x1a\n' + struct.pack('>BI', 1, 1) + b''.join(
    struct.pack('>I3BI', number, kind, 0, page, len(data)) + data for number, (kind, page, data) in enumerate(segments))))");
    const auto thumbnail = [](const void*) {
        cBufWrapperIO stream(BytesOf(file));
        cPictDummy fitted;
        // The region's rows past its data are refused, not made up; what was decoded still shows.
        const bool loaded = cPictJBIG2().LoadFrameScaled(&stream, fitted, 48, 48, 0, true, 0);
        return !loaded && fitted.Width() == 48 && fitted.Row(0)[0] == 0xFFFFFFFF;
    };
    const long peak = PeakMemoryOfChild(thumbnail, nullptr);
    EXPECT_TRUE(peak >= 0 && peak < 64'000) << peak << " kB";
}

// A page may be black where no region lies. Regions replace what lies under them, which jbig2dec does when told.
TEST(Jbig2, FillsAPageWithItsDefaultColourAsJbig2decDoes)
{
    constexpr char kReplace = 4;
    const std::string rose = RunTool("convert rose: -monochrome pbm:-");
    sSegment black = Page(1, 90, 60), first = Region(1, rose, 3, 2), second = Region(1, rose, 29, 30);
    black.data[16] = 0x04;
    first.data[16] = second.data[16] = kReplace;
    const std::string file = File(1, {black, first, second});
    const cTempFolder folder;
    WriteWholeFile(folder / "page", file);
    const sTestImage expected = DecodeWithImageMagick(RunTool("jbig2dec -t pbm -o - " + folder / "page"));
    EXPECT_TRUE(SameImage(DecodeImage(file), expected));
    cBufWrapperIO stream(BytesOf(file));
    cPictDummy fitted;
    ASSERT_TRUE(cPictJBIG2().LoadFrameScaled(&stream, fitted, 9, 9, 0, true, 0));
    EXPECT_EQ(fitted.Row(fitted.Height() - 1)[fitted.Width() - 1], 0xFF000000) << "no region covers this corner";
}

// A page that is reduced by squares of pixels before its thumbnail is made, and whose shorter side is rounded down in
// the box, fills the thumbnail of its fitted size.
TEST(Jbig2, AReducedPageFillsItsThumbnail)
{
    const std::string rose = RunTool("convert rose: -monochrome pbm:-");
    const std::string file = File(1, {Page(1, 1248 * 8, 841 * 8), Region(1, rose, 3, 2)});
    cBufWrapperIO stream(BytesOf(file));
    cPictDummy thumbnail;
    ASSERT_EQ(LoadIntoPicture(&stream, thumbnail, 48, 48, true), kPictLoaded);
    ASSERT_EQ(thumbnail.Width(), 48);
    ASSERT_EQ(thumbnail.Height(), 32);
    const std::span pixels(thumbnail.Pixels(), 48 * 32);
    EXPECT_EQ(std::ranges::count_if(pixels, [](uint32_t pixel) { return pixel >> 24 != 0xFF; }), 0);
}

// Icon files, icon families and the icons and texts of executables.
#include "picture/picture_factory.h"
#include "picture/properties/file_object_props.h"
#include "picture/test_image.h"
#include "support/files.h"
#include "support/tools.h"
#include "system/io/buf_wrapper_io.h"

namespace {

using namespace std::string_literals;

// Runs a script in a folder that holds N.png for some sizes, each with a transparent left half.
std::string MakeFromIcons(const std::string& script)
{
    // The loop writes files and prints nothing, so what the appended script prints is the whole
    // result. The fixed seed makes each run draw the same noise, which lets separate calls be
    // compared pixel by pixel.
    const cTempFolder folder;
    return RunTool("set -e; cd " + folder.Path() + R"(
        for side in 16 32 48 128 256; do
            convert -seed 1 -size ${side}x$side plasma: -alpha set -region $((side / 2))x$side+0+0 \
                -alpha transparent +region -depth 8 png32:$side.png
        done
    )" + script);
}

// The colour under a transparent pixel means nothing, and tools differ in it.
sTestImage Visible(sTestImage image)
{
    // Samples come four to a pixel with alpha last, so i + 3 is the alpha of the pixel that starts
    // at i.
    for (size_t i = 0; i < image.samples.size(); i += 4)
        if (image.samples[i + 3] == 0)
            std::fill_n(&image.samples[i], 3, 0);
    return image;
}

// Gives no frames if no decoder takes the file. A frame that fails to load leaves an empty image
// in its place, so later frames keep their indexes.
std::vector<sTestImage> Frames(const std::string& file)
{
    cBufWrapperIO stream(BytesOf(file));
    sPictInfo info;
    const auto decoder = CreatePictureDecoder(stream, &info);
    std::vector<sTestImage> frames;
    for (int frame = 0; decoder && frame < decoder->FrameCount(&stream); ++frame)
        frames.push_back(decoder->LoadFrame(&stream, frame) ? Visible(ImageOf(*decoder)) : sTestImage());
    return frames;
}

// Gives null if no reader takes the file or if reading fails. The box is set before Read, and the
// stream is rewound because CreateFileObjectProps has already had it.
std::unique_ptr<cFileObjectProps> PropsOf(const std::string& file, int box)
{
    cBufWrapperIO stream(BytesOf(file));
    auto props = CreateFileObjectProps(&stream);
    if (props)
        props->SetThumbnailBox(box, box);
    return props && stream.Seek(0) && props->Read(&stream, true) ? std::move(props) : nullptr;
}

sTestImage Thumbnail(const std::string& file, int box)
{
    cBufWrapperIO stream(BytesOf(file));
    cPictDummy picture;
    return ReadFileThumbnail(&stream, box, picture) ? Visible(ImageOf(picture)) : sTestImage();
}

// Runs the whole icon script again and picks one file, so side must be one of the five sizes made
// there.
sTestImage SourceIcon(int side)
{
    return Visible(DecodeWithImageMagick(MakeFromIcons("cat " + std::to_string(side) + ".png")));
}

std::string Element(const std::string& type, const std::string& data)
{
    // The length counts the 8 bytes of type and length too. It is written big-endian with a top
    // byte of 0, so an element must stay below 16 MiB: 256 bytes of data give 264, written as 0,
    // 0, 1, 8.
    const size_t length = data.size() + 8;
    return type + std::string{0, char(length >> 16), char(length >> 8), char(length)} + data;
}

// Meant to follow the loop of MakeFromIcons, whose PNG files it packs. Code page 65001 makes
// windres read the texts as UTF-8, and SOURCE_DATE_EPOCH fixes the link time that a test expects.
// The resource lines start at the margin because the shell ends the text at a bare END.
const char kMakeExecutable[] = R"(
    icotool -c -o app.ico 16.png 32.png 48.png -r 256.png
    cat >app.rc <<'END'
1 ICON "app.ico"
1 VERSIONINFO { BLOCK "StringFileInfo" { BLOCK "040904b0" {
    VALUE "CompanyName", "Müller & Söhne  "
    VALUE "FileDescription", "An example"
    VALUE "FileVersion", "1.2"
} } }
END
    x86_64-w64-mingw32-windres --preprocessor=cat -c 65001 app.rc app.o
    SOURCE_DATE_EPOCH=1000000000 x86_64-w64-mingw32-ld --insert-timestamp -e 0 -o app.exe app.o
    cat app.exe
)";

} // namespace

TEST(Ico, DecodesEveryFrameOfRealFilesAsImageMagickDoes)
{
    for (const std::string& path : SampleFiles("/usr/share/nsis/Contrib/Graphics/Icons/{modern-install*,nsis*}.ico")) {
        const auto frames = Frames(ReadWholeFile(path));
        // Without this a refused file would pass, as the loop below would compare nothing.
        EXPECT_FALSE(frames.empty()) << path;
        for (size_t i = 0; i < frames.size(); ++i) {
            const std::string png = RunTool("convert '" + path + "[" + std::to_string(i) + "]' png32:-");
            EXPECT_TRUE(SameImage(frames[i], Visible(DecodeImage(png).value()))) << path << " " << i;
        }
    }
}

TEST(Ico, ThumbnailIsTheLargestFittingImageOrAReducedOne)
{
    const std::string icon = MakeFromIcons("icotool -c 16.png 32.png -r 256.png");
    // There is no 48 here, so 32 is the largest that fits. A box of -1 sets no limit.
    EXPECT_TRUE(SameImage(Thumbnail(icon, 48), SourceIcon(32)));
    EXPECT_TRUE(SameImage(Thumbnail(icon, -1), SourceIcon(256)));

    // The mask must reach a reduced image, and a deep image must arrive in the 8-bit form.
    for (const char* script : {"convert 32.png -colors 200 png8:few.png; icotool -c few.png",
                               "convert 16.png png64:deep.png; icotool -c -r deep.png"}) {
        const sTestImage image = Thumbnail(MakeFromIcons(script), 16);
        ASSERT_EQ(image.samples.size(), 16u * 16 * 4) << script;
        // The first pixel lies in the transparent left half and the last in the opaque right half.
        // Opaque must read 255, not 65535, even when the source has 16 bits a sample.
        EXPECT_EQ(std::pair(image.samples[3], image.samples.back()), (std::pair<uint16_t, uint16_t>(0, 255))) << script;
    }
}

TEST(Icns, DecodesWhatPng2icnsWrites)
{
    const std::string family =
        MakeFromIcons("png2icns a.icns 16.png 32.png 48.png 128.png 256.png >/dev/null; cat a.icns");
    const auto frames = Frames(family);
    const int sides[] = {16, 32, 48, 128, 256};
    ASSERT_EQ(frames.size(), std::size(sides));
    // Each frame is matched with its source by its own width, so the order of the frames is left
    // open.
    for (const sTestImage& frame : frames)
        EXPECT_TRUE(SameImage(frame, SourceIcon(frame.width))) << frame.width;
    EXPECT_TRUE(SameImage(Thumbnail(family, 40), SourceIcon(32)));
    EXPECT_EQ(Thumbnail(family, 8).width, 8);
}

TEST(Icns, DecodesEmbeddedPngAndJpeg2000AsTheirToolsDo)
{
    const std::string png = MakeFromIcons("cat 128.png");
    const std::string jp2 = MakeFromIcons("opj_compress -i 256.png -o a.jp2 >/dev/null; cat a.jp2");
    // The ratio of 4 loses detail, so the expected pixels must come from OpenJPEG's own decoding
    // and not from 48.png.
    const std::string j2k = MakeFromIcons("opj_compress -i 48.png -o a.j2k -n 3 -r 4 >/dev/null; cat a.j2k");
    const auto openJpegsDecode = [](const std::string& file, const char* kind) {
        const cTempFolder folder;
        const std::string in = folder / ("in."s + kind);
        return Visible(DecodeWithImageMagick(RunTool("cat >" + in + " && opj_decompress -i " + in + " -o " +
                                                         folder / "out.png >/dev/null && cat " + folder / "out.png",
                                                     file)));
    };
    const sTestImage expected[] = {Visible(DecodeWithImageMagick(png)), openJpegsDecode(jp2, "jp2"),
                                   openJpegsDecode(j2k, "j2k")};
    // The 48-pixel image stands under ic10, a type meant for 1024 pixels. A box of 100 must still
    // find it, so the size has to come from the image data and not from the type.
    const std::string family = Element("icns", Element("ic07", png) + Element("ic08", jp2) + Element("ic10", j2k));
    const auto frames = Frames(family);
    ASSERT_EQ(frames.size(), std::size(expected));
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_TRUE(SameImage(frames[i], expected[i])) << i;
    EXPECT_TRUE(SameImage(Thumbnail(family, 100), expected[2]));
    EXPECT_TRUE(SameImage(Thumbnail(family, -1), expected[1]));
}

TEST(Icns, AScaledFrameIsShallowAndOwesNothingToAnEarlierOne)
{
    const std::string family = Element("icns", Element("ics8", std::string(256, 0)) +
                                                   Element("icp5", RunTool("convert -size 32x32 xc:red png64:-")));
    cBufWrapperIO stream(BytesOf(family));
    sPictInfo info;
    const auto decoder = CreatePictureDecoder(stream, &info);
    for (const int box : {8, 32}) {
        cPictDummy fitted;
        // Frame 0 is loaded first so that anything it leaves in the decoder would show in the
        // scaled frame 1, which is plain red with 16 bits a sample.
        ASSERT_TRUE(decoder->LoadFrame(&stream, 0) && decoder->LoadFrameScaled(&stream, fitted, box, box, 1, true, 0));
        ASSERT_TRUE(fitted.Pixels()) << box;
        EXPECT_EQ(fitted.Width(), box);
        EXPECT_EQ(fitted.Pixels()[0], MakePixel(255, 0, 0)) << box;
    }
}

TEST(Icns, PalettesMatchIcns2png)
{
    // 1024 bytes are 32 x 32 pixels of 8 bits, and the values wrap, so each of the 256 palette
    // indexes occurs four times. The first 512 bytes do the same for pixels of 4 bits.
    std::string ramp;
    for (int i = 0; i < 1024; ++i)
        ramp += char(i);
    // The first 128 bytes are the 1-bit image and the other 128 a fully opaque mask. With no
    // colour element beside it, this image itself is the frame, which is the case of depth 1.
    const std::string mask = Element("ICN#", ramp.substr(0, 128) + std::string(128, '\xFF'));
    for (const auto& [element, depth] :
         {std::pair(Element("icl8", ramp), "8"), {Element("icl4", ramp.substr(0, 512)), "4"}, {"", "1"}}) {
        const std::string family = Element("icns", element + mask);
        const cTempFolder folder;
        const std::string png = RunTool(
            "cd " + folder.Path() + "; cat >a.icns; icns2png -x a.icns >/dev/null; cat a_32x32x" + depth + ".png",
            family);
        EXPECT_TRUE(SameImage(Frames(family).at(0), DecodeWithImageMagick(png))) << depth;
    }
}

TEST(Icns, RefusesBrokenFamilies)
{
    const std::string image = Element("ics8", std::string(256, 0));
    // The image decodes alone, so the first two refusals below come from the element after it.
    ASSERT_TRUE(DecodeImage(Element("icns", image)));
    // Packed pixels must fill the three planes of 256: here none, only the red one, all but a sample of the blue one,
    // and all but a byte of its last literal run.
    const std::string plane = "\xFF\x40\xFB\x41"s, lastCut = "\xFF\x40\xFA\x41"s;
    // A byte n from 0x80 up repeats the next byte n - 125 times; a smaller one copies the n + 1
    // bytes after it. In plane, 0xFF gives 130 and 0xFB 126, together 256. In lastCut, 0xFA gives
    // 125, one too few. Here 0x7D asks for 126 bytes and 125 follow.
    const std::string literalCut = "\xFF\x40\x7D"s + std::string(125, '\x41');
    // A length of 0 is less than the element's own header. The length 0xFFFFFFF8, added in 32 bits
    // to the offset 272, would lead back to 264. The icl8 data is 24 bytes short of 32 x 32.
    for (const std::string& elements :
         {image + "void\0\0\0\0"s, image + "void\xFF\xFF\xFF\xF8"s, Element("icl8", std::string(1000, 0)),
          Element("ic09", "no image"), Element("is32", ""), Element("it32", std::string(4, 0)), Element("is32", plane),
          Element("is32", plane + plane + lastCut), Element("is32", plane + plane + literalCut)})
        EXPECT_FALSE(DecodeImage(Element("icns", elements))) << elements.size();
    // The same data with its missing byte decodes, so the refusal above was due to that byte
    // alone.
    const auto whole = DecodeImage(Element("icns", Element("is32", plane + plane + literalCut + "\x41")));
    ASSERT_TRUE(whole);
    EXPECT_EQ(std::vector<uint16_t>(whole->samples.end() - 4, whole->samples.end()),
              (std::vector<uint16_t>{0x41, 0x41, 0x41, 255}));
}

TEST(Icns, ChoosesAmongTheElementsThatDecode)
{
    const std::string png = RunTool("convert -size 64x48 gradient:red-blue png32:-");
    const std::string family = Element("icns", Element("ic07", png));
    const std::string afterAnEmptyOne = Element("icns", Element("is32", "") + Element("ic07", png));
    // An element that does not decode is passed over and not counted, as long as another one
    // decodes.
    EXPECT_EQ(Frames(afterAnEmptyOne).size(), 1u);
    // The manager's icons.
    for (const int side : {16, 48}) {
        const sTestImage icon = Thumbnail(afterAnEmptyOne, side);
        // Two failed thumbnails would be alike, so the width is checked as well.
        EXPECT_EQ(icon.width, side) << side;
        EXPECT_TRUE(SameImage(icon, Thumbnail(family, side))) << side;
    }
}

TEST(Executable, GivesItsTextsTimeAndIcon)
{
    const std::string program = MakeFromIcons(kMakeExecutable);
    const auto props = PropsOf(program, 16);
    ASSERT_TRUE(props);
    EXPECT_STREQ(props->Extension(), "exe");
    // The two spaces at the end of the resource's text are dropped.
    EXPECT_STREQ(props->StringProp(kFilePropCompany), "Müller & Söhne");
    EXPECT_STREQ(props->StringProp(kFilePropProductName), "An example");
    EXPECT_STREQ(props->StringProp(kFilePropVersion), "1.2");
    // The resource names no product, so its FileDescription serves as the product name and is not
    // given a second time.
    EXPECT_FALSE(props->HasProp(kFilePropDescription));
    EXPECT_EQ(*props->StampProp(kFilePropBuildTime), (sDateTime{2001, 9, 9, 1, 46, 40}));

    for (const auto& [box, side] : {std::pair(16, 16), {48, 48}, {100, 48}, {-1, 256}})
        EXPECT_TRUE(SameImage(Thumbnail(program, box), SourceIcon(side))) << box;
    // The 16-pixel icon would fit, yet the result must be 30 wide, as no stored image is. Fitting
    // alone does not decide.
    EXPECT_EQ(Thumbnail(program, 30).width, 30);
}

TEST(Executable, SurvivesDamageToItsResourceTreeAndVersion)
{
    const std::string program = MakeFromIcons(kMakeExecutable);
    // The first pattern is the root's first entry: type 3, with its subdirectory at 0x28, after a
    // 16-byte header and three 8-byte entries. The second is the UTF-16 key of the version block,
    // which follows three 16-bit fields. Hence the steps back of 16 and 6.
    const size_t tree = program.find("\3\0\0\0\x28\0\0\x80"s), version = program.find("V\0S\0_\0V\0"s);
    ASSERT_NE(tree, program.npos);
    int refused = 0;
    for (const size_t start : {tree - 16, version - 6})
        for (size_t at = start; at < start + 330; ++at)
            for (const char value : {'\0', '\5', '\xFF'}) {
                // Each round damages a fresh copy, so no more than one byte differs from the good
                // program.
                std::string damaged = program;
                damaged.at(at) = value;
                // Either outcome is accepted for a single byte; the point is that every read
                // returns. The final check shows that some of the damage was noticed.
                refused += !PropsOf(damaged, 16);
            }
    EXPECT_GT(refused, 0);
}

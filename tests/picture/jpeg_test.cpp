#include "picture/fitted_loading.h"
#include "picture/formats/jpeg/jpeg.h"
#include "picture/jpeg_files.h"
#include "picture/picture_factory.h"
#include "picture/properties/file_object_props.h"
#include "picture/test_image.h"
#include "support/files.h"
#include "support/tools.h"
#include "system/io/buf_wrapper_io.h"

using namespace std::string_literals;

namespace {

const std::string kGoSamples = "/usr/share/go-1.19/src/image/testdata/";

std::string Encode(const std::string& options, const std::string& size = "67x45")
{
    return RunTool("convert rose: -resize " + size + "! ppm:- | cjpeg " + options);
}

sTestImage DecodeWithDjpeg(const std::string& file)
{
    return DecodeWithImageMagick(RunTool("djpeg -dct int -nosmooth", file));
}

const std::string kFrame = "\xFF\xC0", kProgressiveFrame = "\xFF\xC2", kHuffman = "\xFF\xC4", kScan = "\xFF\xDA",
                  kEnd = "\xFF\xD9";

// Overwrites bytes at a distance from a marker.
std::string Patched(std::string file, const std::string& marker, size_t distance, const std::string& bytes)
{
    return file.replace(file.find(marker) + distance, bytes.size(), bytes);
}

std::string Segment(char marker, const std::string& payload)
{
    return "\xFF"s + marker + char((payload.size() + 2) >> 8) + char(payload.size() + 2) + payload;
}

std::string WithExif(std::string file, const std::string& tiff)
{
    return file.insert(2, Segment('\xE1', "Exif\0\0"s + tiff));
}

// Of the rose enlarged, in colour with whole chroma: a few hundred kilobytes, whose coefficients would take 144 MB at
// 6000 x 4000.
std::string SmoothProgressivePhoto(int width, int height)
{
    return RunTool("convert rose: -resize " + std::to_string(width) + "x" + std::to_string(height) +
                   "! ppm:- | cjpeg -progressive -sample 1x1");
}

// A thumbnail is sized to the place of the picture in its box, and an opaque picture covers all of it.
testing::AssertionResult FillsItsPlace(const sTestImage& image)
{
    for (size_t pixel = 0; pixel < image.samples.size() / 4; ++pixel)
        if (image.samples[pixel * 4 + 3] != 255)
            return testing::AssertionFailure() << "a transparent pixel at " << pixel % image.width << ", "
                                               << pixel / image.width << " of " << image.width << " x " << image.height;
    return testing::AssertionSuccess();
}

std::string WithLastScanRepeated(std::string file, int times)
{
    const size_t start = file.rfind(kScan);
    const std::string scan = file.substr(start, file.size() - kEnd.size() - start);
    while (times-- > 0)
        file.insert(start, scan);
    return file;
}

} // namespace

TEST(Jpeg, RealFilesEqualDjpeg)
{
    for (const auto& path : SampleFiles(kGoSamples + "*.jpeg")) {
        const std::string file = ReadWholeFile(path);
        EXPECT_EQ(FormatOf(file), kPictFormatJPEG) << path;
        // This one ends properly but lacks its last scans, whose loss djpeg smooths over.
        if (path.ends_with("truncated.jpeg"))
            EXPECT_TRUE(DecodeImage(file));
        else
            EXPECT_TRUE(SameImage(DecodeImage(file), DecodeWithDjpeg(file), path.ends_with("cmyk.jpeg"))) << path;
    }
}

TEST(Jpeg, EncoderVariantsEqualDjpeg)
{
    const cTempFolder folder;
    WriteWholeFile(folder / "scans", "0;1;2;");
    for (const std::string& options : {"-restart 1B"s, "-progressive -restart 2B"s, "-optimize -quality 100"s,
                                       "-quality 3 2>/dev/null"s, "-sample 3x1"s, "-sample 1x4 -progressive"s,
                                       "-grayscale -sample 2x2 -restart 3B"s, "-rgb"s, "-scans " + folder / "scans"})
        for (const char* size : {"1x1", "67x45"}) {
            const std::string file = Encode(options, size);
            EXPECT_TRUE(SameImage(DecodeImage(file), DecodeWithDjpeg(file))) << options << " " << size;
        }
    const std::string ycck = RunTool("convert rose: -colorspace CMYK jpeg:-");
    EXPECT_TRUE(SameImage(DecodeImage(ycck), DecodeWithDjpeg(ycck), 1));
}

TEST(Jpeg, MissingHuffmanTablesAreTheTypicalOnes)
{
    const std::string file = Encode("-quality 100");
    const std::string bare = file.substr(0, file.find(kHuffman)) + file.substr(file.find(kScan));
    EXPECT_TRUE(SameImage(DecodeImage(bare), DecodeWithDjpeg(file)));
}

TEST(Jpeg, LosslessRestartsPredictAfresh)
{
    // 2 x 3 samples predicted from above, with a restart after two lines. Bit 0 is no difference; 101 and 100 are +-1.
    const std::string file = "\xFF\xD8" + Segment('\xC3', "\x08\0\3\0\2\1\1\x11\0"s) +
                             Segment('\xC4', "\0\1\1"s + std::string(14, 0) + "\0\1"s) + Segment('\xDD', "\0\4"s) +
                             Segment('\xDA', "\1\1\0\2\0\0"s) + "\xB5\x7F\xFF\xD0\x93" + kEnd;
    sTestImage expected{2, 3, false, {}};
    for (const uint16_t grey : {129, 130, 129, 131, 127, 126})
        expected.samples.insert(expected.samples.end(), {grey, grey, grey, 255});
    EXPECT_TRUE(SameImage(DecodeImage(file), expected));
}

TEST(Jpeg, RefusesFaultyStreams)
{
    const std::string good = Encode("-restart 1"), progressive = Encode("-progressive");
    const std::pair<const char*, std::string> cases[] = {
        {"arithmetic coding", Encode("-arithmetic")},
        {"12 bits", Patched(good, kFrame, 4, "\x0C")},
        {"4 bits", Patched(good, kFrame, 4, "\4")},
        {"quantisation table 4", Patched(good, kFrame, 12, "\4")},
        {"too many short codes", Patched(good, kHuffman, 5, "\3\1\2")},
        {"a component named twice", Patched(good, kScan, 7, "\1")},
        {"a wrong restart marker", Patched(good, "\xFF\xD0", 1, "\xD1")},
        {"a second scan", WithLastScanRepeated(good, 1)},
        {"no scan", good.substr(0, good.find(kScan)) + kEnd},
        {"junk behind the scan", good.substr(0, good.size() - 2) + "junk" + kEnd},
        {"a size that the data can't fill", Patched(progressive, kProgressiveFrame, 5, "\xA0\0\xA0\0"s)},
        {"endless scans",
         WithLastScanRepeated(progressive.substr(0, progressive.find(kHuffman, progressive.find(kScan))) + kEnd, 20)},
        {"no TIFF header", WithExif(good, "nonsense")},
        {"a first directory outside the block", WithExif(good, "II*\0\x09\0\0\0"s)},
    };
    for (const auto& [fault, file] : cases)
        EXPECT_FALSE(DecodeImage(file)) << fault;
    for (const std::string& file : {good, progressive})
        for (size_t size = file.size() - 1; size > 13; size -= 13)
            EXPECT_FALSE(DecodeImage(file.substr(0, size))) << size;
}

TEST(Jpeg, ACutFileKeepsWhatCameBeforeTheCut)
{
    for (const bool progressive : {false, true}) {
        const std::string file = Encode(progressive ? "-progressive" : "");
        cBufWrapperIO stream(file.data(), file.size() - 20);
        cPictJPEG picture;
        EXPECT_FALSE(picture.Load(&stream));
        EXPECT_NE(picture.Row(picture.Height() - 1).front(), 0u);
        EXPECT_EQ(picture.Row(0).back() != 0, progressive);
    }
}

TEST(Jpeg, ScalesLikeAPngOfTheSamePixels)
{
    const auto thumbnail = [](const std::string& file) {
        cBufWrapperIO stream(BytesOf(file));
        cPictDummy target;
        EXPECT_EQ(LoadIntoPicture(&stream, target, 16, 16, true), kPictLoaded);
        return ImageOf(target);
    };
    const std::string file = Encode("");
    const std::string png = RunTool("djpeg -dct int -nosmooth | convert - png:-", file);
    EXPECT_TRUE(SameImage(thumbnail(file), thumbnail(png)));
}

// A picture of more pixels than a thumbnail of another format may be made of is reduced from a pixel for each block,
// as djpeg makes it at an eighth of the size; its thumbnail is that picture's. Where chroma is halved, djpeg takes it
// from the first four coefficients of each block, and we from the first, which differ at sharp edges.
TEST(Jpeg, ReducesALargePictureFromTheMeansOfItsBlocks)
{
    const auto thumbnail = [](const std::string& file, int box) {
        cBufWrapperIO stream(BytesOf(file));
        cPictDummy target;
        EXPECT_EQ(LoadIntoPicture(&stream, target, box, box, true), kPictLoaded);
        return ImageOf(target);
    };
    // 10640 x 6992 pixels, in colour with halved and with whole chroma, and in grey.
    for (const auto& [options, tolerance] : {std::pair("", 8), {"-sample 1x1", 0}, {"-grayscale", 0}}) {
        const std::string file = RunTool("convert rose: ppm:- | pamenlarge 152 | cjpeg "s + options);
        const std::string eighth = RunTool("djpeg -scale 1/8 -dct int -nosmooth | convert - png:-", file);
        for (const int box : {48, 256})
            EXPECT_TRUE(SameImage(thumbnail(file, box), thumbnail(eighth, box), tolerance)) << options << " " << box;
    }
    // One of several scans keeps only the first coefficients: a progressive one passes over the scans of the others,
    // restart markers included, and a sequential one of a scan for each component decodes its blocks one at a time.
    // Either gives the thumbnail and the icon of the file of one scan that holds the same coefficients. So does a
    // smaller one whose coefficients would cost more than its data pays for, within a few levels at sharp edges, as
    // its twin of one scan is reduced from every pixel.
    const std::string& photo = LargeProgressivePhoto();
    const std::string smooth = SmoothProgressivePhoto(6000, 4000);
    const struct {
        const char* name;
        std::string file;
        int tolerance;         // against the picture at an eighth of its size
        int baselineTolerance; // against the file of one scan
        // Where the picture's sides are not whole numbers of blocks, its eighth has another aspect and may land in
        // the box a pixel apart from it.
        int eighthPlacedApart = 0;
    } scanned[] = {
        {"a progressive photo", photo, 0, 0},
        {"with restart markers", RunTool("jpegtran -progressive -restart 1", photo), 0, 0},
        {"with a scan for each component", WithScans(photo, "0;1;2;"), 0, 0},
        {"a smooth progressive picture", RunTool("jpegtran -progressive", LargeSmoothPicture()), 8, 0},
        {"a scan for each luma coefficient", WithScans(LargeHalvedChromaPhoto(), ScanForEachLumaCoefficient()), 8, 0},
        {"a smooth progressive photo of 6000 x 4000", smooth, 0, 16},
        {"the same with a scan for each component", WithScans(RunTool("jpegtran", smooth), "0;1;2;"), 0, 16},
        {"the same of 8000 x 8000", SmoothProgressivePhoto(8000, 8000), 0, 16},
        // Its last blocks lie half outside it: its means alone would fit 256 pixels a column narrower. At that size a
        // reduced pixel takes two blocks whole, where its twin's may take part of a third at a sharp edge.
        {"the same of 4100 x 4090", SmoothProgressivePhoto(4100, 4090), 0, 20, 256},
        // A large one cut to 9830 x 6827, of whose means alone the icon would be a column narrower.
        {"a large photo cut across blocks",
         RunTool(
             "convert rose: ppm:- | pamenlarge 152 | cjpeg -sample 1x1 | jpegtran -progressive -crop 9830x6827+0+0"),
         0, 0, 48},
    };
    const auto icon = [](const std::string& file) {
        cBufWrapperIO stream(BytesOf(file));
        cPictDummy target;
        EXPECT_TRUE(ReadFileThumbnail(&stream, 48, target));
        return ImageOf(target);
    };
    for (const auto& [name, file, tolerance, baselineTolerance, eighthPlacedApart] : scanned) {
        const std::string baseline = RunTool("jpegtran", file);
        const std::string eighth = RunTool("djpeg -scale 1/8 -dct int -nosmooth | convert - png:-", file);
        EXPECT_TRUE(FillsItsPlace(icon(file))) << name;
        EXPECT_TRUE(SameImage(icon(file), icon(baseline), baselineTolerance)) << name;
        for (const int box : {48, 256}) {
            EXPECT_TRUE(FillsItsPlace(thumbnail(file, box))) << name << " " << box;
            EXPECT_TRUE(SameImage(thumbnail(file, box), thumbnail(baseline, box), baselineTolerance))
                << name << " " << box;
            if (box != eighthPlacedApart) {
                EXPECT_TRUE(SameImage(thumbnail(file, box), thumbnail(eighth, box), tolerance)) << name << " " << box;
            }
        }
    }
}

TEST(Exif, ReadsWhatExiftoolWrites)
{
    const cTempFolder folder;
    const std::string thumbnail = Encode("", "16x12");
    WriteWholeFile(folder / "thumbnail.jpg", thumbnail);
    for (const std::string order : {"II", "MM"}) {
        const std::string file = RunTool(
            "exiftool -n -ExifByteOrder=" + order +
                " -Make=Acme -Model=X1 -ExposureTime=0.004 -FNumber=2.8 -ISO=400 -Orientation=5"
                " '-DateTimeOriginal=2020:02:29 13:14:15' -IFD0:XResolution=300 -IFD1:XResolution=72"
                " -IFD0:ResolutionUnit=3 -GPSLatitude=12.505 -GPSLatitudeRef=S -GPSLongitude=45.25 -GPSLongitudeRef=E"
                " -GPSAltitude=30 -GPSAltitudeRef=1 " +
                ShellQuote("-ThumbnailImage<=" + folder / "thumbnail.jpg") + " -",
            Encode(""));
        cBufWrapperIO stream(BytesOf(file));
        cPictJPEG picture;
        sPictInfo info;
        ASSERT_TRUE(picture.ReadInfo(&stream, &info));
        EXPECT_TRUE(info.hasPreview);
        EXPECT_EQ(picture.ImageProp(kPictPropThumbnail)->picture->Pixels(), nullptr);

        EXPECT_EQ(picture.StringProp(kPictPropMake)->text.View(), "Acme");
        EXPECT_EQ(picture.StringProp(kPictPropModel)->text.View(), "X1");
        const auto& date = *picture.TimestampProp(kPictPropDateTimeOriginal);
        EXPECT_EQ(std::tuple(date.year, date.month, date.day, date.hour, date.minute, date.second),
                  std::tuple(2020, 2, 29, 13, 14, 15));
        for (const auto& [id, value] : {std::pair{kPictPropISO, 400},
                                        {kPictPropMirror, 1},
                                        {kPictPropRotation, 90},
                                        {kPictPropResolutionUnit, 0}})
            EXPECT_EQ(picture.IntProp(id)->value, value) << id;
        for (const auto& [id, value] : {std::pair{kPictPropExposureTime, 0.004},
                                        {kPictPropFNumber, 2.8},
                                        {kPictPropXResolution, 300},
                                        {kPictPropGPSLatitude, -12.5},
                                        {kPictPropGPSLongitude, 45.25},
                                        {kPictPropGPSAltitude, -30}})
            EXPECT_DOUBLE_EQ(picture.DoubleProp(id)->value, value) << id;

        cPictDummy preview;
        ASSERT_EQ(LoadIntoPicture(&stream, preview, 48, 48, false), kPictLoaded);
        EXPECT_TRUE(SameImage(ImageOf(preview), DecodeWithDjpeg(thumbnail)));

        // A damaged thumbnail is no preview.
        const std::string damaged = Patched(file, kEnd, 0, "no");
        stream.Attach(damaged.data(), damaged.size());
        EXPECT_EQ(LoadIntoPicture(&stream, preview, 48, 48, false), kPictNoPreview);
    }
}

TEST(Exif, PassesOverLoopsAndBadEntries)
{
    const std::string tiff = "MM\0*\0\0\0\x08\0\4"
                             "\x01\x0F\0\2\xFF\xFF\xFF\xFF\0\0\0\x08" // a maker longer than the block
                             "\x01\x10\0\2\0\0\0\3X1\0\0"             // a sound model
                             "\x87\x69\0\4\0\0\0\1\0\0\0\x08"         // an Exif directory that is this one
                             "\x92\x7C\0\7\0\0\0\5\0\0\0\1"           // a maker note
                             "\0\0\0\x08"s;                           // and so is the next
    const std::string file = WithExif(Encode(""), tiff);
    cBufWrapperIO stream(BytesOf(file));
    cPictJPEG picture;
    ASSERT_TRUE(picture.Load(&stream));
    EXPECT_EQ(picture.StringProp(kPictPropMake), nullptr);
    EXPECT_EQ(picture.StringProp(kPictPropModel)->text.View(), "X1");
    EXPECT_EQ(StringOf(picture.RawProp(kPictPropMakerNote)->bytes), tiff.substr(1, 5));
    EXPECT_EQ(picture.RawProp(kPictPropMakerNote)->offset, 1);
}

// 22000 x 22000 grey pixels in 946 KB, with one AC scan. Kept whole, its coefficients would take 968 MB.
const std::string& CoefficientBomb()
{
    static const std::string file = OneBitProgressive(22000, "ac_scan(1, 63)");
    return file;
}

// Both are true whatever the outcome, so that the peak memory is measured.
bool LoadTheBombsThumbnail(const void* refused)
{
    cBufWrapperIO stream(BytesOf(CoefficientBomb()));
    cPictDummy target;
    *static_cast<bool*>(const_cast<void*>(refused)) = LoadIntoPicture(&stream, target, 48, 48, true) != kPictLoaded;
    return true;
}

bool LoadTheBomb(const void* refused)
{
    cBufWrapperIO stream(BytesOf(CoefficientBomb()));
    *static_cast<bool*>(const_cast<void*>(refused)) = !cPictJPEG().Load(&stream);
    return true;
}

TEST(Jpeg, KeepsTheCoefficientsOfAFileInBoundedMemory)
{
    ASSERT_GT(CoefficientBomb().size(), 900'000u);
    bool refused = false;
    for (const auto load : {LoadTheBombsThumbnail, LoadTheBomb}) {
        const long peak = PeakMemoryOfChild(load, &refused);
        EXPECT_TRUE(peak >= 0 && peak < 64'000) << peak << " kB";
    }
    EXPECT_TRUE(LoadTheBomb(&refused) && refused);

    // A colour photo of 6000 x 4000 pixels, whose coefficients take 72 MB, from a small file.
    const std::string photo = RunTool("convert rose: -resize 6000x4000! ppm:- | cjpeg -progressive");
    const auto thumbnail = [](const std::string& file) {
        cBufWrapperIO stream(BytesOf(file));
        cPictDummy target;
        EXPECT_EQ(LoadIntoPicture(&stream, target, 48, 48, true), kPictLoaded);
        return ImageOf(target);
    };
    EXPECT_TRUE(SameImage(thumbnail(photo), thumbnail(RunTool("djpeg -dct int -nosmooth | convert - png:-", photo))));
}

// A picture's size is known from its frame header, also where its blocks would cost more than its data pays for: only
// the load is refused.
TEST(Jpeg, NamesTheSizeOfAPictureThatItMayNotLoad)
{
    const struct {
        const char* name;
        std::string file;
        int64_t side;
    } files[] = {
        {"a smooth progressive picture", RunTool("jpegtran -progressive", LargeSmoothPicture()), 8200},
        {"a coefficient bomb", CoefficientBomb(), 22000},
        {"a smaller one padded in comments",
         PaddedWithComments(OneBitProgressive(8000, "b''.join(ac_scan(k, k) for k in range(1, 15))"), 3'000'000), 8000},
    };
    for (const auto& [name, file, side] : files) {
        cBufWrapperIO stream(BytesOf(file));
        sPictInfo info;
        const auto decoder = CreatePictureDecoder(stream, &info);
        EXPECT_EQ(decoder ? decoder->FormatId() : -1, kPictFormatJPEG) << name;
        EXPECT_EQ(std::pair(info.width, info.height), std::pair(side, side)) << name;

        const auto props = CreateFileObjectProps(&stream);
        EXPECT_STREQ(props ? props->MimeType() : "", "image/jpeg") << name;
        if (props && stream.Seek(0) && props->Read(&stream, false)) {
            for (const int id : {kFilePropWidth, kFilePropHeight})
                EXPECT_EQ(props->IntProp(id) ? *props->IntProp(id) : 0, side) << name;
        }

        ASSERT_TRUE(stream.Seek(0));
        EXPECT_FALSE(cPictJPEG().Load(&stream)) << name;
    }
}

// The data of a progressive file's scans is counted before they are decoded; the stream goes back to them, also where
// the file lies inside another.
TEST(Jpeg, ReadsAFileInsideAStreamFromItsPosition)
{
    // Larger than what the reader takes of the stream at once.
    const std::string file = Encode("-progressive", "1200x900");
    ASSERT_GT(file.size(), 20'000u);
    const std::string container = std::string(70'000, 'x') + file + std::string(50'000, 'y');
    cBufWrapperIO stream(BytesOf(container));
    ASSERT_TRUE(stream.Seek(70'000));
    cPictJPEG picture;
    ASSERT_TRUE(picture.Load(&stream));
    EXPECT_TRUE(SameImage(ImageOf(picture), DecodeWithDjpeg(file)));
}

namespace {

// 4000 x 4000 grey pixels, with an AC scan for each of the first `coefficients`, each of which visits every block.
std::string ManyScans(int coefficients)
{
    return OneBitProgressive(4000,
                             "b''.join(ac_scan(k, k) for k in range(1, " + std::to_string(coefficients) + " + 1))");
}

} // namespace

// However many scans the bound for each coefficient lets through, together they visit each block a few dozen times.
TEST(Jpeg, BoundsTheTimeThatTheScansOfAPictureTake)
{
    for (const auto& [coefficients, loaded] : {std::pair{30, true}, {63, false}}) {
        const std::string file = ManyScans(coefficients);
        cBufWrapperIO stream(BytesOf(file));
        cPictDummy target;
        EXPECT_EQ(LoadIntoPicture(&stream, target, 48, 48, true) == kPictLoaded, loaded) << coefficients;
    }
}

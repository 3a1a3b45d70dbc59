#include "base/byte_order.h"
#include "picture/formats/dicom/dicom.h"
#include "picture/test_image.h"
#include "support/files.h"
#include "support/tools.h"
#include "system/io/buf_wrapper_io.h"

#include <set>

using namespace std::string_literals;

namespace {

const std::string kSamples = "/usr/lib/python3/dist-packages/pydicom/data/test_files/";

std::string Sample(const std::string& name)
{
    return ReadWholeFile(kSamples + name + ".dcm");
}

// Runs a DCMTK converter.
std::string Converted(const std::string& command, const std::string& file)
{
    const cTempFolder folder;
    WriteWholeFile(folder / "in", file);
    RunTool(command + " " + folder / "in " + folder / "out");
    return ReadWholeFile(folder / "out");
}

// pydicom's samples, as `change` leaves the array `a`.
sTestImage DecodeWithPydicom(const std::string& file, const std::string& change)
{
    const std::string pnm = RunPython(R"(
import io, sys, pydicom
a = pydicom.dcmread(io.BytesIO(sys.stdin.buffer.read())).pixel_array
size = a.itemsize
a = a.astype(f'u{size}').astype(float)
top = 256 ** size - 1
stretched = (a - a.min()) * (top / (a.max() - a.min()))
a = )" + change + R"(
sys.stdout.buffer.write(b'P%d %d %d %d\n' % (a.ndim + 3, a.shape[1], a.shape[0], top) + a.astype(f'>u{size}').tobytes())
)",
                                      file);
    return DecodeWithImageMagick(pnm, "", pnm.find(" 65535\n") < 32);
}

template <typename T>
std::string Number(T value)
{
    std::string bytes(sizeof value, 0);
    StoreInteger(bytes.data(), value, std::endian::little);
    return bytes;
}

std::string Tag(uint16_t group, uint16_t element)
{
    return Number(group) + Number(element);
}

constexpr uint32_t kUndefined = 0xFFFFFFFF;
const std::string kPreamble = std::string(128, 0) + "DICM";

// The elements of a grey image of one row and 8 bits.
std::string Description(uint16_t columns, uint16_t bitsStored = 8)
{
    std::string elements;
    for (const auto& [element, value] :
         {std::pair<uint16_t, uint16_t>{2, 1}, {0x10, 1}, {0x11, columns}, {0x100, 8}, {0x101, bitsStored}})
        elements += Tag(0x28, element) + "US\2\0"s + Number(value);
    return elements;
}

std::string PixelData(const std::string& value, bool undefinedLength = false)
{
    return Tag(0x7FE0, 0x10) + "OB\0\0"s + Number<uint32_t>(undefinedLength ? kUndefined : value.size()) + value;
}

std::string Sequence(const std::string& item)
{
    return Tag(0x88, 0x200) + "SQ\0\0"s + Number(kUndefined) + Tag(0xFFFE, 0xE000) + Number(kUndefined) + item +
           Tag(0xFFFE, 0xE00D) + Number(0) + Tag(0xFFFE, 0xE0DD) + Number(0);
}

std::vector<int> Greys(cPictBase& picture)
{
    std::vector<int> greys;
    for (const uint32_t pixel : picture.Row(0))
        greys.push_back(ChannelOf(pixel, kGreenChannel));
    return greys;
}

} // namespace

TEST(Dicom, NativeFramesEqualPydicom)
{
    for (const char* name : {"CT_small", "MR_small"}) {
        const sTestImage expected = DecodeWithPydicom(Sample(name), "stretched");
        const std::string legacy = Converted("dcmconv +ti -F", Sample(name));
        EXPECT_EQ(FormatOf(Sample(name)), kPictFormatDICOM);
        EXPECT_EQ(FormatOf(legacy), kPictFormatDICOMLegacy);
        EXPECT_TRUE(SameImage(DecodeImage(Sample(name)), expected)) << name;
        EXPECT_TRUE(SameImage(DecodeImage(legacy), expected)) << name;
    }
    for (const char* layout : {"dcmdjpeg +px", "dcmdjpeg +pl"}) {
        const std::string file = Converted(layout, Sample("SC_rgb_jpeg_gdcm"));
        EXPECT_TRUE(SameImage(DecodeImage(file), DecodeWithPydicom(file, "a"))) << layout;
    }
}

TEST(Dicom, CompressedFramesAreFound)
{
    for (const char* name : {"SC_rgb_jpeg_gdcm", "SC_rgb_jpeg_dcmtk"}) {
        const sTestImage expected = DecodeWithPydicom(Converted("dcmdjpeg", Sample(name)), "stretched");
        EXPECT_TRUE(SameImage(DecodeImage(Sample(name)), expected)) << name;
    }
    const std::string file = Sample("J2K_pixelrep_mismatch");
    const auto codestream = DecodeImage(file.substr(file.find("\xFF\x4F\xFF\x51")));
    EXPECT_TRUE(SameImage(DecodeImage(file), codestream.value()));
}

TEST(Dicom, LosslessJpegGivesTheSourceWithEveryPredictor)
{
    const auto decode = [](const std::string& options) {
        const std::string file = Converted("dcmcjpeg +el " + options, Sample("CT_small"));
        return DecodeImage(file.substr(file.find("\xFF\xD8\xFF")));
    };
    const sTestImage source = DecodeWithPydicom(Sample("CT_small"), "a");
    for (int predictor = 1; predictor <= 7; ++predictor)
        EXPECT_TRUE(SameImage(decode("+sv " + std::to_string(predictor)), source)) << predictor;
    EXPECT_TRUE(SameImage(decode("+sv 4 +pt 3"), DecodeWithPydicom(Sample("CT_small"), "a // 8 * 8")));
}

TEST(Dicom, ACompressedFrameHasTheThumbnailOfTheNativeOne)
{
    const auto thumbnail = [](const std::string& file, int box) {
        cBufWrapperIO stream(BytesOf(file));
        cPictDummy target;
        EXPECT_TRUE(cPictDICOM().LoadFrameScaled(&stream, target, box, box, 0, true, 0));
        EXPECT_EQ(target.Width(), std::min(box, 128));
        EXPECT_FALSE(target.IsDeep());
        return ImageOf(target);
    };
    const std::string compressed = Converted("dcmcjpeg", Sample("CT_small"));
    for (const int box : {16, 500})
        EXPECT_TRUE(SameImage(thumbnail(compressed, box), thumbnail(Sample("CT_small"), box), 1));
}

TEST(Dicom, OtherKindsOfFileAreRefusedCleanly)
{
    std::set<std::string> decoded;
    for (const auto& path : SampleFiles(kSamples + "*.dcm"))
        if (DecodeImage(ReadWholeFile(path)))
            decoded.insert(path);
    EXPECT_TRUE(decoded.contains(kSamples + "CT_small.dcm"));
    for (const char* name : {"MR_small_bigendian", "MR_small_implicit", "MR_small_RLE", "MR_small_jpeg_ls_lossless",
                             "MR_truncated", "rtdose", "rtplan"})
        EXPECT_FALSE(decoded.contains(kSamples + name + ".dcm")) << name;
}

TEST(Dicom, AnIconComesBeforeTheFramesOfTheMainImage)
{
    const std::string file = kPreamble + Description(2) + Sequence(Description(2, 7) + PixelData("\x14\x47")) +
                             PixelData("\1\2\x14\x78\7\7");
    cBufWrapperIO stream(BytesOf(file));
    cPictDICOM picture;
    const std::vector<int> frames[] = {{0, 255}, {0, 1}, {0, 100}, {7, 7}};
    ASSERT_EQ(picture.FrameCount(&stream), 4);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(picture.LoadFrame(&stream, i));
        EXPECT_EQ(Greys(picture), frames[i]);
    }
    EXPECT_FALSE(picture.LoadFrame(&stream, 4));
}

TEST(Dicom, AFaultyFileStaysRefused)
{
    std::string nested = Description(2) + PixelData("ab");
    for (int depth = 0; depth < 65; ++depth)
        nested = Sequence(nested);
    const std::pair<const char*, std::string> cases[] = {
        {"stray bytes", Description(2) + PixelData("ab") + "xyz"},
        {"elements out of order", PixelData("ab") + Description(2)},
        {"no columns", Description(0) + PixelData("ab")},
        {"more bits stored than allocated", Description(2, 9) + PixelData("ab")},
        {"undefined length, which is never native", Description(2) + PixelData("abcd", true)},
        {"deep nesting", nested},
    };
    for (const auto& [fault, elements] : cases) {
        const std::string file = kPreamble + elements;
        cBufWrapperIO stream(BytesOf(file));
        cPictDICOM picture;
        for (int attempt = 0; attempt < 2; ++attempt)
            EXPECT_FALSE(picture.Load(&stream)) << fault;
    }
}

/*
 * Tests the DICOM reader against pydicom, DCMTK and ImageMagick, then against small files
 * assembled byte by byte. Converted passes a file through a DCMTK tool to get another encoding of
 * the same picture, and DecodeWithPydicom supplies references. The hand-made files are joined from
 * kPreamble, Description, PixelData and Sequence, and the order of these parts matters. The last
 * test checks that the thumbnail of a large wrapped JPEG stays cheap in memory.
 */
#include "base/byte_order.h"
#include "picture/fitted_loading.h"
#include "picture/formats/dicom/dicom.h"
#include "picture/test_image.h"
#include "support/files.h"
#include "support/tools.h"
#include "system/io/buf_wrapper_io.h"

#include <map>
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
    // The script reads the samples as unsigned, so a 16-bit -1 becomes 65535, and offers `change`
    // two arrays: `a` as stored, and `stretched`, with the lowest value moved to 0 and the highest
    // to the top of the range. Two dimensions give P5, a grey image, and three give P6, colour.
    // PNM wants 16-bit samples big-endian, hence the last conversion.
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
    // A maximum of 65535 in the header marks 16-bit samples. The bound of 32 keeps pixel bytes
    // that happen to look the same from counting, and a failed find is far above it.
    return DecodeWithImageMagick(pnm, "", pnm.find(" 65535\n") < 32);
}

template <typename T>
std::string Number(T value)
{
    // The argument's type sets the length: Number(0) is four bytes, while a uint16_t of 2 is the
    // two bytes 2 and 0.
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
    // Samples per pixel, rows, columns, bits allocated and bits stored, in the ascending order of
    // tags that DICOM requires. Each value is of type US, with a 16-bit length of 2.
    for (const auto& [element, value] :
         {std::pair<uint16_t, uint16_t>{2, 1}, {0x10, 1}, {0x11, columns}, {0x100, 8}, {0x101, bitsStored}})
        elements += Tag(0x28, element) + "US\2\0"s + Number(value);
    return elements;
}

std::string PixelData(const std::string& value, bool undefinedLength = false)
{
    // OB is followed by two reserved bytes and a 32-bit length, unlike US above. undefinedLength
    // changes only the length field; the value is appended as it is, without item structure.
    return Tag(0x7FE0, 0x10) + "OB\0\0"s + Number<uint32_t>(undefinedLength ? kUndefined : value.size()) + value;
}

std::string Sequence(const std::string& item)
{
    // Sequence and item both have undefined length, so each ends at its own delimiter: FFFE,E00D
    // for the item, FFFE,E0DD for the sequence. That lets sequences nest without computing sizes.
    // The tag 0088,0200 is the icon image sequence.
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
        // Writes the bare data set in implicit VR, without preamble and meta group, which is the
        // form recognised as legacy.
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
        // DCMTK decompresses the file first, so that pydicom only has to read native pixels.
        const sTestImage expected = DecodeWithPydicom(Converted("dcmdjpeg", Sample(name)), "a");
        EXPECT_TRUE(SameImage(DecodeImage(Sample(name)), expected)) << name;
    }
    // A colour image has no window: its pixels are the JPEG's, whatever range they span.
    const std::string jpeg = RunTool("convert rose: +level 20%,70% jpg:-");
    const auto expected = DecodeWithImageMagick(RunTool("djpeg -dct int -nosmooth", jpeg));
    EXPECT_TRUE(SameImage(DecodeImage(Converted("img2dcm", jpeg)), expected, 1));
    const std::string file = Sample("J2K_pixelrep_mismatch");
    // FF4F FF51 starts a JPEG 2000 codestream. Decoding from there must give the same picture as
    // the whole file, which shows that the frame was found and its values left alone.
    const auto codestream = DecodeImage(file.substr(file.find("\xFF\x4F\xFF\x51")));
    EXPECT_TRUE(SameImage(DecodeImage(file), codestream.value()));
}

TEST(Dicom, LosslessJpegGivesTheSourceWithEveryPredictor)
{
    const auto decode = [](const std::string& options) {
        // Cuts the JPEG out of the DICOM file at its FF D8 FF start, so the frame is decoded
        // without the reader's stretching. That is why the reference below is `a` and not
        // `stretched`.
        const std::string file = Converted("dcmcjpeg +el " + options, Sample("CT_small"));
        return DecodeImage(file.substr(file.find("\xFF\xD8\xFF")));
    };
    const sTestImage source = DecodeWithPydicom(Sample("CT_small"), "a");
    for (int predictor = 1; predictor <= 7; ++predictor)
        EXPECT_TRUE(SameImage(decode("+sv " + std::to_string(predictor)), source)) << predictor;
    // A point transform of 3 drops the three low bits before coding: 13 comes back as 13 // 8 * 8
    // = 8.
    EXPECT_TRUE(SameImage(decode("+sv 4 +pt 3"), DecodeWithPydicom(Sample("CT_small"), "a // 8 * 8")));
}

TEST(Dicom, ACompressedFrameHasTheThumbnailOfTheNativeOne)
{
    const auto thumbnail = [](const std::string& file, int box) {
        cBufWrapperIO stream(BytesOf(file));
        cPictDummy target;
        EXPECT_TRUE(cPictDICOM().LoadFrameScaled(&stream, target, box, box, 0, true, 0));
        // The sample is 128 pixels wide: box 16 shrinks it, while box 500 must not enlarge it.
        EXPECT_EQ(target.Width(), std::min(box, 128));
        EXPECT_FALSE(target.IsDeep());
        return ImageOf(target);
    };
    const std::string compressed = Converted("dcmcjpeg", Sample("CT_small"));
    for (const int box : {16, 500})
        EXPECT_TRUE(SameImage(thumbnail(compressed, box), thumbnail(Sample("CT_small"), box), 1));
}

// Every sample of pydicom: decoded, or refused for the reason given. A change of either is seen here.
TEST(Dicom, EverySampleIsDecodedOrRefusedForItsReason)
{
    constexpr const char* kDecoded = "";
    // The reasons are not checked themselves: the test compares whether an image came out, and
    // prints the reason if one appears where a refusal was expected.
    const std::map<std::string, const char*> outcomes = {
        {"693_J2KI", "an empty offset table"},
        {"CT_small", kDecoded},
        {"ExplVR_BigEnd", "big-endian"},
        {"ExplVR_BigEndNoMeta", "no preamble"},
        {"ExplVR_LitEndNoMeta", "no preamble"},
        {"GDCMJ2K_TextGBR", "an empty offset table"},
        {"J2K_pixelrep_mismatch", kDecoded},
        {"JPEG-lossy", "12-bit JPEG"},
        {"JPEG2000-embedded-sequence-delimiter", "an empty offset table"},
        {"JPEG2000", "an empty offset table"},
        {"JPGExtended", "12-bit JPEG"},
        {"MR_small", kDecoded},
        {"MR_small_RLE", "RLE"},
        {"MR_small_bigendian", "big-endian"},
        {"MR_small_expb", "big-endian"},
        {"MR_small_implicit", "implicit VR behind a preamble"},
        {"MR_small_jp2klossless", "an empty offset table"},
        {"MR_small_jpeg_ls_lossless", "JPEG-LS"},
        {"MR_small_padded", "more pixel data than the image holds"},
        {"MR_truncated", "cut pixel data"},
        {"SC_jpeg_no_color_transform", kDecoded},
        {"SC_jpeg_no_color_transform_2", kDecoded},
        {"SC_rgb_dcmtk_+eb+cr", kDecoded},
        {"SC_rgb_dcmtk_+eb+cy+n1", kDecoded},
        {"SC_rgb_dcmtk_+eb+cy+n2", kDecoded},
        {"SC_rgb_dcmtk_+eb+cy+np", kDecoded},
        {"SC_rgb_dcmtk_+eb+cy+s2", kDecoded},
        {"SC_rgb_dcmtk_+eb+cy+s4", kDecoded},
        {"SC_rgb_gdcm_KY", "an empty offset table"},
        {"SC_rgb_jpeg", "an empty offset table"},
        {"SC_rgb_jpeg_app14_dcmd", kDecoded},
        {"SC_rgb_jpeg_dcmd", "implicit VR behind a preamble"},
        {"SC_rgb_jpeg_dcmtk", kDecoded},
        {"SC_rgb_jpeg_gdcm", kDecoded},
        {"SC_rgb_jpeg_lossy_gdcm", kDecoded},
        {"SC_rgb_rle", "RLE"},
        {"SC_rgb_rle_16bit", "RLE"},
        {"SC_rgb_rle_16bit_2frame", "RLE"},
        {"SC_rgb_rle_2frame", "RLE"},
        {"SC_rgb_rle_32bit", "RLE"},
        {"SC_rgb_rle_32bit_2frame", "RLE"},
        {"SC_rgb_small_odd", "odd-size padded data"},
        {"SC_rgb_small_odd_jpeg", kDecoded},
        {"SC_ybr_full_422_uncompressed", "native YBR_FULL_422"},
        {"UN_sequence", "no image"},
        {"badVR", "32 bits"},
        {"empty_charset_LEI", "no image"},
        {"image_dfl", "deflated"},
        {"liver_1frame", "1 bit allocated"},
        {"liver_expb_1frame", "big-endian"},
        {"meta_missing_tsyntax", "no transfer syntax"},
        {"nested_priv_SQ", "no image"},
        {"no_meta", "no preamble"},
        {"no_meta_group_length", "no image"},
        {"priv_SQ", "no image"},
        {"reportsi", "no image"},
        {"reportsi_with_empty_number_tags", "no image"},
        {"rtdose", "32 bits"},
        {"rtdose_1frame", "32 bits"},
        {"rtdose_expb", "big-endian"},
        {"rtdose_expb_1frame", "big-endian"},
        {"rtdose_rle", "RLE"},
        {"rtdose_rle_1frame", "RLE"},
        {"rtplan", "no image"},
        {"rtplan_truncated", "no image"},
        {"rtstruct", "no preamble"},
        {"test-SR", "no image"},
        {"waveform_ecg", "no image"},
    };
    std::set<std::string> names;
    for (const auto& path : SampleFiles(kSamples + "*.dcm"))
        names.insert(path.substr(kSamples.size(), path.size() - kSamples.size() - 4));
    // Catches samples that are listed but not installed; the lookup below names those that are
    // installed but not listed.
    EXPECT_EQ(names.size(), outcomes.size());
    for (const std::string& name : names) {
        const auto outcome = outcomes.find(name);
        ASSERT_NE(outcome, outcomes.end()) << name << " is new";
        EXPECT_EQ(DecodeImage(Sample(name)).has_value(), *outcome->second == 0)
            << name << (*outcome->second ? std::string(" should be refused: ") + outcome->second : " should decode");
    }
}

TEST(Dicom, AnIconComesBeforeTheFramesOfTheMainImage)
{
    // The icon sits in a sequence ahead of the main pixel data and becomes frame 0: its 20 and 71,
    // with 7 bits stored, spread to 0 and 255. The main image has one row of two 8-bit columns, so
    // its six bytes make three frames, though no element gives their number. These are only
    // shifted by their lowest value: 1 and 2 give 0 and 1, 20 and 120 give 0 and 100, and the flat
    // 7, 7 stays.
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
    // 65 sequences around a small image, to go past the depth that the reader follows.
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
        // The second attempt uses the same object and stream, so a failed first parse must not
        // leave state that lets the next load succeed.
        for (int attempt = 0; attempt < 2; ++attempt)
            EXPECT_FALSE(picture.Load(&stream)) << fault;
    }
}

namespace {

// 8000 x 6000 grey pixels as a baseline JPEG, alone and inside a DICOM file. Black and white bands at the ends give
// the thumbnail the whole range, which the file's reader stretches to.
const std::pair<std::string, std::string>& LargeJpegAndDicom()
{
    // Built on first use and then kept, as both the memory check and the comparison need the pair
    // and making it is costly at this size.
    static const std::pair<std::string, std::string> files = [] {
        const std::string jpeg =
            RunTool("convert -size 8000x6000 gradient: -level 10%,90% -depth 8 pgm:- | cjpeg -quality 80");
        return std::pair(jpeg, Converted("img2dcm", jpeg));
    }();
    return files;
}

bool LoadTheDicomThumbnail(const void*)
{
    cBufWrapperIO stream(BytesOf(LargeJpegAndDicom().second));
    cPictDummy target;
    return LoadIntoPicture(&stream, target, 48, 48, true) == kPictLoaded;
}

} // namespace

// A thumbnail of a large DICOM file costs what one of the JPEG inside it costs, and shows the same.
TEST(Dicom, AThumbnailOfAWrappedJpegIsDecodedReduced)
{
    const auto& [jpeg, dicom] = LargeJpegAndDicom();
    const long peak = PeakMemoryOfChild(LoadTheDicomThumbnail, nullptr);
    // The full picture has 48 million pixels: 48 MB at one byte each, 192 MB at four. A limit of
    // 64 MB therefore rules out holding it in 32-bit pixels. A negative peak fails too.
    EXPECT_TRUE(peak >= 0 && peak < 64'000) << peak << " kB";
    const auto thumbnail = [](const std::string& file) {
        cBufWrapperIO stream(BytesOf(file));
        cPictDummy target;
        EXPECT_EQ(LoadIntoPicture(&stream, target, 48, 48, true), kPictLoaded);
        return ImageOf(target);
    };
    EXPECT_TRUE(SameImage(thumbnail(dicom), thumbnail(jpeg), 1));
}

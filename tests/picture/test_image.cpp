/*
 * Brings pictures decoded by the program and by ImageMagick into one form, so that tests can
 * compare them sample by sample. DecodeImage passes its decoder's result through ImageOf,
 * DecodeWithImageMagick fills the same structure from the tool's output, and SameImage reports the
 * first difference.
 */
#include "picture/test_image.h"

#include "picture/picture_factory.h"
#include "support/files.h"
#include "support/tools.h"
#include "system/io/buf_wrapper_io.h"

#include <glob.h>
#include <sstream>

sTestImage ImageOf(const cPictBase& picture)
{
    sTestImage image{picture.Width(), picture.Height(), picture.IsDeep(), {}};
    // A picture without pixels keeps its size but has no samples, so SameImage tells it from a
    // decoded one by the sample count.
    if (!picture.Pixels() && !picture.DeepPixels())
        return image;
    // Pictures store their bottom row first, so the rows are walked backwards: with 2 x 3 pixels,
    // copying starts at index 4.
    for (int64_t y = image.height - 1; y >= 0; --y)
        for (int64_t at = y * image.width; at < (y + 1) * image.width; ++at)
            for (const int channel : {kRedChannel, kGreenChannel, kBlueChannel, kAlphaChannel})
                image.samples.push_back(image.deep ? ChannelOf(picture.DeepPixels()[at], channel)
                                                   : ChannelOf(picture.Pixels()[at], channel));
    return image;
}

std::optional<sTestImage> DecodeImage(std::string_view bytes)
{
    cBufWrapperIO stream(BytesOf(bytes));
    sPictInfo info;
    const auto decoder = CreatePictureDecoder(stream, &info);
    // Recognition may have moved the stream, so loading starts again from the first byte.
    if (!decoder || !stream.Seek(0) || !decoder->Load(&stream))
        return std::nullopt;
    return ImageOf(*decoder);
}

int FormatOf(std::string_view bytes)
{
    cBufWrapperIO stream(BytesOf(bytes));
    sPictInfo info;
    const auto decoder = CreatePictureDecoder(stream, &info);
    return decoder ? decoder->FormatId() : -1;
}

sTestImage DecodeWithImageMagick(std::string_view bytes, const std::string& format, bool deep)
{
    // For the format "tga" this gives tga:-[0], the first image on standard input. The quotes keep
    // the shell from taking the brackets as a pattern.
    const std::string input = ShellQuote((format.empty() ? "" : format + ":") + "-[0]");
    std::istringstream out(RunTool("convert " + input + " -format '%w %h\\n' -write info:- -endian MSB -depth " +
                                       (deep ? "16" : "8") + " rgba:-",
                                   bytes));
    sTestImage image;
    image.deep = deep;
    out >> image.width >> image.height;
    // Takes the newline after the height, which >> leaves behind and which would otherwise become
    // the first sample, 10.
    out.get();
    for (int high; (high = out.get()) != EOF;)
        image.samples.push_back(deep ? high << 8 | out.get() : high);
    return image;
}

testing::AssertionResult SameImage(const std::optional<sTestImage>& ours, const sTestImage& expected, int tolerance)
{
    if (!ours)
        return testing::AssertionFailure() << "not decoded";
    if (ours->width != expected.width || ours->height != expected.height || ours->deep != expected.deep ||
        ours->samples.size() != expected.samples.size())
        return testing::AssertionFailure() << ours->width << " x " << ours->height << (ours->deep ? " deep" : "")
                                           << " in place of " << expected.width << " x " << expected.height;
    // Equal sizes and counts were checked above, so one index serves both. At a width of 2, sample
    // 13 is G of (1, 1).
    for (size_t i = 0; i < expected.samples.size(); ++i)
        if (std::abs(ours->samples[i] - expected.samples[i]) > tolerance)
            return testing::AssertionFailure()
                   << "RGBA"[i % 4] << " of (" << i / 4 % expected.width << ", " << i / 4 / expected.width << ") is "
                   << ours->samples[i] << " in place of " << expected.samples[i];
    return testing::AssertionSuccess();
}

std::vector<std::string> SampleFiles(const std::string& pattern)
{
    glob_t found;
    if (glob(pattern.c_str(), GLOB_BRACE, nullptr, &found) != 0)
        throw std::runtime_error("no file matches " + pattern);
    std::vector<std::string> paths(found.gl_pathv, found.gl_pathv + found.gl_pathc);
    globfree(&found);
    return paths;
}

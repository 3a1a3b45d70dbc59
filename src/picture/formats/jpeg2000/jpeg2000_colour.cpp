/*
 * Turns the decoded sample planes of an image into packed pixels, a row at a time. The constructor
 * checks the components and settles on one conversion, kept as a member pointer that stays null
 * when none fits. ConvertRow gathers one sample of each component for a pixel, brings it into the
 * range from 0 to the component's maximum, and hands the set to that conversion. The pointer is
 * called unchecked, so IsSupported must hold before rows are asked for.
 */
#include "picture/formats/jpeg2000/jpeg2000_colour.h"

#include "base/byte_reader.h"

namespace {

constexpr int kByteBits = 8;
constexpr int kByteMax = 255;
constexpr uint32_t kHighestPrecision = 32;

// ConvertRow divides by dx and dy and takes 1 from the unsigned w and h, so a zero in any of them
// must be turned away here.
bool IsUsable(const opj_image_comp_t& component)
{
    return component.data && component.w > 0 && component.h > 0 && component.dx > 0 && component.dy > 0 &&
           component.prec > 0 && component.prec <= kHighestPrecision;
}

template <typename Number>
unsigned ClampToByte(Number value)
{
    // The clamp comes before the cast, as a negative double has no defined conversion to unsigned.
    return static_cast<unsigned>(std::clamp<Number>(value, 0, kByteMax));
}

// The inverse of the cube-root curve of CIE Lab.
double LabToLinear(double f)
{
    return f > 0.2068965517241379 ? f * f * f : (f - 0.1379310344827586) * 0.1284185493460166;
}

} // namespace

cJpeg2000Colours::cJpeg2000Colours(const opj_image_t& image, eJpeg2000Form form)
    : m_image(image), m_components(image.comps, image.comps ? image.numcomps : 0)
{
    // The test for emptiness comes first because all_of holds for an empty range and Precision(0)
    // reads the first component.
    if (!m_components.empty() && std::ranges::all_of(m_components, IsUsable) && Precision(0) >= kByteBits)
        m_toPixel = ChooseConversion(form);
}

cJpeg2000Colours::Conversion cJpeg2000Colours::ChooseConversion(eJpeg2000Form form)
{
    // A bare codestream names no colour space, whatever the codec guesses.
    const auto space = form == eJpeg2000Form::File ? m_image.color_space : OPJ_CLRSPC_UNSPECIFIED;
    // The codec has no value for Lab, and hands over its parameters as a profile without a length.
    const bool isLab = m_image.icc_profile_buf && m_image.icc_profile_len == 0;
    const size_t count = m_components.size();
    if (isLab)
        return (count == 3 || count == 4) && ReadLabAxes() ? &cJpeg2000Colours::FromLab : nullptr;
    // Refusing more than four components also keeps ConvertRow within the four places of Samples.
    switch (count) {
    case 1:
        return &cJpeg2000Colours::FromGrey;
    case 3:
        return space == OPJ_CLRSPC_SYCC ? &cJpeg2000Colours::FromYCbCr : &cJpeg2000Colours::FromRgb;
    case 4:
        return space == OPJ_CLRSPC_CMYK ? &cJpeg2000Colours::FromCmyk : &cJpeg2000Colours::FromRgb;
    default:
        return nullptr;
    }
}

bool cJpeg2000Colours::ReadLabAxes()
{
    constexpr uint32_t kLabSpace = 14;
    constexpr uint32_t kDefaultsMarker = 0x44454600;
    constexpr size_t kParameterWords = 9;
    cByteReader in(m_image.icc_profile_buf, kParameterWords * sizeof(uint32_t), std::endian::native);
    if (in.U32() != kLabSpace)
        return false;
    // With the marker, 8-bit components get offsets of 128 and 128 * 3 / 4 = 96. Otherwise three
    // pairs follow, and the braces ensure that each range is read before its offset.
    if (in.U32() == kDefaultsMarker)
        m_labAxes = {{{100, 0}, {170, double(Middle(1))}, {200, double(Middle(2) * 3 / 4)}}};
    else
        for (sLabAxis& axis : m_labAxes)
            axis = {double(in.U32()), double(in.U32())};
    return true;
}

void cJpeg2000Colours::ConvertRow(uint32_t row, std::span<uint32_t> pixels) const
{
    Samples samples{};
    for (uint32_t column = 0; column < pixels.size(); ++column) {
        for (size_t i = 0; i < m_components.size(); ++i) {
            const opj_image_comp_t& component = m_components[i];
            // A subsampled component repeats its samples: with a dx of 2, columns 4 and 5 both
            // take sample 2. Past its end, the last one is repeated.
            const size_t y = std::min(row / component.dy, component.h - 1);
            const size_t x = std::min(column / component.dx, component.w - 1);
            // Signed samples move up by half the range: at 8 bits, -128 becomes 0 and 127 becomes
            // 255.
            const int64_t sample = component.data[y * component.w + x] + (component.sgnd ? Middle(i) : 0);
            samples[i] = std::clamp<int64_t>(sample, 0, Maximum(i));
        }
        pixels[column] = (this->*m_toPixel)(samples);
    }
}

unsigned cJpeg2000Colours::ToByte(const Samples& samples, int component) const
{
    const int excess = Precision(component) - kByteBits;
    // Deeper samples lose their low bits, so 4095 of 12 bits gives 255; shallower ones are scaled,
    // so 16 of 5 bits gives 16 * 255 / 31 = 131.
    return excess >= 0 ? samples[component] >> excess : samples[component] * kByteMax / Maximum(component);
}

unsigned cJpeg2000Colours::Alpha(const Samples& samples) const
{
    return m_components.size() > kAlphaChannel ? ToByte(samples, kAlphaChannel) : kByteMax;
}

uint32_t cJpeg2000Colours::FromGrey(const Samples& samples) const
{
    return GreyPixel(ToByte(samples, 0));
}

uint32_t cJpeg2000Colours::FromRgb(const Samples& samples) const
{
    return MakePixel(ToByte(samples, 0), ToByte(samples, 1), ToByte(samples, 2), Alpha(samples));
}

uint32_t cJpeg2000Colours::FromYCbCr(const Samples& samples) const
{
    // Chroma may differ from luma in depth: a 4-bit 12 beside 8-bit luma becomes (12 - 8) * (128 /
    // 8) = 64.
    const auto inLumaScale = [&](int component) {
        return float(samples[component] - Middle(component)) * (float(Middle(0)) / float(Middle(component)));
    };
    const auto lumaPlus = [&](float difference) {
        // The sum is made at luma's depth and may pass either end, hence the clamp. The
        // constructor's demand for 8 bits keeps the shift from being negative.
        return ClampToByte((samples[0] + static_cast<int64_t>(difference)) >> (Precision(0) - kByteBits));
    };
    const float cb = inLumaScale(1), cr = inLumaScale(2);
    return MakePixel(lumaPlus(1.402f * cr), lumaPlus(-(0.34414f * cb + 0.71414f * cr)), lumaPlus(1.772f * cb));
}

uint32_t cJpeg2000Colours::FromCmyk(const Samples& samples) const
{
    constexpr int kBlack = 3;
    const auto lightPassing = [&](int ink) { return double(Maximum(ink) - samples[ink]) / Maximum(ink); };
    // Ink and black each dim the channel: either at its maximum gives 0, both at 0 give 255.
    const auto channel = [&](int ink) { return ClampToByte(kByteMax * lightPassing(ink) * lightPassing(kBlack)); };
    return MakePixel(channel(0), channel(1), channel(2));
}

// Through XYZ to linear sRGB; no transfer curve is applied.
uint32_t cJpeg2000Colours::FromLab(const Samples& samples) const
{
    const auto axis = [&](int component) {
        // With the default second axis at 8 bits, sample 128 gives 0, and 0 and 255 give about
        // -85.3 and 84.7.
        const auto [range, offset] = m_labAxes[component];
        return -(range * offset) / Maximum(component) + samples[component] * range / Maximum(component);
    };
    // A lightness of 100 makes fy about 1 and y about 255, so the results are already in byte
    // scale and need only 0.5 for rounding.
    const double fy = (axis(0) + 16) * 0.0086206896551724;
    const double x = 235.875 * LabToLinear(fy + axis(1) * 0.002);
    const double y = 255.0 * LabToLinear(fy);
    const double z = 266.03895 * LabToLinear(fy - axis(2) * 0.005);
    return MakePixel(ClampToByte(3.240479 * x - 1.53715 * y - 0.498535 * z + 0.5),
                     ClampToByte(-0.969256 * x + 1.875992 * y + 0.041556 * z + 0.5),
                     ClampToByte(0.055648 * x - 0.204043 * y + 1.057311 * z + 0.5), Alpha(samples));
}

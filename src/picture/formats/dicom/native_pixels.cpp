/*
 * Turns stored samples into pixels in two stages: Start opens the planes and settles the offset
 * and factor, then each ReadRow continues where the last one stopped. Grey is therefore read
 * twice, once to measure it and once to give it out.
 */
#include "picture/formats/dicom/native_pixels.h"

#include "picture/pixel.h"

bool cDICOMNativePixels::Start(bool stretchesFullBytes)
{
    const bool isGrey = m_frame.samplesPerPixel == 1;
    if (!isGrey && m_frame.samplesPerPixel != m_planes.size())
        return false;
    const size_t planeCount = m_frame.planarConfiguration != 0 ? m_frame.samplesPerPixel : 1;
    const uint64_t planeSize = m_frame.NativeSize() / planeCount;
    for (size_t i = 0; i < planeCount; ++i)
        m_planes[i].emplace(m_stream, m_frame.position + i * planeSize, planeSize);
    // Spreads the stored bits over the whole channel, as 12 bits in 16 give 65535 / 4095. Needs
    // bitsStored from 1 to 16, which DecodeFrame checks beforehand.
    m_factor = double(FullScale()) / ((1u << m_frame.bitsStored) - 1);
    return !isGrey || MeasureGrey(stretchesFullBytes);
}

bool cDICOMNativePixels::MeasureGrey(bool stretchesFullBytes)
{
    cStreamReader& in = m_planes[0]->in;
    unsigned darkest = FullScale(), lightest = 0;
    while (!in.AtEnd()) {
        const unsigned sample = ReadSample(in);
        darkest = std::min(darkest, sample);
        lightest = std::max(lightest, sample);
    }
    // A flat image keeps the factor from Start, as its range of 0 can't be divided by. With
    // samples from 50 to 101 in 8 bits, stretching gives a factor of 5, so 60 becomes 50 and 101
    // becomes 255.
    if (darkest < lightest) {
        m_darkest = darkest;
        if (stretchesFullBytes || m_frame.bitsAllocated != 8 || m_frame.bitsStored != 8)
            m_factor = double(FullScale()) / (lightest - darkest);
    }
    return in.Seek(0);
}

unsigned cDICOMNativePixels::NextValue(int channel)
{
    // Interleaved channels share the first plane's reader, so they must be asked for in stored
    // order.
    const unsigned sample = ReadSample(m_planes[m_planes[channel] ? channel : 0]->in);
    return static_cast<int64_t>((sample - m_darkest) * m_factor) & FullScale();
}

template <typename Pixel>
bool cDICOMNativePixels::ReadRow(std::span<Pixel> row)
{
    for (Pixel& pixel : row) {
        const unsigned first = NextValue(0);
        if (m_frame.samplesPerPixel == 1) {
            pixel = GreyPixel<Pixel>(first);
        } else {
            const unsigned green = NextValue(1);
            pixel = MakePixel<Pixel>(first, green, NextValue(2));
        }
    }
    return std::ranges::none_of(m_planes, [](const auto& plane) { return plane && plane->in.Failed(); });
}

template bool cDICOMNativePixels::ReadRow(std::span<uint32_t>);
template bool cDICOMNativePixels::ReadRow(std::span<uint64_t>);

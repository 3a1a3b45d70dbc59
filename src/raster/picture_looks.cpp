/*
 * Recolours pixels for two widget looks, each a function from one pixel to one pixel. ApplyLook
 * runs such a function over an array, and CopyWithLook does so into a new picture. The free
 * functions and the cPicture methods only choose the look and pass on the pixels, so a change to a
 * look reaches them all.
 */
#include "raster/picture_looks.h"

#include "raster/colour.h"
#include "raster/picture.h"

namespace {

// Grey levels are squeezed into 30 to 224, so that neither black nor white remains.
unsigned int GreyLook(unsigned int pixel)
{
    // The weights 2/7, 4/7 and 1/7 add up to 1, so the level stays within the channel range.
    const int level = static_cast<int>(ChannelOf(pixel, 2) * (2.0 / 7) + ChannelOf(pixel, 0) * (1.0 / 7) +
                                       ChannelOf(pixel, 1) * (4.0 / 7));
    // Level 0 becomes 30, and level 100 becomes 76 + 30 = 106.
    const int faded = static_cast<int>(level * (13.0 / 17)) + 30;
    return FromChannels<unsigned int>(
        [&](int channel) { return channel == kAlphaChannel ? ChannelOf(pixel, channel) : faded; });
}

// Keeps 0 and 255 and lowers the mid-tones.
unsigned int DarkenedLook(unsigned int pixel)
{
    return FromChannels<unsigned int>([&](int channel) -> double {
        if (channel == kAlphaChannel)
            return ChannelOf(pixel, channel);
        const double v = ChannelOf(pixel, channel) * (1.0 / 255);
        // This is 85 * (v * v + 2 * v), which never exceeds 255 * v for v from 0 to 1. A channel
        // of 51 has v = 0.2 and comes out at about 37.
        return (v * v + v + v) * 85;
    });
}

bool ApplyLook(unsigned int (*look)(unsigned int), const unsigned int* source, int64_t count, unsigned int* destination)
{
    if (!source || !destination || count == 0)
        return false;
    for (int64_t i = 0; i < count; ++i)
        destination[i] = look(source[i]);
    return true;
}

std::unique_ptr<cPicture> CopyWithLook(unsigned int (*look)(unsigned int), const cPicture& picture)
{
    auto copy = std::make_unique<cPicture>();
    // An empty picture has sides of 0, which Create refuses, hence the null result.
    if (!copy->Create(picture.GetWidth(), picture.GetHeight()))
        return nullptr;
    ApplyLook(look, picture.GetPixels(), picture.Pixels().size(), copy->GetPixels());
    return copy;
}

} // namespace

bool GreyPixels(const unsigned int* source, int64_t count, unsigned int* destination)
{
    return ApplyLook(GreyLook, source, count, destination);
}

bool DarkenPixels(const unsigned int* source, int64_t count, unsigned int* destination)
{
    return ApplyLook(DarkenedLook, source, count, destination);
}

bool cPicture::GreyPixelsInto(unsigned int* destination) const
{
    return GreyPixels(m_pixels.data, m_pixels.count, destination);
}

bool cPicture::DarkenPixelsInto(unsigned int* destination) const
{
    return DarkenPixels(m_pixels.data, m_pixels.count, destination);
}

std::unique_ptr<cPicture> cPicture::CreateGreyCopy() const
{
    return CopyWithLook(GreyLook, *this);
}

std::unique_ptr<cPicture> cPicture::CreateDarkenedCopy() const
{
    return CopyWithLook(DarkenedLook, *this);
}

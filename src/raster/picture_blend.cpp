/*
 * Lays one picture over another with the alpha of the upper one as its weight. BlendArea clips the
 * covered area and walks it, while each caller supplies the rule for a single pixel. BlendOnto
 * writes to another picture and keeps that picture's alpha; BlendFrom writes to this one and lets
 * alpha change. Both report true even if the pictures do not overlap.
 */
#include "raster/colour.h"
#include "raster/picture.h"

namespace {

constexpr unsigned int kAlphaBits = 0xFF000000;

// Replaces each pixel that the w x h top-left pixels of `over` cover at (x, y) by blend(over, under).
template <typename Blend>
void BlendArea(const cPicture& over, int w, int h, cPicture& under, int x, int y, Blend&& blend)
{
    const sPixelRect area = PartInside(x, y, w, h, under.GetWidth(), under.GetHeight());
    for (int row = area.y; row < area.y + area.h; ++row) {
        // With x = -3 the area starts at column 0, so the first three columns of `over` are
        // skipped. The caller keeps w and h within the size of `over`.
        const unsigned int* from = over.Row(row - y) + (area.x - x);
        unsigned int* to = under.Row(row) + area.x;
        for (int i = 0; i < area.w; ++i)
            to[i] = blend(from[i], to[i]);
    }
}

unsigned int Mix(unsigned int over, unsigned int under, double share)
{
    // Alpha is mixed like the colours; callers that want another alpha put it back afterwards.
    return FromChannels<unsigned int>(
        [&](int channel) { return ChannelOf(over, channel) * share + ChannelOf(under, channel) * (1 - share); });
}

unsigned int WithAlphaOf(unsigned int alphaSource, unsigned int colour)
{
    return (alphaSource & kAlphaBits) | (colour & ~kAlphaBits);
}

} // namespace

bool cPicture::BlendOnto(int x, int y, cPicture* destination) const
{
    if (!destination || IsEmpty())
        return false;
    BlendArea(*this, m_width, m_height, *destination, x, y, [](unsigned int over, unsigned int under) {
        const int alpha = ChannelOf(over, kAlphaChannel);
        if (alpha == 0)
            return under;
        return WithAlphaOf(under, alpha == 255 ? over : Mix(over, under, alpha / 255.0));
    });
    return true;
}

bool cPicture::BlendFrom(const cPicture* source, int x, int y, int w, int h, bool keepSourceAlpha)
{
    if (IsEmpty() || !source || source->IsEmpty() || w < 0 || h < 0)
        return false;
    // The limits keep BlendArea from reading past the source's rows.
    w = w == 0 ? source->m_width : std::min(w, source->m_width);
    h = h == 0 ? source->m_height : std::min(h, source->m_height);
    BlendArea(*source, w, h, *this, x, y, [&](unsigned int over, unsigned int under) {
        const int alpha = ChannelOf(over, kAlphaChannel);
        if (alpha == 0)
            return under;
        if (alpha == 255)
            return over;
        // Alpha 128 gives a share of exactly 0.5, so 200 over 100 makes 150. Alpha 255 has
        // returned above and never gets the share 255/256.
        const unsigned int mixed = Mix(over, under, alpha / 256.0);
        return keepSourceAlpha ? WithAlphaOf(over, mixed) : mixed;
    });
    return true;
}

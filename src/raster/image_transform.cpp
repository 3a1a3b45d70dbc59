/*
 * Computes the pixels of a turned or sheared image by taking sample points in each target pixel
 * back through the inverse matrix and averaging the source pixels they hit. The constructor
 * settles the pixel grid and the inverse, and any early return there leaves the image empty. After
 * that At works out single pixels without changing the object. TransformImage calls it for the
 * whole grid and hands over a finished buffer.
 */
#include "raster/image_transform.h"

#include <array>

template <typename Pixel>
auto _transformedimage<Pixel>::sAxis::Covering(float start, float length, int sourceSize, bool backwards) -> sAxis
{
    const int size = static_cast<int>(UpperPixelEdge<double>(start + length) - LowerPixelEdge(start));
    if (size < 1)
        return {};
    // A shrinking axis takes about one sample for each source pixel.
    const int samples = std::max(2, static_cast<int>(1 / (static_cast<float>(size) / sourceSize)));
    // 100 source pixels on 25 target pixels give 1 / 0.25 = 4 samples and a step of 0.25; an
    // enlarged axis stays at 2. A backwards axis still starts at its low edge, which PositionOf
    // counts from, but its offset is the far edge.
    return {start, backwards ? start + length : start, 1.0f / samples, size, backwards};
}

template <typename Pixel>
_transformedimage<Pixel>::_transformedimage(const Pixel* source, int width, int height, const sAffineMatrix& matrix,
                                            bool bottomUp, bool coverage)
    : m_source(source), m_width(width), m_height(height), m_bottomUp(bottomUp), m_isCoverage(coverage)
{
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    if (!source || !PixelCount<Pixel>(width, height) || !InDrawingRange(w, h) || !IsFinite(matrix))
        return;
    sFloatRect bounds;
    TransformedBounds({0, 0, w, h}, matrix, bounds);
    // The translation is taken off again, since Place adds the position itself and would otherwise
    // count it twice.
    bounds.x -= matrix.e;
    bounds.y -= matrix.f;
    if (!InDrawingRange(bounds.x, bounds.y, bounds.width, bounds.height))
        return;

    // The sum is how far x moves from the source's top-left corner to its bottom-right one. A half
    // turn with a = -1 and w = 10 gives -10, so the axis runs backwards.
    const sAxis across = sAxis::Covering(bounds.x, bounds.width, width, matrix.a * w + matrix.c * h < 0);
    const sAxis down = sAxis::Covering(bounds.y, bounds.height, height, matrix.b * w + matrix.d * h < 0);
    if (!PixelCount<Pixel>(across.size, down.size))
        return;
    m_across = across;
    m_down = down;
    // A matrix without an inverse doesn't make the image empty: it keeps its size, and At gives 0
    // for each pixel.
    m_isInvertible = InvertMatrix(matrix, m_inverse);
}

template <typename Pixel>
Pixel _transformedimage<Pixel>::At(int column, int row) const
{
    if (!m_isInvertible)
        return 0;
    const float x = m_across.PositionOf(column);
    const float y = m_down.PositionOf(row);
    std::array<uint64_t, kChannelCount<Pixel>> sums{};
    uint64_t inside = 0, all = 0;
    for (float dy = m_down.sampleStep / 2; dy < 1; dy += m_down.sampleStep)
        for (float dx = m_across.sampleStep / 2; dx < 1; dx += m_across.sampleStep, ++all) {
            const float u = m_inverse.a * (x + dx) + m_inverse.c * (y + dy);
            const float v = m_inverse.b * (x + dx) + m_inverse.d * (y + dy);
            // Coordinates are cut toward zero, so the first column and row reach out to -1.
            if (!(u > -1 && u < m_width && v > -1 && v < m_height))
                continue;
            const int sourceRow = m_bottomUp ? m_height - 1 - static_cast<int>(v) : static_cast<int>(v);
            const Pixel sample = m_source[sourceRow * m_width + static_cast<int>(u)];
            for (size_t channel = 0; channel < sums.size(); ++channel)
                sums[channel] += ChannelOf(sample, channel);
            ++inside;
        }
    if (inside == 0)
        return 0;
    // Fading channels are divided by all samples, the others by those that hit the source. With 2
    // of 4 samples inside, alpha 255 becomes 510 / 4 = 127 while a colour level of 200 stays 400 /
    // 2 = 200, so the edge turns transparent but not darker.
    const auto fadesAtEdge = [&](int channel) { return m_isCoverage || channel == kAlphaChannel; };
    return FromChannels<Pixel>([&](int channel) { return sums[channel] / (fadesAtEdge(channel) ? all : inside); });
}

namespace {

// A whole transformed image above this is refused; drawing one through _transformedimage costs only what is visible.
constexpr int64_t kMostWholePixels = int64_t{64} << 20;

} // namespace

template <typename Pixel>
bool TransformImage(const Pixel* source, int width, int height, const sAffineMatrix* matrix, sPixelBuffer<Pixel>& out,
                    int& outWidth, int& outHeight, float& offsetX, float& offsetY, bool bottomUp)
{
    out = {};
    if (!matrix)
        return false;
    const _transformedimage<Pixel> image(source, width, height, *matrix, bottomUp);
    // Size and offset are written before the checks below, so they are set even when those fail; a
    // null matrix leaves them untouched.
    outWidth = image.GetWidth();
    outHeight = image.GetHeight();
    offsetX = image.GetOffset().x;
    offsetY = image.GetOffset().y;

    sPixelBuffer<Pixel> pixels;
    if (image.IsEmpty() || int64_t{outWidth} * outHeight > kMostWholePixels ||
        !AllocatePixels(pixels, outWidth, outHeight))
        return false;
    for (int row = 0; row < outHeight; ++row)
        for (int column = 0; column < outWidth; ++column)
            pixels.data[row * outWidth + column] = image.At(column, row);
    out.Swap(pixels);
    return true;
}

template class _transformedimage<uint8_t>;
template class _transformedimage<uint32_t>;
template class _transformedimage<uint64_t>;
INSTANTIATE_COLOUR_FORMS(TransformImage);

// Turns and shears masks and images by supersampling.
#pragma once

#include "raster/coordinates.h"
#include "raster/pixel_buffer.h"
#include "raster/placement.h"

// The source seen through the linear part of a matrix. Its pixels are computed when asked for, so that drawing pays
// only for what is visible. It borrows the source, and one thread uses it.
template <typename Pixel>
class _transformedimage
{
public:
    // Empty for unusable arguments, and for a result that has no pixels or too many. A source of `coverage` counts as
    // empty beyond its edge, so that a pixel that it covers in part takes only that part of its level.
    _transformedimage(const Pixel* source, int width, int height, const sAffineMatrix& matrix, bool bottomUp,
                      bool coverage = false);

    bool IsEmpty() const { return m_across.size == 0; }
    int GetWidth() const { return m_across.size; }
    int GetHeight() const { return m_down.size; }
    // From the mapped top-left corner of the source to the first pixel.
    sFloatPoint GetOffset() const { return {m_across.offset, m_down.offset}; }

    // Grey keeps its level up to the source's edge, unless it is coverage; the other forms fade there through their
    // alpha.
    Pixel At(int column, int row) const;

    // Calls put(x, y, pixel) for the pixels inside the target, with the source's top-left corner at `position`.
    template <typename Put>
    bool Place(const cRasterDrawTarget& target, sFloatPoint position, Put&& put) const
    {
        if (IsEmpty())
            return false;
        const sPlacement placement{RoundHalfAway(m_across.offset + position.x),
                                   RoundHalfAway(m_down.offset + position.y), m_across.backwards, m_down.backwards};
        placement.Walk(placement.VisiblePart(target, GetWidth(), GetHeight()),
                       [&](int x, int y, int column, int row) { put(x, y, At(column, row)); });
        return true;
    }

private:
    struct sAxis {
        static sAxis Covering(float start, float length, int sourceSize, bool backwards);
        float PositionOf(int index) const { return start + static_cast<float>(backwards ? size - 1 - index : index); }

        float start = 0;
        float offset = 0;
        float sampleStep = 0;
        int size = 0;
        bool backwards = false;
    };

    const Pixel* m_source;
    int m_width;
    int m_height;
    bool m_bottomUp;
    bool m_isCoverage;
    bool m_isInvertible = false;
    sAffineMatrix m_inverse;
    sAxis m_across;
    sAxis m_down;
};

// Writes the whole transformed image into `out`, which is left empty on failure.
template <typename Pixel>
bool TransformImage(const Pixel* source, int width, int height, const sAffineMatrix* matrix, sPixelBuffer<Pixel>& out,
                    int& outWidth, int& outHeight, float& offsetX, float& offsetY, bool bottomUp);

inline constexpr auto& TransformImageGrey = TransformImage<uint8_t>;
inline constexpr auto& TransformImage32 = TransformImage<uint32_t>;
inline constexpr auto& TransformImage64 = TransformImage<uint64_t>;

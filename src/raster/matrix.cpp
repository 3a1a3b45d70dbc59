/*
 * Composes, applies and inverts affine transforms of the plane. Product and Determinant carry the
 * algebra that the composing and inverting functions share. A matrix counts as singular only when
 * its determinant is exactly 0, so nearly singular ones are still divided through.
 */
#include "raster/matrix.h"

#include <algorithm>
#include <cmath>

namespace {

sAffineMatrix Product(const sAffineMatrix& m, const sAffineMatrix& n)
{
    return {m.a * n.a + m.b * n.c, m.a * n.b + m.b * n.d,       m.c * n.a + m.d * n.c,
            m.c * n.b + m.d * n.d, m.e * n.a + m.f * n.c + n.e, m.e * n.b + m.f * n.d + n.f};
}

float Determinant(const sAffineMatrix& m)
{
    return m.a * m.d - m.b * m.c;
}

} // namespace

void MultiplyMatrix(sAffineMatrix& m, const sAffineMatrix& n)
{
    // Product returns a new value, so n may be the same object as m.
    m = Product(m, n);
}

void PreMultiplyMatrix(sAffineMatrix& m, const sAffineMatrix& n)
{
    m = Product(n, m);
}

void TransformPoint(const sAffineMatrix& m, float& x, float& y)
{
    // Held back because the next line still needs the old x.
    const float mappedX = m.c * y + m.a * x + m.e;
    y = m.d * y + m.b * x + m.f;
    x = mappedX;
}

void InverseTransformPoint(const sAffineMatrix& m, float& x, float& y)
{
    const float determinant = Determinant(m);
    if (determinant == 0)
        return;
    const float dx = x - m.e;
    const float dy = y - m.f;
    // From here on x is the unmapped coordinate, and y is solved from it. A non-zero determinant
    // means that c and d are not both 0.
    x = (m.d * dx - m.c * dy) / determinant;
    // Dividing by the larger coefficient loses the least precision.
    y = std::abs(m.d) > std::abs(m.c) ? (dy - m.b * x) / m.d : (dx - m.a * x) / m.c;
}

bool InvertMatrix(const sAffineMatrix& m, sAffineMatrix& out)
{
    const float det = Determinant(m);
    if (det == 0) {
        out = {};
        return false;
    }
    out = {m.d / det, -m.b / det, -m.c / det, m.a / det, (m.c * m.f - m.e * m.d) / det, (m.e * m.b - m.a * m.f) / det};
    return true;
}

void TransformedBounds(const sFloatRect& rect, const sAffineMatrix& m, sFloatRect& out)
{
    const float right = rect.x + rect.width;
    const float bottom = rect.y + rect.height;
    const auto extent = [&](float perX, float perY) -> std::pair<float, float> {
        return std::minmax({perX * rect.x + perY * rect.y, perX * right + perY * rect.y, perX * rect.x + perY * bottom,
                            perX * right + perY * bottom});
    };
    const auto [minX, maxX] = extent(m.a, m.c);
    const auto [minY, maxY] = extent(m.b, m.d);
    // The offset moves the box without resizing it. With a=0, b=1, c=-1, d=0, the rectangle (0, 0,
    // 2, 1) gives x from -1 to 0 and y from 0 to 2.
    out = {minX + m.e, minY + m.f, maxX - minX, maxY - minY};
}

bool IsFinite(const sAffineMatrix& m)
{
    return std::ranges::all_of(std::initializer_list<float>{m.a, m.b, m.c, m.d, m.e, m.f},
                               [](float value) { return std::isfinite(value); });
}

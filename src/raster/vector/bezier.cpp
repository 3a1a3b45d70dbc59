/*
 * Evaluates Bezier curves, their derivatives and points beside them. PointOnCurve checks the
 * arguments and has Bernstein sum up the weighted control points. Derivative feeds it the
 * differences between neighbouring points instead, and the tangent and offset functions build on
 * that.
 */
#include "raster/vector/bezier.h"

namespace {

// Within this of either end, t gives the end point itself.
constexpr double kSnap = 1e-5;

// Row i serves a curve of i + 2 control points.
constexpr double kBinomials[][kMaxControlPoints] = {
    {1, 1}, {1, 2, 1}, {1, 3, 3, 1}, {1, 4, 6, 4, 1}, {1, 5, 10, 10, 5, 1},
};

// Weights point i by a binomial times u^(count - 1 - i) * t^i. Three points at t = 0.25 get
// 0.5625, 0.375 and 0.0625. The caller must have checked count and t.
template <typename Point>
sDoublePoint Bernstein(const Point* points, int count, double t)
{
    const double u = 1 - t;
    // A single point has no row in the binomial table, and the loop below divides by u, which must
    // not be near 0.
    if (count == 1 || u < kSnap)
        return {points[count - 1].x, points[count - 1].y};
    if (t < kSnap)
        return {points[0].x, points[0].y};

    double power = 1;
    for (int i = 1; i < count; ++i)
        power *= u;
    sDoublePoint sum;
    // Each step trades one factor u for a factor t.
    for (int i = 0; i < count; ++i, power = power / u * t) {
        sum.x += points[i].x * kBinomials[count - 2][i] * power;
        sum.y += points[i].y * kBinomials[count - 2][i] * power;
    }
    return sum;
}

// The derivative is a curve with one point fewer, made of the legs between the points, times count
// - 1. For (0, 0), (1, 2), (2, 0) at t = 0.5, the legs (1, 2) and (1, -2) give (1, 0), doubled to
// (2, 0).
template <typename Point, typename Real>
bool Derivative(const Point* points, int count, double t, Real* x, Real* y)
{
    if (!points || count < 2 || count > kMaxControlPoints)
        return false;
    sFloatPoint legs[kMaxControlPoints - 1];
    for (int i = 0; i < count - 1; ++i)
        legs[i] = {points[i + 1].x - points[i].x, points[i + 1].y - points[i].y};
    if (!PointOnCurve(legs, count - 1, t, x, y))
        return false;
    *x *= count - 1;
    *y *= count - 1;
    return true;
}

} // namespace

template <typename Point, typename Real>
bool PointOnCurve(const Point* points, int count, double t, Real* x, Real* y)
{
    // Written this way round, the test on t also refuses NaN.
    if (!points || count < 1 || count > kMaxControlPoints || !(t >= 0 && t <= 1))
        return false;
    const sDoublePoint point = Bernstein(points, count, t);
    *x = static_cast<Real>(point.x);
    *y = static_cast<Real>(point.y);
    return true;
}

template <typename Point>
bool TangentOfCurve(const Point* points, int count, double t, float* x, float* y)
{
    return Derivative(points, count, t, x, y);
}

template <typename Point>
bool OffsetPointsOfCurve(const Point* points, int count, double t, double distance, sFloatPoint* first,
                         sFloatPoint* second)
{
    sDoublePoint centre, tangent, offset;
    if (!PointOnCurve(points, count, t, &centre.x, &centre.y) || !Derivative(points, count, t, &tangent.x, &tangent.y))
        return false;
    // Where the derivative is zero there is no normal, and both points fall on the curve itself.
    if (const double speed = Length(tangent); speed > 0)
        offset = sDoublePoint{-tangent.y, tangent.x} * distance / speed;
    *first = Narrow(centre + offset);
    *second = Narrow(centre - offset);
    return true;
}

template <typename Point>
double LengthOfPolyline(const Point* points, int count)
{
    double length = 0;
    // Null points, or fewer than two, give 0.
    for (int i = 1; points && i < count; ++i)
        length += Length(sFloatPoint{points[i].x - points[i - 1].x, points[i].y - points[i - 1].y});
    return length;
}

// The header only declares the templates, so the forms it names must be instantiated here.
template decltype(PointOnCurve<sPathPoint, float>) PointOnCurve<sPathPoint, float>;
template decltype(PointOnCurve<sPathPoint, double>) PointOnCurve<sPathPoint, double>;
template decltype(PointOnCurve<sFloatPoint, float>) PointOnCurve<sFloatPoint, float>;
template decltype(PointOnCurve<sFloatPoint, double>) PointOnCurve<sFloatPoint, double>;
template decltype(TangentOfCurve<sPathPoint>) TangentOfCurve<sPathPoint>;
template decltype(TangentOfCurve<sFloatPoint>) TangentOfCurve<sFloatPoint>;
template decltype(OffsetPointsOfCurve<sPathPoint>) OffsetPointsOfCurve<sPathPoint>;
template decltype(OffsetPointsOfCurve<sFloatPoint>) OffsetPointsOfCurve<sFloatPoint>;
template decltype(LengthOfPolyline<sPathPoint>) LengthOfPolyline<sPathPoint>;
template decltype(LengthOfPolyline<sFloatPoint>) LengthOfPolyline<sFloatPoint>;

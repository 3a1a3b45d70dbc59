// Bezier curves of 1 to 6 control points, which are sPathPoint or sFloatPoint records, for t from 0 to 1.
// A false result leaves the outputs as they were.
#pragma once

#include "raster/geometry.h"
#include "raster/vector/path_point.h"

template <typename Point, typename Real>
bool PointOnCurve(const Point* points, int count, double t, Real* x, Real* y);

inline constexpr auto& PathBezierPoint = PointOnCurve<sPathPoint, float>;
inline constexpr auto& PathBezierPointD = PointOnCurve<sPathPoint, double>;
inline constexpr auto& BezierPoint = PointOnCurve<sFloatPoint, float>;
inline constexpr auto& BezierPointD = PointOnCurve<sFloatPoint, double>;

// The derivative with respect to t.
template <typename Point>
bool TangentOfCurve(const Point* points, int count, double t, float* x, float* y);

inline constexpr auto& PathBezierTangent = TangentOfCurve<sPathPoint>;
inline constexpr auto& BezierTangent = TangentOfCurve<sFloatPoint>;

// The points at `distance` along the normal (-tangent y, tangent x) and against it.
template <typename Point>
bool OffsetPointsOfCurve(const Point* points, int count, double t, double distance, sFloatPoint* first,
                         sFloatPoint* second);

inline constexpr auto& PathBezierOffsetPoints = OffsetPointsOfCurve<sPathPoint>;
inline constexpr auto& BezierOffsetPoints = OffsetPointsOfCurve<sFloatPoint>;

template <typename Point>
double LengthOfPolyline(const Point* points, int count);

inline constexpr auto& PathPolylineLength = LengthOfPolyline<sPathPoint>;
inline constexpr auto& PolylineLength = LengthOfPolyline<sFloatPoint>;

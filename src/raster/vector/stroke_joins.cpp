/*
 * Joins the two sides of a wide stroke at corners and closes them into one outline at the ends.
 * Each side has a collector, in which the pen made for it records what it draws. StrokeJoin
 * continues both sides from their last recorded points, so they must not be empty; StrokeCaps
 * comes last, because it empties side B into side A.
 */
#include "raster/vector/stroke_joins.h"

#include "raster/vector/stroke_style.h"
#include "raster/vector/thin_line.h"

#include <numbers>
#include <optional>

namespace {

// The length of the handles of a cubic that turns right round, in stroke widths.
constexpr double kRoundHandle = 0.75;
// Segments shorter than this many stroke widths are always bevelled.
constexpr double kShortestJoined = 0.1;
// Directions whose cross product is smaller have no useful intersection.
constexpr float kNearlyParallel = 0.05f;
// Keeps 1 / sine finite, and bevels a miter above 10000 stroke widths whatever the limit.
constexpr double kSharpestMiterSine = 0.0001;

using GetPoint = bool (cPointsCollectionProvider::*)(sPointsIterator*) const;

std::optional<sFloatPoint> PointOf(const cPointsCollectionProvider& side, GetPoint get)
{
    sPointsIterator at;
    if (!(side.*get)(&at))
        return std::nullopt;
    return sFloatPoint{at.point->x, at.point->y};
}

std::optional<sFloatPoint> FirstOf(const cPointsCollectionProvider& side)
{
    return PointOf(side, &cPointsCollectionProvider::GetFirst);
}

std::optional<sFloatPoint> LastOf(const cPointsCollectionProvider& side)
{
    return PointOf(side, &cPointsCollectionProvider::GetLast);
}

float Cross(sFloatPoint p, sFloatPoint q)
{
    return p.x * q.y - p.y * q.x;
}

float Turn(const sStrokeCorner& corner)
{
    return Cross(corner.newDirection, corner.previousDirection);
}

// Turning from (1, 0) to (0, 1) gives -1, so side B is the outer one. On a straight path the
// result is 0 and side A counts as outer.
bool IsSideBOuter(const sStrokeCorner& corner)
{
    // The directions at the precision that they have this far from the origin.
    const auto atVertex = [&](sFloatPoint direction) { return (corner.vertex + direction) - corner.vertex; };
    return Cross(atVertex(corner.newDirection), atVertex(corner.previousDirection)) < 0;
}

// Pi where the path runs straight on, 0 where it turns back on itself.
double InteriorAngle(const sStrokeCorner& corner)
{
    const sFloatPoint in = corner.previousDirection, out = corner.newDirection;
    // Rounding can push the quotient slightly past 1, where acos would give NaN. Both lengths must
    // be nonzero.
    const double cosine = (out.y * in.y + out.x * in.x) / Length(out) / Length(in);
    return std::numbers::pi - std::acos(std::clamp(cosine, -1.0, 1.0));
}

// Where the outer lines through `from` and through `to` meet.
sFloatPoint MiterPoint(const sStrokeCorner& corner, sFloatPoint from, sFloatPoint to)
{
    const sFloatPoint in = corner.previousDirection, out = corner.newDirection;
    // The tip lies on both lines, so its cross products with the two directions are known and
    // solve for it; the turn must not be 0. With in (1, 0), out (0, 1), from (10, -1) and to (11,
    // 0), the result is (-11, 1) / -1 = (11, -1).
    return (in * Cross(out, to) - out * Cross(in, from)) / Turn(corner);
}

sFloatPoint Moved(sFloatPoint point, sDoublePoint by)
{
    return Narrow(Widen(point) + by);
}

template <typename Colour>
void DrawMiter(const _thinpen<Colour>& pen, const sStrokeCorner& corner, sFloatPoint from, sFloatPoint to, float limit)
{
    // 1 / sine is the miter's length in stroke widths: 1.41 at a right angle, well within a limit
    // of 10.
    const double sine = std::sin(InteriorAngle(corner) * 0.5);
    const bool isTooSharp = sine < kSharpestMiterSine || static_cast<float>(1 / sine) > limit;
    if (!isTooSharp && Turn(corner) == 0)
        return;
    // The directions have the lengths of their segments, so this threshold depends on those as
    // well as on the angle.
    if (isTooSharp || std::abs(Turn(corner)) < kNearlyParallel)
        pen.DrawLine(from, to);
    else if (const sFloatPoint tip = MiterPoint(corner, from, to); pen.DrawLine(from, tip))
        pen.DrawLine(tip, to);
}

template <typename Colour>
void DrawRoundJoin(const _thinpen<Colour>& pen, const sStrokeCorner& corner, sFloatPoint from, sFloatPoint to,
                   float width)
{
    const auto handle = [&](sFloatPoint direction, double sign) {
        return Widen(direction) * (sign * kRoundHandle * width) / Length(direction);
    };
    // Near a full reversal the miter point runs far away, so a cubic is used whose handles both
    // point onward past the corner.
    if (InteriorAngle(corner) < std::numbers::pi / 4)
        pen.Draw(
            {{from, Moved(from, handle(corner.previousDirection, 1)), Moved(to, handle(corner.newDirection, -1)), to},
             kPathCubic});
    else if (std::abs(Turn(corner)) < kNearlyParallel)
        pen.DrawLine(from, to);
    else
        pen.Draw({{from, MiterPoint(corner, from, to), to}, kPathQuadratic});
}

template <typename Colour>
bool DrawCap(const _thinpen<Colour>& pen, int style, sFloatPoint from, sFloatPoint to, sDoublePoint outward,
             float width)
{
    if (style == kCapRound) {
        // The middle of the cubic lies three quarters of the handle out: a width of 8 gives
        // handles of 6 and a cap 4.5 deep.
        const sDoublePoint handle = outward / Length(outward) * width * kRoundHandle;
        return pen.Draw({{from, Moved(from, handle), Moved(to, handle), to}, kPathCubic});
    }
    if (style == kCapSquare) {
        const sDoublePoint overhang = outward / Length(outward) * (width * 0.5f);
        const sFloatPoint first = Moved(from, overhang), second = Moved(to, overhang);
        return pen.DrawLine(from, first) && pen.DrawLine(first, second) && pen.DrawLine(second, to);
    }
    return pen.DrawLine(from, to);
}

} // namespace

template <typename Colour>
void StrokeJoin(cRasterDrawTarget* target, int joinStyle, cPointsCollectionProvider* sideA,
                cPointsCollectionProvider* sideB, Colour colour, cPixelColourSource* source,
                const sStrokeCorner& corner, float miterLimit, float width)
{
    auto inner = _thinpen<Colour>::ForRim(target, colour, source, sideB);
    auto outer = _thinpen<Colour>::ForRim(target, colour, source, sideA);
    auto [outerStart, innerStart] = corner.newStart;
    if (IsSideBOuter(corner)) {
        // Pens and start points swap together, so each pen leads to the start on its own side.
        std::swap(inner, outer);
        std::swap(innerStart, outerStart);
    }

    const auto innerEnd = LastOf(*inner.collector);
    if (!innerEnd)
        return;
    inner.hard = true;
    inner.DrawLine(*innerEnd, innerStart);

    const auto outerEnd = LastOf(*outer.collector);
    if (!outerEnd)
        return;
    // A zero length is below any positive share of the width, so the divisions by length in the
    // other joins are never reached with one.
    const double shorter = std::min(Length(corner.newDirection), Length(corner.previousDirection));
    if (joinStyle == kJoinBevel || shorter < kShortestJoined * width)
        outer.DrawLine(*outerEnd, outerStart);
    else if (joinStyle == kJoinMiter)
        DrawMiter(outer, corner, *outerEnd, outerStart, miterLimit);
    else if (joinStyle == kJoinRound)
        DrawRoundJoin(outer, corner, *outerEnd, outerStart, width);
}

template <typename Colour>
void StrokeCaps(cRasterDrawTarget* target, int capStyle, cPointsCollectionProvider* sideA,
                cPointsCollectionProvider* sideB, Colour colour, cPixelColourSource* source,
                sDoublePoint firstDirection, sDoublePoint lastDirection, float width)
{
    // Read before anything is added: the end cap extends side A and the append empties side B.
    const auto endA = LastOf(*sideA), endB = LastOf(*sideB);
    const auto startA = FirstOf(*sideA), startB = FirstOf(*sideB);
    if (!endA || !endB || !startA || !startB)
        return;
    // A round or square cap needs a direction to extend in; a butt cap does not.
    if ((capStyle == kCapRound || capStyle == kCapSquare) &&
        (Length(firstDirection) == 0 || Length(lastDirection) == 0))
        return;

    const auto pen = _thinpen<Colour>::ForRim(target, colour, source, sideA);
    if (!DrawCap(pen, capStyle, *endA, *endB, lastDirection, width))
        return;
    // Sides a1 a2 and b1 b2 become a1 a2, end cap, b2 b1, start cap back to a1. The pen records in
    // side A, so the start cap must follow the append.
    sideA->AppendFrom(sideB, true);
    DrawCap(pen, capStyle, *startB, *startA, firstDirection * -1, width);
}

INSTANTIATE_COLOUR_FORMS(StrokeJoin);
INSTANTIATE_COLOUR_FORMS(StrokeCaps);

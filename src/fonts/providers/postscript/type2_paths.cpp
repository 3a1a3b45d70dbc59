/*
 * Draws one Type 2 path operator with the pen. DrawType2Path has HasOperandsFor check the operand
 * count before anything is drawn, and the helpers rely on that when they index their operands.
 * Operators that mix lines and curves split the operands and hand the pieces to Lines and Curves.
 */
#include "fonts/providers/postscript/type2_paths.h"

#include "fonts/providers/postscript/operators.h"

#include <cmath>

namespace {

using Operands = std::span<const float>;

// Operands that make no whole group are dropped from the bottom.
void Lines(Operands s, cCharStringPen& pen)
{
    // With five operands the first is skipped and the other four make two lines.
    for (size_t i = s.size() % 2; i < s.size(); i += 2)
        pen.LineBy(s[i], s[i + 1]);
}

void Curves(Operands s, cCharStringPen& pen)
{
    for (size_t i = s.size() % 6; i < s.size(); i += 6)
        pen.CurveBy(s[i], s[i + 1], s[i + 2], s[i + 3], s[i + 4], s[i + 5]);
}

void AlternatingLines(Operands s, bool horizontal, cCharStringPen& pen)
{
    // Starting horizontally, 10 20 30 goes 10 across, 20 up and 30 across.
    for (const float length : s) {
        pen.LineBy(horizontal ? length : 0, horizontal ? 0 : length);
        horizontal = !horizontal;
    }
}

// Curves that start and end in one direction. An odd operand first bends the first one's start.
void ParallelCurves(Operands s, bool horizontal, cCharStringPen& pen)
{
    float bend = s.size() % 4 == 1 ? s[0] : 0;
    // The bend is cleared after the first curve. Horizontally, 2 10 5 6 20 gives the steps (10,
    // 2), (5, 6) and (20, 0). Two or three leftover operands are skipped without bending anything.
    for (size_t i = s.size() % 4; i < s.size(); i += 4, bend = 0) {
        if (horizontal)
            pen.CurveBy(s[i], bend, s[i + 1], s[i + 2], s[i + 3], 0);
        else
            pen.CurveBy(bend, s[i], s[i + 1], s[i + 2], 0, s[i + 3]);
    }
}

// Curves that each make a quarter turn. An odd operand last bends the last one's end.
void TurningCurves(Operands s, bool horizontal, cCharStringPen& pen)
{
    for (; s.size() >= 4; s = s.subspan(4), horizontal = !horizontal) {
        // Exactly five operands can remain only at the last curve: of nine, the first curve takes
        // four and the second finds its bend in s[4].
        const float bend = s.size() == 5 ? s[4] : 0;
        if (horizontal)
            pen.CurveBy(s[0], 0, s[1], s[2], bend, s[3]);
        else
            pen.CurveBy(0, s[0], s[1], s[2], s[3], bend);
    }
}

// The last operand goes along the longer direction of the whole; in the other the curve returns to where it started.
void Flex1(Operands s, cCharStringPen& pen)
{
    // Sums the five steps before the last one. If they come to (100, 5), the last step is (s[10],
    // -5) and the curve ends at its starting height. Equal lengths count as vertical.
    const float dx = s[0] + s[2] + s[4] + s[6] + s[8], dy = s[1] + s[3] + s[5] + s[7] + s[9];
    const bool horizontal = std::abs(dx) > std::abs(dy);
    Curves(s.first(6), pen);
    pen.CurveBy(s[6], s[7], s[8], s[9], horizontal ? s[10] : -dx, horizontal ? -dy : s[10]);
}

bool HasOperandsFor(int code, size_t count)
{
    switch (code) {
    case kOpHLineTo:
    case kOpVLineTo:
        return count >= 1;
    case kOpRLineTo:
        return count >= 2;
    case kOpVVCurveTo:
    case kOpHHCurveTo:
    case kOpVHCurveTo:
    case kOpHVCurveTo:
        return count >= 4;
    case kOpRRCurveTo:
        return count >= 6;
    case kOpRCurveLine:
        // The last two operands are the line, so at least two must be left over from whole curves:
        // 8 and 14 pass, 12 does not.
        return count >= 8 && count % 6 >= 2;
    case kOpRLineCurve:
        // The last six operands are the curve and the rest must pair up into lines, as with 8, 10
        // or 12.
        return count >= 8 && count % 2 == 0;
    case kOpHFlex:
        // The flex operators read fixed positions, so their counts must match exactly.
        return count == 7;
    case kOpHFlex1:
        return count == 9;
    case kOpFlex1:
        return count == 11;
    case kOpFlex:
        return count == 13;
    default:
        return false;
    }
}

} // namespace

bool DrawType2Path(int code, Operands s, cCharStringPen& pen)
{
    // Must stay first: taking two or six operands off a shorter list would make the size wrap
    // around.
    if (!HasOperandsFor(code, s.size()))
        return false;
    switch (code) {
    case kOpRLineTo:
        Lines(s, pen);
        break;
    case kOpHLineTo:
    case kOpVLineTo:
        AlternatingLines(s, code == kOpHLineTo, pen);
        break;
    case kOpRRCurveTo:
        Curves(s, pen);
        break;
    case kOpRCurveLine:
        Curves(s.first(s.size() - 2), pen);
        Lines(s.last(2), pen);
        break;
    case kOpRLineCurve:
        Lines(s.first(s.size() - 6), pen);
        Curves(s.last(6), pen);
        break;
    case kOpVVCurveTo:
    case kOpHHCurveTo:
        ParallelCurves(s, code == kOpHHCurveTo, pen);
        break;
    case kOpVHCurveTo:
    case kOpHVCurveTo:
        TurningCurves(s, code == kOpHVCurveTo, pen);
        break;
    case kOpHFlex:
        pen.CurveBy(s[0], 0, s[1], s[2], s[3], 0);
        // Taking s[2] back brings the second curve to the height at which the first one started.
        pen.CurveBy(s[4], 0, s[5], -s[2], s[6], 0);
        break;
    case kOpHFlex1:
        pen.CurveBy(s[0], s[1], s[2], s[3], s[4], 0);
        // The last step undoes the other vertical steps; s[2], s[4], s[5], s[6] and s[8] are
        // horizontal and do not enter the sum.
        pen.CurveBy(s[5], 0, s[6], s[7], s[8], -(s[1] + s[3] + s[7]));
        break;
    case kOpFlex:
        // The first twelve operands are two full curves; the thirteenth is required but draws
        // nothing.
        Curves(s.first(12), pen);
        break;
    case kOpFlex1:
        Flex1(s, pen);
        break;
    }
    return true;
}

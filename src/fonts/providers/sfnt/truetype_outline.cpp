/*
 * Turns the data of a TrueType glyph into a path of moves, lines and quadratic curves, scaled from
 * design units. A cOutlineDecoder decodes simple glyphs through DecodeSimple and builds composite
 * ones from their components, whose data it fetches through readComponent. One decoder serves one
 * outer glyph: the stack of glyphs in progress, the component count and the limit flag are shared
 * by the whole recursion and keep it finite. A simple glyph with broken data gives an empty path,
 * not part of one.
 */
#include "fonts/providers/sfnt/truetype_outline.h"

#include "raster/matrix.h"

namespace {

using Path = std::vector<sPathPoint>;

constexpr int kBoxSize = 8;

// For one glyph with all that it is composed of.
constexpr size_t kDeepestNesting = 16;
constexpr int kMostComponents = 256;
constexpr size_t kMostComposedPoints = 0x8000;

// The flags of a simple glyph's point.
constexpr uint8_t kOnCurve = 0x01;
constexpr uint8_t kShortX = 0x02;
constexpr uint8_t kShortY = 0x04;
constexpr uint8_t kRepeat = 0x08;
constexpr uint8_t kSameOrPositiveX = 0x10;
constexpr uint8_t kSameOrPositiveY = 0x20;

// The flags of a component.
constexpr uint16_t kWordOffsets = 0x0001;
constexpr uint16_t kHasScale = 0x0008;
constexpr uint16_t kMoreComponents = 0x0020;
constexpr uint16_t kHasTwoScales = 0x0040;
constexpr uint16_t kHasTwoByTwo = 0x0080;

// In design units.
struct sContourPoint : sFloatPoint {
    bool IsOnCurve() const { return flags & kOnCurve; }

    uint8_t flags = 0;
};

// The count of points up to the end of each contour. Fails the reader unless they increase.
std::vector<uint16_t> ReadContourEnds(cByteReader& in, int contourCount)
{
    std::vector<uint16_t> ends;
    for (uint16_t previous = 0; std::ssize(ends) < contourCount && in.Ok(); previous = ends.back()) {
        // The file gives the index of a contour's last point, so 3 and 7 become the counts 4 and
        // 8. An index of 0xFFFF wraps to 0 and is caught by the test below, as is a contour
        // without points.
        ends.push_back(in.U16() + 1);
        if (ends.back() <= previous)
            in.Fail();
    }
    return ends;
}

std::vector<sContourPoint> ReadFlags(cByteReader& in, size_t count)
{
    std::vector<sContourPoint> points;
    while (points.size() < count && in.Ok()) {
        const uint8_t flags = in.U8();
        // A repeat flag is followed by the number of further points: a 3 gives 4 points with these
        // flags. A run past the expected count fails the reader after the loop.
        points.insert(points.end(), flags & kRepeat ? in.U8() + 1 : 1, {{}, flags});
    }
    if (points.size() != count)
        in.Fail();
    return points;
}

// Coordinates are stored as differences from the point before. The second flag has two meanings:
// with a one-byte difference it gives the sign, set for plus; otherwise, when set, no bytes are
// stored and the value repeats. From 100, a short byte of 20 without that flag gives 80.
void ReadCoordinates(cByteReader& in, std::span<sContourPoint> points, float sFloatPoint::*axis, uint8_t isShort,
                     uint8_t isSameOrPositive)
{
    int16_t value = 0;
    for (sContourPoint& point : points) {
        if (point.flags & isShort)
            value += point.flags & isSameOrPositive ? in.U8() : -in.U8();
        else if (!(point.flags & isSameOrPositive))
            value += in.I16();
        point.*axis = value;
    }
}

// Between two off-curve points lies an implied on-curve one.
sFloatPoint Midpoint(sFloatPoint a, sFloatPoint b)
{
    return (a + b) * 0.5f;
}

// Gives the on-curve point that the contour starts at, and leaves the points that follow it.
sFloatPoint TakeStart(std::span<const sContourPoint>& points)
{
    if (points.front().IsOnCurve() || points.size() == 1)
        return std::exchange(points, points.subspan(1)).front();
    if (points.back().IsOnCurve())
        return std::exchange(points, points.first(points.size() - 1)).back();
    // Both end points are off-curve here and stay in `points`, as the start is a new point between
    // them.
    return Midpoint(points.back(), points.front());
}

void AddContour(std::span<const sContourPoint> points, float scale, Path& path)
{
    const auto add = [&](sFloatPoint at, unsigned char kind) { path.push_back({at.x * scale, at.y * scale, kind}); };
    const sFloatPoint start = TakeStart(points);
    add(start, kPathMove);

    sContourPoint previous{start, kOnCurve};
    for (const sContourPoint& point : points) {
        // Quadratic points come in pairs, control then end. On-curve A, off-curve B and C, and
        // on-curve D give a move to A, then B, the midpoint of B and C, C, and D as quadratic
        // points.
        if (!previous.IsOnCurve() && !point.IsOnCurve())
            add(Midpoint(previous, point), kPathQuadratic);
        add(point, previous.IsOnCurve() && point.IsOnCurve() ? kPathLine : kPathQuadratic);
        previous = point;
    }
    // Closes the contour: a pending control point gets the start as its end; otherwise a line is
    // added unless the contour is back there already.
    if (!previous.IsOnCurve())
        add(start, kPathQuadratic);
    else if (start != sFloatPoint(previous))
        add(start, kPathLine);
}

Path DecodeSimple(cByteReader& in, int contourCount, float scale)
{
    const auto ends = ReadContourEnds(in, contourCount);
    in.Skip(in.U16()); // the hints
    if (ends.empty() || in.Failed())
        return {};
    auto points = ReadFlags(in, ends.back());
    // The x values of the whole glyph are stored before the y values, so these two passes can't be
    // swapped.
    ReadCoordinates(in, points, &sFloatPoint::x, kShortX, kSameOrPositiveX);
    ReadCoordinates(in, points, &sFloatPoint::y, kShortY, kSameOrPositiveY);
    if (in.Failed())
        return {};

    Path path;
    for (uint16_t first = 0; const uint16_t end : ends) {
        AddContour(std::span(points).subspan(first, end - first), scale, path);
        first = end;
    }
    return path;
}

// The arguments are always taken as offsets: components are not placed by matching points.
sAffineMatrix ReadPlacement(cByteReader& in, uint16_t flags, float scale)
{
    // Offsets take the scale because the points that they move are scaled already. The factors
    // below are plain ratios, where 0x4000 is 1 and 0x2000 is 0.5.
    const auto offset = [&] { return (flags & kWordOffsets ? in.I16() : in.I8()) * scale; };
    const auto fixed2Dot14 = [&] { return in.I16() / float{1 << 14}; };
    sAffineMatrix placement;
    placement.e = offset();
    placement.f = offset();
    if (flags & kHasScale) {
        placement.a = placement.d = fixed2Dot14();
    } else if (flags & kHasTwoScales) {
        placement.a = fixed2Dot14();
        placement.d = fixed2Dot14();
    } else if (flags & kHasTwoByTwo) {
        for (float* value : {&placement.a, &placement.b, &placement.c, &placement.d})
            *value = fixed2Dot14();
    }
    return placement;
}

class cOutlineDecoder
{
public:
    cOutlineDecoder(float scale, const GlyphDataReader& readComponent) : m_scale(scale), m_readComponent(readComponent)
    {}

    Path Decode(uint16_t glyph, cByteReader in)
    {
        const int contourCount = in.I16();
        in.Skip(kBoxSize);
        if (contourCount >= 0)
            return DecodeSimple(in, contourCount, m_scale);
        m_inProgress.push_back(glyph);
        Path path = DecodeComposite(in);
        // Popped here, whichever return DecodeComposite took, so a glyph may be used twice side by
        // side but not within itself.
        m_inProgress.pop_back();
        return path;
    }

private:
    Path DecodeComposite(cByteReader& in)
    {
        Path path;
        for (uint16_t flags = kMoreComponents; flags & kMoreComponents;) {
            flags = in.U16();
            const uint16_t component = in.U16();
            const sAffineMatrix placement = ReadPlacement(in, flags, m_scale);
            if (in.Failed())
                return {};
            for (sPathPoint point : DecodeComponent(component)) {
                // The component's path already has its inner placements applied, so nested
                // placements work from the inside out.
                TransformPoint(placement, point.x, point.y);
                path.push_back(point);
            }
            // The flag stays set, so the outer levels give up too and the whole glyph comes out
            // empty, whereas a broken component is merely left out.
            m_isOverLimit |= path.size() > kMostComposedPoints;
            if (m_isOverLimit)
                return {};
        }
        return path;
    }

    // A component that is broken, or leads back to a glyph that it is part of, adds nothing.
    Path DecodeComponent(uint16_t glyph)
    {
        // The count runs over the whole recursion, so a 257th component is too many even when the
        // nesting is shallow.
        m_isOverLimit |= ++m_componentCount > kMostComponents || m_inProgress.size() > kDeepestNesting;
        if (m_isOverLimit || std::ranges::count(m_inProgress, glyph) > 0)
            return {};
        return Decode(glyph, m_readComponent(glyph));
    }

    const float m_scale;
    const GlyphDataReader& m_readComponent;
    std::vector<uint16_t> m_inProgress;
    int m_componentCount = 0;
    bool m_isOverLimit = false;
};

} // namespace

Path DecodeTrueTypeOutline(uint16_t glyph, cByteReader data, float scale, const GlyphDataReader& readComponent)
{
    return cOutlineDecoder(scale, readComponent).Decode(glyph, data);
}

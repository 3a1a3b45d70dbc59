/*
 * Checks and adjusts the stroke's settings, then sends each segment of the path to one of two
 * strokers, chosen by width and hardness. Only the wide one gets a closing call once the path is
 * over.
 */
#include "raster/vector/stroke_path.h"

#include "raster/vector/thin_stroker.h"
#include "raster/vector/wide_stroker.h"

namespace {

constexpr float kNarrowestStroke = 0.1f;
constexpr float kWidestStroke = 65536;

} // namespace

bool StrokePath(cRasterDrawTarget* target, const sPathPoint* points, uint64_t count, uint64_t colour, int colourKind,
                float width)
{
    return count <= INT32_MAX && WithColourOfKind(colour, colourKind, [&](auto typedColour) {
               return StrokePathIn(points, static_cast<int>(count), target, typedColour, kCapButt, kJoinMiter, false,
                                   nullptr, nullptr, width, kDefaultMiterLimit);
           });
}

template <typename Colour>
bool StrokePathIn(const sPathPoint* points, int count, cRasterDrawTarget* target, Colour colour, int capStyle,
                  int joinStyle, bool hard, const sDashPattern* dashes, cPixelColourSource* source, float width,
                  float miterLimit)
{
    if (!target || !points || count == 0 || !std::isfinite(width) || width > kWidestStroke)
        return false;
    // The flag is set from the width as passed, so this must come before a width of 0 becomes 1.
    hard = hard || width <= 0;
    // A width of 0 becomes 1, and 0.02 becomes 0.1.
    width = width <= 0 ? 1 : std::max(width, kNarrowestStroke);

    const auto feed = [&](auto& stroker) {
        return ForEachSegment(points, count, [&](const sPathSegment& segment) { return stroker.Add(segment); });
    };
    if (IsThinStroke(width, hard)) {
        _thinstroker<Colour> stroker({target, colour, hard, source, nullptr, width}, dashes);
        return feed(stroker);
    }
    _widestroker<Colour> stroker(target, colour, source, {width, capStyle, joinStyle, miterLimit}, dashes);
    // No move follows the last subpath, so it is finished here, and only if every segment was
    // accepted.
    return feed(stroker) && stroker.FinishSubpath();
}

INSTANTIATE_COLOUR_FORMS(StrokePathIn);

/*
 * Works out how much of a pixel may be painted by multiplying the coverages of stacked clip items
 * and an optional borrowed raster. Pushes build an item and put it on top of the stack, which owns
 * it; pops destroy it. GetCoverage then asks the items one by one for each pixel, so a change to
 * the stack takes effect with the next pixel queried.
 */
#include "raster/clip_control.h"

#include "raster/coordinates.h"
#include "raster/pixel_buffer.h"

namespace {

constexpr int kFullCoverage = 255;

} // namespace

uint8_t cClipControl::cRectsClipListItem::GetCoverage(int x, int y) const
{
    int count = 0;
    for (const sClipRect& rect : m_rects)
        if (x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom)
            count += rect.positive ? 1 : -1;
    // Two overlapping positive rectangles count 2: covered under winding, but not under even-odd,
    // where 2 & 1 is 0.
    return (m_winding ? count : count & 1) != 0 ? kFullCoverage : 0;
}

bool cClipControl::cRasterClipListItem::Take(int originX, int originY, _typebuf<unsigned char>& bytes, int width,
                                             int height)
{
    if (bytes.IsEmpty() || bytes.count != PixelCount<unsigned char>(width, height))
        return false;
    // After the swap the caller's buffer holds what the item had before, which is nothing for a
    // new item.
    m_coverage.Swap(bytes);
    m_area = {originX, originY, width, height};
    return true;
}

uint8_t cClipControl::cRasterClipListItem::GetCoverage(int x, int y) const
{
    // Widened first, because the difference of two ints far apart would overflow.
    const int64_t column = int64_t{x} - m_area.x;
    const int64_t row = int64_t{y} - m_area.y;
    if (column < 0 || column >= m_area.w || row < 0 || row >= m_area.h)
        return 0;
    return m_coverage.data[row * m_area.w + column];
}

bool cClipControl::PushRect(const sFloatRect& rect)
{
    const float right = rect.x + rect.width;
    const float bottom = rect.y + rect.height;
    // Must come before the casts below, since converting a float that does not fit an int is
    // undefined.
    if (!InDrawingRange(rect.x, rect.y, right, bottom))
        return false;
    std::vector<sClipRect> rects{{static_cast<int>(LowerPixelEdge(rect.x)), static_cast<int>(LowerPixelEdge(rect.y)),
                                  static_cast<int>(UpperPixelEdge(right)), static_cast<int>(UpperPixelEdge(bottom)),
                                  true}};
    return PushRects(rects, true);
}

bool cClipControl::PushRects(std::vector<sClipRect>& rects, bool winding)
{
    if (rects.empty())
        return false;
    m_stack.push_back(std::make_unique<cRectsClipListItem>(std::exchange(rects, {}), winding));
    return true;
}

bool cClipControl::PushRasterCopy(int originX, int originY, const unsigned char* bytes, int width, int height)
{
    if (!bytes)
        return false;
    _typebuf<unsigned char> copy(std::span(bytes, PixelCount<unsigned char>(width, height)));
    return PushRaster(originX, originY, copy, width, height);
}

bool cClipControl::PushRaster(int originX, int originY, _typebuf<unsigned char>& bytes, int width, int height)
{
    auto item = std::make_unique<cRasterClipListItem>();
    // The item is filled before it reaches the stack, so a refusal leaves nothing to undo.
    if (!item->Take(originX, originY, bytes, width, height))
        return false;
    m_stack.push_back(std::move(item));
    return true;
}

bool cClipControl::PushNoPaint()
{
    m_stack.push_back(std::make_unique<cNpPoaintClipListItem>());
    return true;
}

bool cClipControl::Pop()
{
    if (m_stack.empty())
        return false;
    m_stack.pop_back();
    return true;
}

bool cClipControl::PopTo(const cClipStackListItem* item)
{
    // Top() is null for an empty stack, so a null item pops everything and gives true.
    while (Top() != item)
        if (!Pop())
            return false;
    return true;
}

bool cClipControl::SetRasterClip(const cRasterClipListItem* item)
{
    m_rasterClip = item;
    return true;
}

uint8_t cClipControl::GetCoverage(int x, int y) const
{
    // Every step rounds down, so the order matters: the raster clip, then the stack from its top.
    int coverage = m_rasterClip ? m_rasterClip->GetCoverage(x, y) : kFullCoverage;
    // Coverages 200, 200 and 2 give 156 and then 1, but 2, 200 and 200 give 1 and then 0. Once at
    // 0 the product cannot rise, so the loop stops.
    for (auto item = m_stack.rbegin(); item != m_stack.rend() && coverage != 0; ++item)
        coverage = coverage * (*item)->GetCoverage(x, y) / kFullCoverage;
    return coverage;
}

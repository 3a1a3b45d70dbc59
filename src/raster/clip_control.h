#pragma once

#include "base/buffers.h"
#include "raster/geometry.h"

#include <cstdint>
#include <memory>
#include <vector>

// All four edges are inclusive. Under the nonzero-winding rule a positive rectangle counts +1, any other -1.
struct sClipRect {
    int left;
    int top;
    int right;
    int bottom;
    bool positive;
};

enum class eClipKind { Rects = 1, Raster, NoPaint };

// Limits where a draw target paints: a pixel's coverage, 0 to 255, is the product of those of a stack of items and of
// one borrowed raster. It belongs to the thread that draws.
class cClipControl
{
public:
    class cClipStackListItem
    {
    public:
        virtual ~cClipStackListItem() = default;
        virtual eClipKind GetKind() const = 0;
        virtual uint8_t GetCoverage(int x, int y) const = 0;
    };

    class cRectsClipListItem final : public cClipStackListItem
    {
    public:
        // Without `winding` the rectangles combine by the even-odd rule.
        cRectsClipListItem(std::vector<sClipRect> rects, bool winding) : m_rects(std::move(rects)), m_winding(winding)
        {}
        eClipKind GetKind() const override { return eClipKind::Rects; }
        uint8_t GetCoverage(int x, int y) const override;

    private:
        std::vector<sClipRect> m_rects;
        bool m_winding;
    };

    class cRasterClipListItem final : public cClipStackListItem
    {
    public:
        // Exchanges its bytes with the caller's, unless those are not exactly width x height.
        bool Take(int originX, int originY, _typebuf<unsigned char>& bytes, int width, int height);
        eClipKind GetKind() const override { return eClipKind::Raster; }
        uint8_t GetCoverage(int x, int y) const override;

    private:
        _typebuf<unsigned char> m_coverage;
        sPixelRect m_area;
    };

    class cNpPoaintClipListItem final : public cClipStackListItem
    {
    public:
        eClipKind GetKind() const override { return eClipKind::NoPaint; }
        uint8_t GetCoverage(int, int) const override { return 0; }
    };

    // A refused push leaves the stack and its arguments as they were.

    // The edges are rounded outward and included, so {0, 0, 10, 10} covers 11 x 11 pixels.
    bool PushRect(const sFloatRect& rect);
    // Takes the rectangles out of the list, which must not be empty.
    bool PushRects(std::vector<sClipRect>& rects, bool winding);
    bool PushRasterCopy(int originX, int originY, const unsigned char* bytes, int width, int height);
    // Takes the bytes out of the buffer.
    bool PushRaster(int originX, int originY, _typebuf<unsigned char>& bytes, int width, int height);
    bool PushNoPaint();

    bool Pop();
    const cClipStackListItem* Top() const { return m_stack.empty() ? nullptr : m_stack.back().get(); }
    // Pops until Top() gives `item`. An item that is not on the stack empties it and gives false.
    bool PopTo(const cClipStackListItem* item);
    // Keeps the raster clip.
    void Clear() { m_stack.clear(); }

    // The item must outlive its use here.
    bool SetRasterClip(const cRasterClipListItem* item);
    void ResetRasterClip() { m_rasterClip = nullptr; }

    bool IsEmpty() const { return m_stack.empty() && !m_rasterClip; }
    uint8_t GetCoverage(int x, int y) const;

private:
    std::vector<std::unique_ptr<cClipStackListItem>> m_stack;
    const cRasterClipListItem* m_rasterClip = nullptr;
};

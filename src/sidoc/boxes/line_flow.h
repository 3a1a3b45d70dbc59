#pragma once

#include "sidoc/boxes/box.h"

#include <memory>
#include <span>
#include <vector>

// Sets the children of one container in lines, once. Lines break between boxes, which hang from the line's top; only a
// word too wide for a line of its own breaks itself.
class cSiDocLineFlow
{
public:
    using cBoxes = std::span<const std::unique_ptr<cSiDocBox>>;

    // Without a drawing it only measures. `content` is what the children inherit, with the container's own limits.
    cSiDocLineFlow(cSiDocMetrics& metrics, cSiDocDrawing* drawing, const sSiDocDrawContext& content,
                   eSiDocAlign alignment);

    // Gives the widest line and the height of all.
    sSize Run(cBoxes boxes);

private:
    struct sItem {
        const cSiDocBox* box;
        sSize size;
        bool followsWord; // a space stands before it
    };

    struct sLine {
        std::vector<sItem> items;
        double freeWidth = 0;
        int gaps = 0;
        bool endedByWidth = false;
    };

    void BuildLine(cBoxes boxes);
    sSize MeasureAt(const cSiDocBox& box, double x, bool startsLine) const;
    double LineStart() const;
    double WordSpacing() const;
    void PlaceAlone(const sItem& item);
    void PlaceRow();
    sSize Place(const sItem& item, sPoint at, bool startsLine) const;
    void PaintMargins(const sSiDocMargins& margins, int left, const sRect& box) const;
    void EndLine(int width, int height);

    cSiDocMetrics& m_metrics;
    cSiDocDrawing* const m_drawing;
    const sSiDocDrawContext m_content;
    const eSiDocAlign m_alignment;
    const int m_spaceWidth;

    sLine m_line;
    int m_y;
    int m_widest = 0;
};

#pragma once

#include "sidoc/boxes/box.h"

#include <memory>
#include <span>
#include <vector>

// Sets the children of one container in lines, once. Lines break between boxes, which hang from the line's top; only a
// word too wide for a line of its own breaks between characters, starting where it stands, and what follows it goes
// on after its last piece.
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
        sSiDocDrawContext::sPiece piece;
        sSize size;
        bool followsWord; // a space stands before it

        // The rest of the word goes on the next line.
        bool IsCut() const { return piece.end != sSiDocDrawContext::sPiece::kToEnd; }
    };

    struct sLine {
        std::vector<sItem> items;
        double freeWidth = 0;
        int gaps = 0;
        bool endedByWidth = false;
        bool shown = false; // drawn, not only measured
    };

    void BuildLine(cBoxes boxes, size_t from);
    sSize MeasureAt(const sItem& item, double x) const;
    double EndOf(const sItem& item, double x) const;
    bool CutToFit(sItem& item, double x, bool startsLine) const;
    bool WordsFitAbove(int bottomLimit) const;
    double LineStart() const;
    double WordSpacing() const;
    void PlaceAlone(const sItem& item);
    void PlaceRow();
    sSize Place(const sItem& item, sPoint at) const;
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

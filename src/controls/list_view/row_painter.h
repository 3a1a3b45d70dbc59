#pragma once

#include "controls/list_view/list_records.h"
#include "xwin/canvas.h"

#include <vector>

// Paints the rows of a list view from the top down, during one painting of it. Each piece of a cell is composed off
// the screen and copied, so that nothing flickers or spills into the next column.
class cListRowPainter
{
public:
    struct sShownColumn {
        int id;
        int width;
        const sListColumn* record;
    };

    struct sView {
        std::vector<sShownColumn> columns;
        int left = 0;  // of the first column
        int right = 0; // of the list
        int dividerWidth = 0;
        cFontObject* defaultFont = nullptr;
        bool focused = false;
    };

    cListRowPainter(cCanvas& canvas, const sListLook& look, sView view);

    // A null row is painted empty.
    void PaintRow(const sListRow* row, int y, int height);

private:
    // A cell on its way from left to right.
    struct sCellState {
        const sListCellText& cell;
        sListCellColours colours;
        int x;
        int room;
        bool needsLeftEdge = true;
    };

    sListCellColours ColoursOf(bool selected) const;
    void Fill(int x, int width, sColour colour);
    void PaintCell(sCellState state, const sListColumn& column, const cPicture* checkBox, const cPicture* icon);
    void PaintBlank(sCellState& state, int width);
    template <typename Draw>
    void PaintPiece(sCellState& state, int width, Draw draw);
    void DrawEdges(cCanvas& piece, const sCellState& state, int width) const;
    void DrawBar(cCanvas& piece, const sCellState& state, eTextAlign align) const;
    void DrawText(cCanvas& piece, const sCellState& state, const sListColumn& column) const;
    const cPicture* CheckBoxOf(const sListRow& row) const;
    const cPicture* IconOf(const sListCellText& cell, bool selected) const;
    cCanvas* Scratch(int width);

    cCanvas& m_canvas;
    const sListLook& m_look;
    const sView m_view;
    std::unique_ptr<cCanvas> m_scratch;
    sSize m_scratchSize;
    int m_y = 0;
    int m_height = 0;
    bool m_previousSelected = false;
};

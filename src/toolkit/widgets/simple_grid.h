#pragma once

#include "toolkit/widgets/scrollable.h"

// A scrolling grid of equal cells in as many columns as fit, one of them selected. A derived class counts, measures
// and paints the cells. For the GUI thread.
class cSimpleGridChild : public cScrollableElement
{
public:
    static constexpr int kNoCell = -1;
    // The cell may be kNoCell.
    static constexpr int kActionCellSelected = kActionFirstOwn;
    // A double click, Enter or Space.
    static constexpr int kActionCellActivated = kActionFirstOwn + 1;

    struct cCellAction : cChildAction {
        cCellAction(int actionCode, int index) : cChildAction(actionCode), cell(index) {}

        int cell;
    };

    // The canvas has the cell's size.
    virtual void PaintCell(cCanvas& canvas, int cell, bool selected) = 0;
    virtual int GetCellWidth() const = 0;
    virtual int GetCellHeight() const = 0;
    virtual int GetCellCount() const = 0;
    // Between the rows.
    virtual int GetSpacing() const = 0;
    // Limits the gaps between the columns; spreading the spare width evenly would leave `remainder`.
    virtual int GetMaxColumnGap(int gaps, int remainder, int width) const = 0;
    // True lets Left and Right go on into another row.
    virtual bool NavigateHook(int /*cell*/, int /*columns*/) const { return false; }

    // For when the number or the size of the cells has changed. Another number clears the selection.
    void Relayout(bool redraw);
    // In content coordinates.
    bool QueryCellRect(int cell, sRect& out) const;
    // In the element's coordinates; kNoCell in a gap.
    int HitTest(int x, int y) const;
    int GetSelectedCell() const { return m_selected; }
    void SetSelectedCell(int cell, bool notify);
    bool EnsureCellVisible(int cell);
    // Does not redraw.
    void SetBackgroundColour(sColour colour) { m_gapColour = colour; }

    void InitStyle() override;
    bool IsNavigationStop() const override { return true; }
    bool WantsArrowKeys() const override { return true; }
    void PaintContent(cCanvas& canvas) override;
    void OnResized() override;
    void OnPointerButton(int x, int y, int button, bool pressed, bool ctrl, bool shift) override;
    void OnDoubleClick(int x, int y) override;
    void OnKeyDown(int key, bool shift, bool ctrl, bool alt) override;
    void OnFocusGained(bool ctrl, bool shift) override;
    void OnFocusLost(bool ctrl, bool shift) override;
    bool OnAction(cChildElement* sender, cChildAction* action) override;

private:
    struct sLayout {
        int count = 0;
        int columns = 0;
        int rows = 0;
        int columnGap = 0;

        bool operator==(const sLayout&) const = default;
    };

    sLayout ComputeLayout() const;
    // From one cell's corner to the next one's.
    sSize Pitch() const;
    bool HasCells() const;
    sRect GetCellRect(int cell) const;
    sRect ViewRectOf(int cell) const;
    std::vector<int> CellsIn(const sRect& area) const;
    int CellForKey(int key) const;
    void SelectAndNotify(int cell);
    void PaintFocusFrame(cCanvas& canvas, const sRect& client) const;

    sLayout m_layout;
    int m_selected = kNoCell;
    int m_spacing = 0;
    sColour m_gapColour = kWhite;
    sColour m_focusFrameColour = kBlack;
};

#pragma once

#include "controls/list_view/sort_provider.h"
#include "controls/list_view/type_ahead.h"
#include "system/threads/critical_section.h"
#include "toolkit/widgets/header.h"
#include "toolkit/widgets/scrollable.h"

// Rows of cells under a column header, with optional check boxes, icons and bars. The owner picks the ids of rows and
// columns, which are not negative; an unknown one makes an operation give false, kNoRow, null or 0. Rows are shown in
// the order of their creation until the list is sorted. The caption is the message of an empty list. Fonts, pictures
// and picture maps are borrowed. Attaching the list resets it.
//
// Any thread may call the operations on rows and cells; all others are for the GUI thread.
class cListViewChild : public cScrollableElement
{
public:
    using cListViewSortProvider = ::cListViewSortProvider;
    using cListViewNameSortProvider = ::cListViewNameSortProvider;
    using cListViewU64PramSortProvider = ::cListViewU64PramSortProvider;

    static constexpr int kActionRowActivated = kActionFirstOwn;         // cListViewItemAction: Enter or a double click
    static constexpr int kActionSelectionChanged = kActionFirstOwn + 1; // cListViewItemChangeAction
    static constexpr int kActionRefreshKey = kActionFirstOwn + 2;
    static constexpr int kActionBackspaceKey = kActionFirstOwn + 3;
    static constexpr int kActionRowChecked = kActionFirstOwn + 4; // cListViewItemChecked
    static constexpr int kActionSorted = kActionFirstOwn + 5;     // cListViewItemAction, with the column's id as `row`
    static constexpr int kActionDeleteKey = kActionFirstOwn + 6;

    struct cListViewItemAction : cChildAction {
        cListViewItemAction(int actionCode, int rowId) : cChildAction(actionCode), row(rowId) {}

        int row;
    };

    // Both rows are kNoRow when the selection shrank without a new current row being chosen.
    struct cListViewItemChangeAction : cListViewItemAction {
        cListViewItemChangeAction(int rowId, int previousId, bool withCtrl, bool withShift)
            : cListViewItemAction(kActionSelectionChanged, rowId), previous(previousId), ctrl(withCtrl),
              shift(withShift)
        {}

        int previous;
        bool ctrl, shift;
    };

    struct cListViewItemChecked : cListViewItemAction {
        explicit cListViewItemChecked(int rowId) : cListViewItemAction(kActionRowChecked, rowId) {}
    };

    // ---- Columns and sorting (list_view_columns.cpp)

    // Also changes an existing column.
    bool AddColumn(int column, const char* title, int width, eTextAlign align);
    // The column's cells stay in the rows.
    bool RemoveColumn(int column);
    bool SetColumnWidth(int column, int width) { return m_header.SetPaneSize(column, width); }
    bool SetColumnHidden(int column, bool hidden);
    // For painting alone: rows are measured in the default font.
    bool SetColumnFont(int column, cFontObject* font);
    bool SetColumnTextColour(int column, sColour colour, bool redraw);
    bool SetColumnSortProvider(int column, std::unique_ptr<cListViewSortProvider> provider);
    bool SetColumnSortAscending(int column, bool ascending);
    bool GetColumnSortAscending(int column, bool& ascending) const;
    bool SetColumnInitialSortAscending(int column, bool ascending);
    // Rows without a key go with the smallest keys. Descending reverses the order of equal keys.
    bool SortByColumn(int column);
    bool ShowHeader(bool show);
    void SetHeaderHeight(int height);
    cHeaderChild& GetHeader() { return m_header; }

    // ---- Rows and cells (list_view_rows.cpp)

    // Creates the row and the cell as needed. A null text and a value of 0 keep what the cell has.
    bool SetCellText(int row, int column, const char* text, int icon = kNoIcon, uint64_t value = 0);
    // Gives the new row's id, which follows the largest one.
    int AddRow(int column, const char* text, int icon = kNoIcon, uint64_t value = 0);
    bool SetCellIcon(int row, int column, int icon);
    // These five do not redraw.
    bool SetCellValue(int row, int column, uint64_t value);
    bool SetCellTextColour(int row, int column, sColour colour);
    bool SetCellBar(int row, int column, double percent);
    bool SetCellIndent(int row, int column, int units);
    bool SetCellIconGap(int row, int column, int units);

    bool GetCellText(int row, int column, _guardchar<char>& text, int* icon = nullptr) const;
    // Valid until the cell changes.
    const char* GetCellTextPtr(int row, int column) const;
    int GetCellIcon(int row, int column) const;
    uint64_t GetCellValue(int row, int column) const;
    const char* GetCellTextAt(int position, int column) const;
    uint64_t GetCellValueAt(int position, int column) const;

    // Neither posts an action. The other rows keep their positions.
    bool DeleteRow(int row);
    bool DeleteAllRows();
    // To that of the ids, from the next layout on.
    void ResetDisplayOrder();

    int GetFirstRowId() const;
    int GetLastRowId() const;
    int GetNextRowId(int row) const;
    int GetFirstDisplayedRow() const;
    int GetLastDisplayedRow() const;
    int GetNextDisplayedRow(int row) const;
    int GetPrevDisplayedRow(int row) const;
    int GetNextDisplayPosition() const;
    int FindRowByValue(int column, uint64_t value) const;

    // ---- Layout (list_view_layout.cpp)

    // Holds layouts back, so that filling the list costs one. The pairs do not nest.
    void BeginUpdate();
    // True when a layout was due. `force` measures every cell again.
    bool EndUpdate(bool force);
    void Relayout(bool force);

    bool EnsureRowVisible(int row);
    // In the list's coordinates.
    bool GetRowTop(int row, int& top) const;
    bool GetRowExtent(int row, int& top, int& bottom) const;

    // ---- Selection and check boxes (list_view_selection.cpp)

    void SetMultiSelect(bool multiSelect);
    bool IsMultiSelect() const { return m_multiSelect; }
    // These make the row the current and only selected one, and scroll to it.
    bool SelectRow(int row);
    bool SelectRowAt(int position);
    bool SelectRowByValue(int column, uint64_t value);
    bool SelectAll();
    // Posts nothing.
    bool ClearSelection();
    bool SetRowSelected(int row, bool selected);
    // The current row.
    int GetSelectedRow() const;
    // Both start after -1 and end with it.
    int GetNextSelectedRow(int row) const;
    int GetNextSelectedPosition(int position, int& row) const;

    bool IsRowChecked(int row) const;
    bool SetRowChecked(int row, bool checked, bool notify);
    bool IsAnyRowChecked() const;

    // ---- Look (list_view.cpp)

    void SetCheckBoxes(bool shown);
    void SetCheckBoxMargin(int margin, bool redraw);
    void SetCheckBoxPictures(const cPicture* checked, const cPicture* unchecked, bool redraw);
    void SetRowSpacing(int units);
    int GetRowSpacing() const { return m_look.rowSpacing; }
    // A cell's icon comes from the normal map, or from the selected map while it is selected. All count for the height.
    void SetPictureMaps(const cPictureMap* normal, const cPictureMap* alternative, const cPictureMap* selected);
    void SetTextIndent(int units, bool redraw);
    void SetFullRowSelect(bool fullRow, bool redraw);
    // The backgrounds of full-row selection.
    void SetSelectionColours(sColour focused, sColour unfocused, bool redraw);
    void SetFillColour(sColour colour, bool redraw) { SetColours(m_look.text, colour, m_look.frame, redraw); }
    void SetFrameColour(sColour colour, bool redraw) { SetColours(m_look.text, m_look.fill, colour, redraw); }
    void SetTextColour(sColour colour, bool redraw) { SetColours(colour, m_look.fill, m_look.frame, redraw); }
    void SetColours(sColour text, sColour fill, sColour frame, bool redraw);
    // The frame's while the view has the focus.
    void SetFocusFrameColour(sColour colour, bool redraw);
    void SetFocusedSelectionColours(sColour text, sColour background, sColour line, bool redraw);
    void SetUnfocusedSelectionColours(sColour text, sColour background, sColour line, bool redraw);
    void SetBarColours(sColour fill, sColour frame, bool redraw);
    sColour GetFillColour() const { return m_look.fill; }
    // The frame's.
    sColour GetBackgroundColour() const { return m_look.frame; }
    sColour GetTextColour() const { return m_look.text; }

    void InitStyle() override;
    bool IsNavigationStop() const override { return true; }
    bool WantsArrowKeys() const override { return true; }
    int GetBorderWidth() const override { return 1; }
    sRect GetClientRect() const override;
    void OnResized() override;
    bool OnAction(cChildElement* sender, cChildAction* action) override;
    void OnFocusGained(bool ctrl, bool shift) override;
    void OnFocusLost(bool ctrl, bool shift) override;
    void PaintContent(cCanvas& canvas) override;

    // ---- Keyboard and pointer (list_view_input.cpp)

    bool KeyDown(int key, bool shift, bool ctrl, bool alt) override;
    bool CharInput(unsigned short character, bool shift, bool ctrl, bool alt) override;
    void PointerButton(int x, int y, int button, bool pressed, bool ctrl, bool shift) override;
    void OnDoubleClick(int x, int y) override;

protected:
    // These run under the list's lock.
    virtual void OnRowClick(sListRow& row, sListCellText& cell, bool ctrl, bool shift, int button);
    // With Shift, a multi-select list also selects the rows up to the anchor.
    void SelectRowRecord(sListRow& row, const sListRow* anchor, bool ctrl, bool shift, bool select);
    // True when a row lost its selection.
    bool ClearSelectionExcept(const sListRow* kept);

private:
    // A worker has the GUI thread lay the rows out.
    static constexpr int kRequestRelayout = kActionFirstOwn + 7;
    static constexpr int kNoColumn = -1;
    static constexpr int kHorizontalLineStep = 5;

    class cCellMeasurer;
    using cOrderNode = _ordtree<int, sListRow*>::Node;

    static int IdOf(const sListRow* row) { return row ? row->id : kNoRow; }
    static sListRow* RowOf(const cOrderNode* node) { return node ? node->value : nullptr; }

    cSafeCriticalSectionAccess Lock() const { return cSafeCriticalSectionAccess(&m_lock); }
    void RedrawIf(bool wanted);
    int ShownHeaderHeight() const;

    bool OnHeaderAction(const cChildAction& action);
    void OnColumnClick(int column);
    std::vector<sListRow*> SortedRows(int column, cListViewSortProvider& provider, bool ascending);
    void SetDisplayOrder(std::span<sListRow* const> rows);

    sListRow* FindOrAddRow(int id);
    const sListCellText* FindCell(int row, int column) const;
    template <typename Field>
    bool SetCellField(int row, int column, Field sListCellText::*field, Field value);
    void CellChanged(sListCellText& cell);
    sListRow* RowAt(int position) const { return RowOf(m_order.FindNode(position)); }
    // The next row in display order in that direction; null at the end.
    sListRow* Neighbour(const sListRow& row, bool forward) const;
    sListRow* EndRow(bool last) const { return RowOf(last ? m_order.Last() : m_order.First()); }

    void RequestRelayout(bool force = false);
    std::optional<int> MeasureRow(sListRow& row, cCellMeasurer& measurer, bool force) const;
    // The entry with the greatest top that is not below the content y.
    const sListRowPos* LayoutEntryAt(int contentY) const;
    bool ScrollTo(const sListRow& row);

    void MakeCurrent(sListRow* row, bool ctrl, bool shift);
    void SelectRange(const sListRow& from, const sListRow& to);
    sListRow* NearestSelectedRow(int row) const;
    void DropSelection(bool ctrl, bool shift);
    void ToggleCheck(sListRow& row);
    void PostChange(int row, int previous, bool ctrl, bool shift);

    bool HandleKey(int key, bool shift, bool ctrl);
    void MoveTo(sListRow* row, bool ctrl, bool shift);
    sListRow* RowOneStepAway(bool forward) const;
    sListRow* RowOnePageAway(bool forward) const;
    void SearchByTyping(unsigned short character);
    bool IsInClientArea(int x, int y) const;
    sListRow* RowUnder(int y);
    sListCellText* CellInFirstColumn(sListRow& row) const;
    bool IsOnCheckBox(const sListRow& row, int x) const;

    int PaintRows(cCanvas& canvas);
    void PaintCaption(cCanvas& canvas);
    void PaintFrame(cCanvas& canvas) const;

    cHeaderChild m_header;
    _ordtree<int, sListColumn> m_columns;
    sListLook m_look;
    cTypeAhead m_typeAhead;
    int m_sortColumn = kNoColumn;
    bool m_multiSelect = false;
    std::thread::id m_guiThread;

    // Guards all below. It is taken before the lock of the action queues.
    mutable cCriticalSection m_lock;
    _ordtree<int, sListRow> m_rows;
    _ordtree<int, sListRow*> m_order; // by display position
    std::vector<sListRowPos> m_layout;
    sListRow* m_current = nullptr;
    bool m_updating = false;
    bool m_relayoutPending = false;
    bool m_forcePending = false;
};

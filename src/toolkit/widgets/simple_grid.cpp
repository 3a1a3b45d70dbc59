#include "toolkit/widgets/simple_grid.h"

#include "toolkit/theme.h"
#include "toolkit/widgets/setting.h"
#include "xwin/canvas.h"

void cSimpleGridChild::InitStyle()
{
    cScrollableElement::InitStyle();
    m_layout = {};
    m_selected = kNoCell;
    m_spacing = GetSpacing();
    m_gapColour = ThemeColour(kColourBackground);
    m_focusFrameColour = ThemeColour(kColourEditFocusedFrame);
    SetLineSteps(m_spacing, GetCellHeight() + m_spacing);
    SetContentWidth(GetCellWidth());
    Relayout(false);
}

// ---- Geometry

cSimpleGridChild::sLayout cSimpleGridChild::ComputeLayout() const
{
    sLayout layout{.count = GetCellCount()};
    const int width = GetClientSize().width;
    const int cellWidth = GetCellWidth();
    if (layout.count <= 0 || cellWidth <= 0 || cellWidth > width || cellWidth + m_spacing <= 0 ||
        GetCellHeight() + m_spacing <= 0)
        return layout;

    // One more column may squeeze in, as long as the gaps stay as wide as the cells.
    const int spaced = width / (cellWidth + m_spacing);
    layout.columns = width >= (2 * spaced + 1) * cellWidth ? spaced + 1 : spaced;
    layout.rows = (layout.count + layout.columns - 1) / layout.columns;
    if (const int gaps = layout.columns - 1; gaps > 0) {
        const int spare = width - layout.columns * cellWidth;
        layout.columnGap = std::max(std::min(GetMaxColumnGap(gaps, spare % gaps, width), spare / gaps), 0);
    }
    return layout;
}

void cSimpleGridChild::Relayout(bool redraw)
{
    const sLayout before = std::exchange(m_layout, ComputeLayout());
    if (m_layout.count != before.count || !HasCells())
        m_selected = kNoCell;
    if (redraw && m_layout != before)
        Invalidate();
    // Cells that are too wide leave the height alone: taking the bar away could make them fit, and bring it back.
    if (HasCells() || m_layout.count == 0)
        SetContentHeight(m_layout.rows * Pitch().height);
}

void cSimpleGridChild::OnResized()
{
    cScrollableElement::OnResized();
    Relayout(true);
}

sSize cSimpleGridChild::Pitch() const
{
    return {GetCellWidth() + m_layout.columnGap, GetCellHeight() + m_spacing};
}

// The derived class may have changed the cells' size since the layout.
bool cSimpleGridChild::HasCells() const
{
    return m_layout.columns > 0 && Pitch().width > 0 && Pitch().height > 0;
}

sRect cSimpleGridChild::GetCellRect(int cell) const
{
    const sSize pitch = Pitch();
    return {m_layout.columnGap / 2 + cell % m_layout.columns * pitch.width,
            m_spacing / 2 + cell / m_layout.columns * pitch.height, GetCellWidth(), GetCellHeight()};
}

sRect cSimpleGridChild::ViewRectOf(int cell) const
{
    const sRect rect = GetCellRect(cell);
    return {rect.x - GetScrollX(), rect.y - GetScrollY(), rect.width, rect.height};
}

bool cSimpleGridChild::QueryCellRect(int cell, sRect& out) const
{
    if (cell < 0 || cell >= m_layout.count || !HasCells())
        return false;
    out = GetCellRect(cell);
    return true;
}

// The rectangle is in the element's coordinates.
std::vector<int> cSimpleGridChild::CellsIn(const sRect& area) const
{
    std::vector<int> cells;
    if (!HasCells())
        return cells;
    const int firstRow = std::max((area.y + GetScrollY() - m_spacing / 2) / Pitch().height, 0);
    for (int cell = firstRow * m_layout.columns; cell < m_layout.count; ++cell) {
        const sRect rect = ViewRectOf(cell);
        if (rect.y >= area.y + area.height)
            break;
        if (!Intersect(rect, area).IsEmpty())
            cells.push_back(cell);
    }
    return cells;
}

int cSimpleGridChild::HitTest(int x, int y) const
{
    const std::vector<int> cells = CellsIn({x, y, 1, 1});
    return cells.empty() ? kNoCell : cells.front();
}

void cSimpleGridChild::PaintContent(cCanvas& canvas)
{
    const sRect client = GetClientRect();
    const std::vector<int> cells = CellsIn(client);
    for (const int cell : cells)
        canvas.ExcludeClipRect(ViewRectOf(cell));
    canvas.ResetClip();
    canvas.FillRect(client, m_gapColour, m_gapColour);
    canvas.AddClipRect(client);
    canvas.ResetClip();

    if (const auto buffer = cells.empty() ? nullptr : canvas.CreateOffscreen(GetCellWidth(), GetCellHeight())) {
        for (const int cell : cells) {
            const sRect rect = ViewRectOf(cell);
            PaintCell(*buffer, cell, cell == m_selected);
            canvas.CopyFrom(rect.x, rect.y, buffer.get(), 0, 0, rect.width, rect.height);
        }
    }
    if (HasFocus())
        PaintFocusFrame(canvas, client);
}

// Two lines along the edge show the focus, whether or not a cell is chosen.
void cSimpleGridChild::PaintFocusFrame(cCanvas& canvas, const sRect& client) const
{
    constexpr int kLines = 2;
    const sRect edges[] = {
        {client.x, client.y, client.width, kLines},
        {client.x, client.y + client.height - kLines, client.width, kLines},
        {client.x, client.y, kLines, client.height},
        {client.x + client.width - kLines, client.y, kLines, client.height},
    };
    for (const sRect& edge : edges)
        canvas.FillRect(edge, m_focusFrameColour, m_focusFrameColour);
}

void cSimpleGridChild::OnFocusGained(bool ctrl, bool shift)
{
    cScrollableElement::OnFocusGained(ctrl, shift);
    Invalidate();
}

void cSimpleGridChild::OnFocusLost(bool ctrl, bool shift)
{
    cScrollableElement::OnFocusLost(ctrl, shift);
    Invalidate();
}

// ---- Selection

void cSimpleGridChild::SetSelectedCell(int cell, bool notify)
{
    if (cell < 0 || cell >= m_layout.count)
        return;
    if (notify) {
        SelectAndNotify(cell);
    } else if (ChangeSetting(m_selected, cell)) {
        EnsureCellVisible(cell);
        Invalidate();
    }
}

void cSimpleGridChild::SelectAndNotify(int cell)
{
    if (!ChangeSetting(m_selected, cell))
        return;
    PostAction(std::make_unique<cCellAction>(kActionCellSelected, cell));
    Invalidate();
}

bool cSimpleGridChild::EnsureCellVisible(int cell)
{
    sRect rect;
    return QueryCellRect(cell, rect) && EnsureVisible(rect, false, false);
}

bool cSimpleGridChild::OnAction(cChildElement* sender, cChildAction* action)
{
    if (sender == this && action->code == kActionCellSelected)
        EnsureCellVisible(static_cast<cCellAction*>(action)->cell);
    return cScrollableElement::OnAction(sender, action);
}

void cSimpleGridChild::OnPointerButton(int x, int y, int button, bool pressed, bool /*ctrl*/, bool /*shift*/)
{
    if (button == kLeftButton && pressed)
        SelectAndNotify(HitTest(x, y));
}

void cSimpleGridChild::OnDoubleClick(int x, int y)
{
    const int cell = HitTest(x, y);
    if (cell == kNoCell)
        return;
    PostAction(std::make_unique<cCellAction>(kActionCellActivated, cell));
    if (ChangeSetting(m_selected, cell))
        Invalidate();
}

void cSimpleGridChild::OnKeyDown(int key, bool shift, bool ctrl, bool alt)
{
    if (shift || ctrl || alt || !HasCells())
        return;
    if (key != kKeyEnter && key != kKeySpace)
        SetSelectedCell(CellForKey(key), true);
    else if (m_selected != kNoCell)
        PostAction(std::make_unique<cCellAction>(kActionCellActivated, m_selected));
}

// Out of range where the key leads nowhere.
int cSimpleGridChild::CellForKey(int key) const
{
    if (key == kKeyEnd || key == kKeyPageDown)
        return m_layout.count - 1;
    if (m_selected == kNoCell)
        return key == kKeyRight || key == kKeyDown ? 0 : kNoCell;

    const int columns = m_layout.columns;
    const int column = m_selected % columns;
    switch (key) {
    case kKeyRight:
        return column + 1 < columns || (columns > 1 && NavigateHook(m_selected, columns)) ? m_selected + 1 : kNoCell;
    case kKeyLeft:
        return column > 0 || NavigateHook(m_selected, columns) ? m_selected - 1 : kNoCell;
    case kKeyUp:
        return m_selected - columns;
    case kKeyDown:
        return m_selected + columns;
    case kKeyHome:
    case kKeyPageUp:
        return 0;
    default:
        return kNoCell;
    }
}

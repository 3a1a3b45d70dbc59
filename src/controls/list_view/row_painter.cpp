#include "controls/list_view/row_painter.h"

#include "raster/picture_map.h"
#include "toolkit/theme.h"

namespace {

// On each side of an icon, before a text, and around the text in a bar.
constexpr int kMargin = 2;

int AlignedLeft(eTextAlign align, int room, int width)
{
    return align == eTextAlign::Centre ? (room - width) / 2 : align == eTextAlign::Right ? room - width : 0;
}

} // namespace

cListRowPainter::cListRowPainter(cCanvas& canvas, const sListLook& look, sView view)
    : m_canvas(canvas), m_look(look), m_view(std::move(view))
{}

void cListRowPainter::PaintRow(const sListRow* row, int y, int height)
{
    m_y = y;
    m_height = height;
    const bool selected = row && row->selected;
    const sListCellColours rowColours = ColoursOf(selected && m_look.fullRowSelect);

    // The first cell on show stands for the row's selection.
    bool marksSelection = selected;
    int x = m_view.left;
    for (const sShownColumn& column : m_view.columns) {
        const sListCellText* const cell = row ? row->cells.Find(column.id) : nullptr;
        const bool inView = column.width > 0 && x + column.width > 0 && x < m_view.right;
        if (cell && inView)
            PaintCell({*cell, marksSelection ? ColoursOf(true) : rowColours, x, column.width}, *column.record,
                      &column == &m_view.columns.front() ? CheckBoxOf(*row) : nullptr, IconOf(*cell, marksSelection));
        else if (inView)
            Fill(x, column.width, rowColours.background);
        marksSelection = marksSelection && !cell;
        Fill(x + column.width, m_view.dividerWidth, rowColours.background);
        x += column.width + m_view.dividerWidth;
    }
    Fill(x, m_view.right - x, rowColours.background);
    m_previousSelected = selected;
}

sListCellColours cListRowPainter::ColoursOf(bool selected) const
{
    if (!selected)
        return {m_look.text, m_look.fill, m_look.fill};
    sListCellColours colours = m_view.focused ? m_look.focusedSelection : m_look.unfocusedSelection;
    if (m_look.fullRowSelect)
        colours.background = colours.line = m_view.focused ? m_look.focusedFullRow : m_look.unfocusedFullRow;
    return colours;
}

void cListRowPainter::Fill(int x, int width, sColour colour)
{
    if (width > 0)
        m_canvas.FillRect({x, m_y, width, m_height}, colour, colour);
}

const cPicture* cListRowPainter::CheckBoxOf(const sListRow& row) const
{
    if (!m_look.checkBoxes)
        return nullptr;
    const cPicture* const own = row.checked ? m_look.checkedPicture : m_look.uncheckedPicture;
    return own ? own : ThemeImage(row.checked ? kImageCheckOn : kImageCheckOff);
}

const cPicture* cListRowPainter::IconOf(const sListCellText& cell, bool selected) const
{
    const auto from = [&](const cPictureMap* map) {
        return map && cell.icon >= 0 ? map->GetPicture(cell.icon) : nullptr;
    };
    const cPicture* const whenSelected = selected ? from(m_look.icons.selected) : nullptr;
    return whenSelected ? whenSelected : from(m_look.icons.normal);
}

// One canvas serves all pieces, and grows with them.
cCanvas* cListRowPainter::Scratch(int width)
{
    if (width > m_scratchSize.width || m_height > m_scratchSize.height) {
        const sSize size{std::max(width, m_scratchSize.width), std::max(m_height, m_scratchSize.height)};
        auto larger = m_canvas.CreateOffscreen(size.width, size.height);
        if (!larger)
            return nullptr;
        m_scratch = std::move(larger);
        m_scratchSize = size;
    }
    return m_scratch.get();
}

template <typename Draw>
void cListRowPainter::PaintPiece(sCellState& state, int width, Draw draw)
{
    const int shown = std::min(width, state.room);
    if (shown < 1)
        return;
    if (cCanvas* const piece = Scratch(shown)) {
        piece->FillRect({0, 0, shown, m_height}, state.colours.background, state.colours.background);
        draw(*piece);
        DrawEdges(*piece, state, shown);
        m_canvas.CopyFrom(state.x, m_y, piece, 0, 0, shown, m_height);
        state.needsLeftEdge = false;
    }
    state.x += shown;
    state.room -= shown;
}

void cListRowPainter::PaintBlank(sCellState& state, int width)
{
    width = std::clamp(width, 0, state.room);
    Fill(state.x, width, m_look.fullRowSelect ? state.colours.background : m_look.fill);
    state.x += width;
    state.room -= width;
}

void cListRowPainter::PaintCell(sCellState state, const sListColumn& column, const cPicture* checkBox,
                                const cPicture* icon)
{
    PaintBlank(state, state.cell.indent);
    if (checkBox) {
        const int width = m_look.checkBoxMargin + sListLook::kCheckBoxWidth;
        PaintPiece(state, width, [&](cCanvas& piece) {
            piece.DrawPicture((width - checkBox->GetWidth()) / 2, (m_height - checkBox->GetHeight()) / 2, checkBox);
        });
    }
    if (icon) {
        PaintPiece(state, icon->GetWidth() + 2 * kMargin, [&](cCanvas& piece) {
            piece.DrawPictureBlended({kMargin, (m_height - icon->GetHeight()) / 2}, icon);
        });
        PaintBlank(state, state.cell.iconGap);
    }
    PaintPiece(state, state.room, [&](cCanvas& piece) {
        piece.SelectFont(column.font ? column.font : m_view.defaultFont);
        DrawBar(piece, state, column.alignment);
        DrawText(piece, state, column);
    });
}

// This piece's share of the frame around a selected cell. Selected rows that touch have one line between them.
void cListRowPainter::DrawEdges(cCanvas& piece, const sCellState& state, int width) const
{
    if (state.colours.line == state.colours.background)
        return;
    const int right = width - 1;
    const int bottom = m_height - 1;
    piece.SetPen(state.colours.line, 1);
    if (!m_previousSelected)
        piece.DrawLine({0, 0}, {right, 0});
    if (state.needsLeftEdge)
        piece.DrawLine({0, 0}, {0, bottom});
    piece.DrawLine({0, bottom}, {right, bottom});
    if (width == state.room)
        piece.DrawLine({right, 0}, {right, bottom});
}

void cListRowPainter::DrawBar(cCanvas& piece, const sCellState& state, eTextAlign align) const
{
    const int width = state.cell.bar * state.room / sListCellText::kFullBar;
    if (width < 1)
        return;
    sSize line;
    piece.MeasureText("Wy", -1, line);
    const int height = line.height + kMargin;
    piece.FillRect({AlignedLeft(align, state.room, width), (m_height - height) / 2, width, height}, m_look.barFill,
                   m_look.barFrame);
}

void cListRowPainter::DrawText(cCanvas& piece, const sCellState& state, const sListColumn& column) const
{
    if (state.cell.text.IsEmpty())
        return;
    const sColour own = state.cell.textColour != kNoColour ? state.cell.textColour : column.textColour;
    piece.SetTextColours(own != kNoColour ? own : state.colours.text, state.colours.background);
    piece.DrawTextInRect(m_look.textIndent, 0, state.room - m_look.textIndent, m_height, column.alignment, true,
                         kMargin, 0, state.cell.text.Text());
}

// The list view's picture around its rows.
#include "controls/list_view/list_view.h"

#include "controls/list_view/row_painter.h"
#include "toolkit/theme.h"
#include "toolkit/widgets/clip_scope.h"

namespace {

constexpr int kCaptionInset = 5;
constexpr int kCaptionTop = 10;
constexpr int kCaptionHeight = 20;

} // namespace

void cListViewChild::PaintContent(cCanvas& canvas)
{
    int rowsEnd = 0;
    {
        const sRect client = GetClientRect();
        const cClipScope clip(canvas, {client.x + 1, client.y + 1, client.width - 2, client.height - 2});
        rowsEnd = PaintRows(canvas);
        if (const sRect rest{0, rowsEnd, GetWidth() - 1, GetHeight() - 1 - rowsEnd}; !rest.IsEmpty())
            canvas.FillRect(rest, m_look.fill, m_look.fill);
    }
    if (rowsEnd == 0)
        PaintCaption(canvas);
    PaintFrame(canvas);
}

// Gives the y below the last row painted, or 0 when none is in view.
int cListViewChild::PaintRows(cCanvas& canvas)
{
    const auto lock = Lock();
    const sPoint origin = GetClientOrigin();
    const int viewTop = 1 - origin.y;
    if (m_layout.empty() || viewTop >= m_layout.back().top + m_layout.back().height)
        return 0;

    cListRowPainter::sView view{{},        origin.x + 1, GetWidth() - 1, m_header.GetDividerWidth(), GetDefaultFont(),
                                HasFocus()};
    for (const auto& [id, column] : m_columns)
        if (!column.hidden)
            view.columns.push_back({id, m_header.GetColumnWidth(id), &column});
    cListRowPainter painter(canvas, m_look, std::move(view));

    const sListRowPos* entry = LayoutEntryAt(viewTop);
    if (!entry)
        entry = &m_layout.front();
    int y = entry->top + origin.y + 1;
    for (; entry <= &m_layout.back() && y < GetHeight() - 1; ++entry) {
        painter.PaintRow(m_rows.Find(entry->rowId), y, entry->height);
        y += entry->height;
    }
    return y;
}

void cListViewChild::PaintCaption(cCanvas& canvas)
{
    if (m_caption.IsEmpty())
        return;
    canvas.SelectFont(GetDefaultFont());
    canvas.SetTextColours(ThemeColour(kColourDisabledText), m_look.fill);
    canvas.DrawTextInRect(kCaptionInset, kCaptionTop + ShownHeaderHeight(), GetWidth() - 1 - 2 * kCaptionInset,
                          kCaptionHeight, eTextAlign::Centre, false, 0, 0, m_caption.Text());
}

// The focus thickens the frame to two lines, which the header and the bars cover where they lie.
void cListViewChild::PaintFrame(cCanvas& canvas) const
{
    const int lines = HasFocus() ? 2 : 1;
    canvas.SetPen(HasFocus() ? m_look.focusFrame : m_look.frame, 1);
    for (int inset = 0; inset < lines; ++inset) {
        const int right = GetWidth() - 1 - inset;
        const int bottom = GetHeight() - 1 - inset;
        sPoint from{inset, inset};
        for (const sPoint to : {sPoint{right, inset}, {right, bottom}, {inset, bottom}, {inset, inset}})
            canvas.DrawLine(std::exchange(from, to), to);
    }
}

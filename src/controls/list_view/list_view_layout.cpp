// The heights and places of the list view's rows.
#include "controls/list_view/list_view.h"

#include "raster/picture_map.h"

namespace {

constexpr int kMinRowHeight = 13;
constexpr int kCellPadding = 4;

} // namespace

// Lasts for one layout.
class cListViewChild::cCellMeasurer
{
public:
    explicit cCellMeasurer(cListViewChild& list)
        : m_list(list), m_font(list.GetDefaultFont()), m_lineHeight(Measure(" "))
    {}

    int HeightOf(const sListCellText& cell)
    {
        return std::max(TextHeight(cell.text), IconHeight(cell.icon)) + kCellPadding;
    }

private:
    int Measure(const char* text) const
    {
        sSize size;
        m_list.MeasureText(text, size, m_font);
        return size.height;
    }

    // Only characters that reach beyond the font's line make a text higher, so most texts need no measuring.
    int TextHeight(const _guardchar<char>& text)
    {
        if (text.IsEmpty())
            return 0;
        const bool plain = std::ranges::all_of(text.View(), [this](char byte) { return KeepsToTheLine(byte); });
        return plain ? m_lineHeight : Measure(text.Text());
    }

    bool KeepsToTheLine(char byte)
    {
        const auto code = static_cast<unsigned char>(byte);
        if (code >= m_asciiHeights.size())
            return false;
        if (m_asciiHeights[code] == 0)
            m_asciiHeights[code] = Measure(std::array{byte, '\0'}.data());
        return m_asciiHeights[code] == m_lineHeight;
    }

    int IconHeight(int icon) const
    {
        const sListPictureMaps& maps = m_list.m_look.icons;
        int height = 0;
        for (const cPictureMap* const map : {maps.normal, maps.alternative, maps.selected})
            if (const cPicture* const picture = map && icon >= 0 ? map->GetPicture(icon) : nullptr)
                height = std::max(height, picture->GetHeight());
        return height;
    }

    cListViewChild& m_list;
    const cFontObject* const m_font;
    const int m_lineHeight;
    std::array<int, 128> m_asciiHeights{};
};

void cListViewChild::BeginUpdate()
{
    const auto lock = Lock();
    m_updating = true;
}

bool cListViewChild::EndUpdate(bool force)
{
    const auto lock = Lock();
    if (!std::exchange(m_updating, false) || !m_relayoutPending)
        return false;
    Relayout(force);
    return true;
}

void cListViewChild::RequestRelayout(bool force)
{
    const auto lock = Lock();
    const bool wasPending = std::exchange(m_relayoutPending, true);
    m_forcePending = m_forcePending || force;
    if (m_updating)
        return;
    if (std::this_thread::get_id() == m_guiThread)
        Relayout(false);
    else if (!wasPending)
        PostRequest(std::make_unique<cChildAction>(kRequestRelayout));
}

void cListViewChild::Relayout(bool force)
{
    const auto lock = Lock();
    force = std::exchange(m_forcePending, false) || force;
    m_relayoutPending = false;
    m_layout.clear();

    cCellMeasurer measurer(*this);
    int y = ShownHeaderHeight();
    int smallest = GetHeight();
    for (const auto& [position, row] : m_order) {
        row->top.reset();
        if (const std::optional<int> height = MeasureRow(*row, measurer, force)) {
            row->top = y;
            row->height = *height + m_look.rowSpacing;
            m_layout.push_back({y, row->height, row->id});
            smallest = std::min(smallest, row->height);
            y += row->height;
        }
    }
    SetLineSteps(kHorizontalLineStep, smallest);
    SetContentHeight(y);
    Invalidate();
}

// A row without a cell in a shown column takes no room.
std::optional<int> cListViewChild::MeasureRow(sListRow& row, cCellMeasurer& measurer, bool force) const
{
    std::optional<int> height;
    for (auto& [id, cell] : row.cells) {
        if (force || cell.height == 0)
            cell.height = measurer.HeightOf(cell);
        if (const sListColumn* const column = m_columns.Find(id); column && !column->hidden)
            height = std::max(height.value_or(kMinRowHeight), cell.height);
    }
    return height;
}

const sListRowPos* cListViewChild::LayoutEntryAt(int contentY) const
{
    const auto after = std::ranges::upper_bound(m_layout, contentY, {}, &sListRowPos::top);
    return after == m_layout.begin() ? nullptr : &*std::prev(after);
}

bool cListViewChild::ScrollTo(const sListRow& row)
{
    return row.top && EnsureVisible({0, *row.top, 1, row.FirstCell().height}, false, false);
}

bool cListViewChild::EnsureRowVisible(int row)
{
    const auto lock = Lock();
    const sListRow* const record = m_rows.Find(row);
    if (!record || !record->top)
        return false;
    ScrollTo(*record);
    return true;
}

bool cListViewChild::GetRowTop(int row, int& top) const
{
    int bottom = 0;
    return GetRowExtent(row, top, bottom);
}

bool cListViewChild::GetRowExtent(int row, int& top, int& bottom) const
{
    const auto lock = Lock();
    const sListRow* const record = m_rows.Find(row);
    if (!record || !record->top)
        return false;
    top = *record->top + GetClientOrigin().y;
    bottom = top + record->height;
    return true;
}

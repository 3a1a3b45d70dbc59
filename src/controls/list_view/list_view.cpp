// The list view as an element, and the settings of its look.
#include "controls/list_view/list_view.h"

#include "toolkit/theme.h"

namespace {

// Fields not set here, such as the bar colours, the spacing and the check box settings, keep the
// defaults of sListLook.
sListLook ThemeLook()
{
    sListLook look;
    look.text = ThemeColour(kColourText);
    look.fill = ThemeColour(kColourBackground);
    look.frame = ThemeColour(kColourControlFrame);
    look.focusFrame = ThemeColour(kColourEditFocusedFrame);
    look.focusedFullRow = ThemeColour(kColourSelection);
    look.unfocusedFullRow = ThemeColour(kColourInactiveSelection);
    // This and the next line reuse fields filled above, so they must stay below them.
    look.focusedSelection = {ThemeColour(kColourSelectedText), look.focusedFullRow, ThemeColour(kColourSelectionFrame)};
    look.unfocusedSelection = {look.text, look.unfocusedFullRow, ThemeColour(kColourInactiveSelectionFrame)};
    return look;
}

} // namespace

void cListViewChild::InitStyle()
{
    cScrollableElement::InitStyle();

    // Leaves out the border, one unit on each side.
    const int innerWidth = GetWidth() - 2;
    AttachChild(&m_header, 1, 1, innerWidth, ThemeMetric(kMetricHeaderHeight), kFixedVertical);
    SetChildScrollFlags(&m_header, false, true);
    // The selection keeps its colours while the user sorts or scrolls.
    for (cChildElement* const part : std::initializer_list<cChildElement*>{&m_header, &m_hScroll, &m_vScroll})
        part->SetFocusable(false);
    // The header's panes are removed by the ids in m_columns, so this must run before that tree is
    // cleared below.
    for (const auto& column : m_columns)
        m_header.RemoveColumn(column.key);
    m_header.SetViewWidth(innerWidth);
    SetLineSteps(kHorizontalLineStep, 1);
    SetContentHeight(m_header.GetHeight());
    SetPageSteps(GetWidth(), GetHeight());

    // Taken before the rows, their order and the layout are reset, as other threads may be using
    // them.
    const auto lock = Lock();
    // The thread that runs this counts as the GUI thread from now on.
    m_guiThread = std::this_thread::get_id();
    m_look = ThemeLook();
    m_typeAhead = {};
    m_sortColumn = kNoColumn;
    m_multiSelect = m_updating = m_relayoutPending = m_forcePending = false;
    // The current row and the display order point into m_rows, so they are dropped before the rows
    // themselves.
    m_current = nullptr;
    m_columns.Clear();
    m_layout.clear();
    m_order.Clear();
    m_rows.Clear();
}

int cListViewChild::ShownHeaderHeight() const
{
    // A hidden header takes no room, so the rows move up into its place.
    return m_header.IsVisible() ? m_header.GetHeight() : 0;
}

sRect cListViewChild::GetClientRect() const
{
    sRect client = cScrollableElement::GetClientRect();
    client.y += ShownHeaderHeight();
    // With a header of 20, a client area at y 1 and 200 high becomes one at 21 and 180 high. The
    // height turns negative when the list is lower than its header.
    client.height -= ShownHeaderHeight();
    return client;
}

void cListViewChild::OnResized()
{
    const sRect client = GetClientRect();
    m_header.SetViewWidth(client.width);
    // The content is as wide as the header, whose width is read after it has received the new view
    // width.
    SetContentWidth(m_header.GetWidth());
    // The page height is held at 0 or more, because GetClientRect can give a negative one.
    SetPageSteps(client.width, std::max(client.height, 0));
    cScrollableElement::OnResized();
}

bool cListViewChild::OnAction(cChildElement* sender, cChildAction* action)
{
    // A worker's request for a layout arrives here as an action from the list to itself, and
    // RequestRelayout is called again on the GUI thread.
    if (sender == this && action->code == kRequestRelayout) {
        RequestRelayout();
        return true;
    }
    // Header actions that OnHeaderAction does not take go on to the base class, like those of
    // other senders.
    return (sender == &m_header && OnHeaderAction(*action)) || cScrollableElement::OnAction(sender, action);
}

void cListViewChild::OnFocusGained(bool ctrl, bool shift)
{
    cScrollableElement::OnFocusGained(ctrl, shift);
    // The frame and the selected rows have different colours with and without the focus.
    Invalidate();
}

void cListViewChild::OnFocusLost(bool ctrl, bool shift)
{
    cScrollableElement::OnFocusLost(ctrl, shift);
    Invalidate();
}

// Lets a setter store its value in any case and decide on the redraw separately.
void cListViewChild::RedrawIf(bool wanted)
{
    if (wanted)
        Invalidate();
}

void cListViewChild::SetCheckBoxes(bool shown)
{
    RedrawIf(ChangeSetting(m_look.checkBoxes, shown));
}

void cListViewChild::SetCheckBoxMargin(int margin, bool redraw)
{
    // ChangeSetting must stand first: behind a false redraw, && would skip it and the margin would
    // be lost. The margin matters only while check boxes are shown.
    RedrawIf(ChangeSetting(m_look.checkBoxMargin, margin) && redraw && m_look.checkBoxes);
}

void cListViewChild::SetCheckBoxPictures(const cPicture* checked, const cPicture* unchecked, bool redraw)
{
    // Joined by | and not ||, so that the second picture is stored even when the first one has
    // changed. The other setters with several values do the same.
    const bool changed =
        ChangeSetting(m_look.checkedPicture, checked) | ChangeSetting(m_look.uncheckedPicture, unchecked);
    RedrawIf(changed && redraw && m_look.checkBoxes);
}

void cListViewChild::SetRowSpacing(int units)
{
    // Spacing moves the rows, so a redraw is not enough and the layout is made again.
    if (ChangeSetting(m_look.rowSpacing, units))
        RequestRelayout(true);
}

void cListViewChild::SetPictureMaps(const cPictureMap* normal, const cPictureMap* alternative,
                                    const cPictureMap* selected)
{
    // The maps count for the height of a row, so the cells have to be measured again. The three
    // are compared and replaced as one value.
    if (ChangeSetting(m_look.icons, {normal, alternative, selected}))
        RequestRelayout(true);
}

void cListViewChild::SetTextIndent(int units, bool redraw)
{
    RedrawIf(ChangeSetting(m_look.textIndent, units) && redraw);
}

void cListViewChild::SetFullRowSelect(bool fullRow, bool redraw)
{
    RedrawIf(ChangeSetting(m_look.fullRowSelect, fullRow) && redraw);
}

void cListViewChild::SetSelectionColours(sColour focused, sColour unfocused, bool redraw)
{
    // ThemeLook copied the theme's values of these into the cell selection colours, and those
    // copies do not follow a change made here.
    const bool changed =
        ChangeSetting(m_look.focusedFullRow, focused) | ChangeSetting(m_look.unfocusedFullRow, unfocused);
    RedrawIf(changed && redraw);
}

void cListViewChild::SetColours(sColour text, sColour fill, sColour frame, bool redraw)
{
    // SetFillColour, SetFrameColour and SetTextColour come through here with the present values of
    // the other two, which then count as unchanged.
    const bool changed =
        ChangeSetting(m_look.text, text) | ChangeSetting(m_look.fill, fill) | ChangeSetting(m_look.frame, frame);
    RedrawIf(changed && redraw);
}

void cListViewChild::SetFocusFrameColour(sColour colour, bool redraw)
{
    RedrawIf(ChangeSetting(m_look.focusFrame, colour) && redraw);
}

void cListViewChild::SetFocusedSelectionColours(sColour text, sColour background, sColour line, bool redraw)
{
    // The three colours are compared as one value, so a change to one of them is enough for a
    // redraw.
    RedrawIf(ChangeSetting(m_look.focusedSelection, {text, background, line}) && redraw);
}

void cListViewChild::SetUnfocusedSelectionColours(sColour text, sColour background, sColour line, bool redraw)
{
    RedrawIf(ChangeSetting(m_look.unfocusedSelection, {text, background, line}) && redraw);
}

void cListViewChild::SetBarColours(sColour fill, sColour frame, bool redraw)
{
    const bool changed = ChangeSetting(m_look.barFill, fill) | ChangeSetting(m_look.barFrame, frame);
    RedrawIf(changed && redraw);
}

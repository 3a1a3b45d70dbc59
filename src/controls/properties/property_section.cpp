#include "controls/properties/property_section.h"

#include "toolkit/theme.h"
#include "xwin/canvas.h"

namespace {

enum eText { kTextHide, kTextExpand };
enum ePane { kNamePane = 1, kValuePane = 2 };

constexpr int kButtonSide = 16;
constexpr int kRowGap = 1;
constexpr int kFirstPaneSize = 50;
constexpr int kLeastColumnPercent = 10;

} // namespace

void cPropSheetChild::cSectionHeaderChild::InitStyle()
{
    cStaticElement::InitStyle();
    SetBackgroundColour(m_look.header);
    SetFrameColour(m_look.headerFrame);

    PlaceButton();
    button.SetFocusable(false);
    button.SetCursorShape(kCursorHand);
    button.SetFrameStyle(eButtonFrame::SolidAtRest, false);
    button.SetFrameColour(m_look.header, false);
    button.SetStateFillColours(kButtonNormal, m_look.header, m_look.header);
    ShowCollapsed(false);

    const int height = ThemeMetric(kMetricSectionHeaderHeight);
    AddChild(&title, height + 2, 1, -3 - height, -3);
    title.SetFont(GetDefaultBoldFont());
    title.SetColours(ThemeColour(kColourSheetLabelText), m_look.header, m_look.header);
}

bool cPropSheetChild::cSectionHeaderChild::SetHeight(int height)
{
    if (!ChangeSetting(m_height, height))
        return false;
    PlaceButton();
    return true;
}

int cPropSheetChild::cSectionHeaderChild::GetWantedHeight() const
{
    return m_height != 0 ? m_height : ThemeMetric(kMetricSectionHeaderHeight);
}

void cPropSheetChild::cSectionHeaderChild::PlaceButton()
{
    const int inset = (GetWantedHeight() - kButtonSide) / 2;
    AttachChild(&button, inset, inset, kButtonSide, kButtonSide);
}

void cPropSheetChild::cSectionHeaderChild::ShowCollapsed(bool collapsed)
{
    const int image = collapsed ? kImageSectionCollapsed : kImageSectionExpanded;
    button.StatePictureSlot(kButtonNormal).Borrow(ThemeImage(image));
    button.SetHint(GetString(collapsed ? kTextExpand : kTextHide));
}

bool cPropSheetChild::cWTPanelChild::OnPaintBackground(cCanvas& canvas, const sRect& area)
{
    const sColour colour = ThemeColour(kColourSheetValue);
    canvas.FillRect({0, 0, area.width, area.height}, colour, colour);
    return true;
}

void cPropSheetChild::cSectionChild::InitStyle()
{
    cChildElement::InitStyle();
    const int headerHeight = header.GetWantedHeight();
    AddChild(&header, 0, 0, -1, headerHeight);
    AddChild(&columns, 0, headerHeight, -1, 1);
    columns.AddPane(kNamePane, &m_names, kFirstPaneSize);
    columns.AddPane(kValuePane, &m_values, kFirstPaneSize);
    m_names.SetColour(m_look.sheet);
    m_values.SetColour(m_look.sheet);
}

void cPropSheetChild::cSectionChild::AddRow(int id, ePropKind kind, const char* name, const char* description,
                                            const char* value)
{
    sPropItem& row = rows[id];
    row.kind = kind;
    row.description = description;
    row.Build(m_names, m_values, name, value, m_look);
    if (m_look.showHints && !row.description.IsEmpty())
        row.label.SetHint(description);
}

int cPropSheetChild::cSectionChild::Layout(bool showHeader)
{
    const int headerHeight = showHeader ? header.GetWantedHeight() : 0;
    if (showHeader) {
        AddChild(&header, 0, 0, -1, headerHeight);
        header.Show(false);
    } else {
        header.Hide(false);
    }
    const int rowsHeight = LayOutRows();
    AddChild(&columns, 0, headerHeight, -1, rowsHeight);
    SizeColumns();
    return headerHeight + rowsHeight;
}

int cPropSheetChild::cSectionChild::LayOutRows()
{
    int y = 0;
    for (auto& [id, row] : rows) {
        row.SetShown(!m_collapsed);
        if (!m_collapsed)
            y += row.Place(y) + kRowGap;
    }
    return y;
}

void cPropSheetChild::cSectionChild::SetSplitPercent(double percent)
{
    if (percent >= kLeastColumnPercent && percent <= 100 - kLeastColumnPercent &&
        ChangeSetting(m_splitPercent, percent))
        SizeColumns();
}

void cPropSheetChild::cSectionChild::SizeColumns()
{
    const int least = GetWidth() * kLeastColumnPercent / 100;
    m_names.SetMinSize(least, kNoSizeLimit);
    m_values.SetMinSize(least, kNoSizeLimit);
    const auto sizeOf = [&](double percent) {
        return static_cast<int>(GetWidth() * percent / 100 + 0.5) - columns.GetDividerWidth();
    };
    columns.SetPaneSize(kNamePane, sizeOf(m_splitPercent));
    columns.SetPaneSize(kValuePane, sizeOf(100 - m_splitPercent));
}

void cPropSheetChild::cSectionChild::ToggleCollapsed()
{
    m_collapsed = !m_collapsed;
    header.ShowCollapsed(m_collapsed);
}

bool cPropSheetChild::cSectionChild::OnAction(cChildElement* sender, cChildAction* action)
{
    if (sender != &header.button || action->code != kActionPlain)
        return cChildElement::OnAction(sender, action);
    PostCode(kActionToggle);
    return true;
}

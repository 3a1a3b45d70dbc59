// The property sheet's sections, layout and events.
#include "controls/properties/property_sheet.h"

#include "controls/properties/property_section.h"
#include "toolkit/theme.h"
#include "xwin/canvas.h"

namespace {

constexpr int kHorizontalStep = 5;
constexpr int kVerticalStep = 13;

// What the action of one of a row's elements means to the sheet's owner.
std::optional<ePropAction> Translate(const sPropItem& row, const cChildElement* sender, int code)
{
    const bool isField = row.kind == kPropKindEdit || row.kind == kPropKindReadOnlyEdit;
    const cChildElement* const control = row.control.get();
    const struct {
        const cChildElement* sender;
        int code;
        ePropAction meaning;
    } rules[] = {
        {&row.label, cSelectableElement::kActionSelected, kPropActSelect},
        {&row.label, cSelectableElement::kActionActivated, kPropActActivate},
        {&row.button, kActionPlain, kPropActButton},
        {row.kind == kPropKindLink ? control : nullptr, kActionPlain, kPropActLink},
        {row.Combo(), cComboBoxChild::kActionSelected, kPropActChoice},
        {isField ? control : nullptr, cEditChild::kActionEnter, kPropActEnter},
        {isField ? control : nullptr, cEditChild::kActionFocusLost, kPropActEditLeft},
    };
    for (const auto& rule : rules)
        if (rule.sender == sender && rule.code == code)
            return rule.meaning;
    return std::nullopt;
}

} // namespace

cPropSheetChild::cPropSheetChild() = default;
cPropSheetChild::~cPropSheetChild() = default;

void cPropSheetChild::InitStyle()
{
    cScrollableElement::InitStyle();
    m_updating = m_layoutPending = false;
    m_showHeaders = true;
    m_look = {.header = ThemeColour(kColourSheetHeader),
              .headerFrame = ThemeColour(kColourSheetHeaderFrame),
              .sheet = ThemeColour(kColourSheet),
              .value = ThemeColour(kColourSheetValue),
              .valueText = ThemeColour(kColourSheetValueText)};
    SetLineSteps(kHorizontalStep, kVerticalStep);
}

void cPropSheetChild::EndUpdate()
{
    m_updating = false;
    if (std::exchange(m_layoutPending, false))
        Relayout();
}

void cPropSheetChild::RequestLayout()
{
    if (m_updating)
        m_layoutPending = true;
    else
        Relayout();
}

void cPropSheetChild::Relayout()
{
    int y = 0;
    for (auto& [id, section] : m_sections) {
        const int height = section.Layout(m_showHeaders);
        AddChild(&section, 0, y, -1, height);
        y += height;
    }
    SetContentHeight(y);
    Invalidate();
}

void cPropSheetChild::SetShowHeaders(bool show)
{
    if (ChangeSetting(m_showHeaders, show))
        RequestLayout();
}

void cPropSheetChild::SetSplitPercent(double percent)
{
    for (auto& [id, section] : m_sections)
        section.SetSplitPercent(percent);
}

bool cPropSheetChild::AddSection(int id, const char* title)
{
    const bool isNew = !HasSection(id);
    auto* const node = title ? m_sections.Emplace(id, m_look) : nullptr;
    if (!node)
        return false;
    if (isNew) {
        AttachChild(&node->value, -1, -1, 1, 1);
        RequestLayout();
    }
    node->value.header.SetTitle(title);
    return true;
}

bool cPropSheetChild::RemoveSection(int id)
{
    if (!m_sections.Erase(id))
        return false;
    RequestLayout();
    return true;
}

bool cPropSheetChild::RemoveAllSections()
{
    m_sections.Clear();
    RequestLayout();
    return true;
}

bool cPropSheetChild::HasSection(int id) const
{
    return m_sections.Contains(id);
}

const char* cPropSheetChild::GetSectionTitle(int id)
{
    cStaticElement* const title = GetSectionTitleElement(id);
    return title ? title->GetCaption() : nullptr;
}

bool cPropSheetChild::SetSectionHeaderHeight(int id, int height)
{
    cSectionChild* const section = m_sections.Find(id);
    if (!section || height < 0)
        return false;
    if (section->header.SetHeight(height))
        RequestLayout();
    return true;
}

cStaticElement* cPropSheetChild::GetSectionTitleElement(int id)
{
    cSectionChild* const section = m_sections.Find(id);
    return section ? &section->header.title : nullptr;
}

cSplitterChild* cPropSheetChild::GetSectionSplitter(int id)
{
    cSectionChild* const section = m_sections.Find(id);
    return section ? &section->columns : nullptr;
}

sPropItem* cPropSheetChild::FindRow(int section, int item)
{
    cSectionChild* const found = m_sections.Find(section);
    return found ? found->rows.Find(item) : nullptr;
}

bool cPropSheetChild::AddItem(int section, int item, const char* name, const char* description, const char* value,
                              unsigned kind)
{
    if (!HasSection(section) || HasItem(section, item) || kind >= kPropKindCount)
        return false;
    m_sections.Find(section)->AddRow(item, static_cast<ePropKind>(kind), name, description, value);
    RequestLayout();
    return true;
}

bool cPropSheetChild::RemoveItem(int section, int item)
{
    if (!HasItem(section, item))
        return false;
    m_sections.Find(section)->rows.Erase(item);
    RequestLayout();
    return true;
}

void cPropSheetChild::PaintContent(cCanvas& canvas)
{
    canvas.FillRect({0, 0, canvas.GetWidth(), canvas.GetHeight()}, m_look.sheet, m_look.sheet);
}

bool cPropSheetChild::KeyDown(int key, bool shift, bool ctrl, bool alt)
{
    return ((key == kKeyUp || key == kKeyDown) && SelectNeighbour(key == kKeyDown)) ||
           cScrollableElement::KeyDown(key, shift, ctrl, alt);
}

// False when no label has the focus.
bool cPropSheetChild::SelectNeighbour(bool next)
{
    std::vector<cSelectableElement*> labels;
    for (auto& [sectionId, section] : m_sections)
        for (auto& [itemId, row] : section.rows)
            labels.push_back(&row.label);
    if (!next)
        std::ranges::reverse(labels);
    auto label = std::ranges::find(labels, FindFocused());
    if (label == labels.end())
        return false;
    if (++label != labels.end())
        (*label)->Select(true);
    return true;
}

bool cPropSheetChild::OnAction(cChildElement* sender, cChildAction* action)
{
    for (auto& [sectionId, section] : m_sections) {
        // This one goes on to the owner as well.
        if (sender == &section && action->code == cSectionChild::kActionToggle) {
            section.ToggleCollapsed();
            Relayout();
        }
        for (const auto& [itemId, row] : section.rows)
            if (const std::optional<ePropAction> meaning = Translate(row, sender, action->code)) {
                PostAction(std::make_unique<cPropSheetAction>(*meaning, sectionId, itemId));
                return true;
            }
    }
    return cScrollableElement::OnAction(sender, action);
}

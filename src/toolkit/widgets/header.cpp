#include "toolkit/widgets/header.h"

#include "toolkit/theme.h"

#include <climits>

void cHeaderChild::InitStyle()
{
    cSplitterChild::InitStyle();
    const int height = ThemeMetric(kMetricHeaderHeight);
    SetMinSize(1, height);
    SetMaxSize(INT_MAX, height);
    SetProportional(false);

    AttachChild(&m_fillerButton, GetWidth(), 0, 1, 1);
    m_fillerButton.SetFrameStyle(eButtonFrame::Bevel, true);
    m_fillerButton.Disable(true);
}

bool cHeaderChild::SetColumn(int id, const char* text, int width, eTextAlign align)
{
    cButtonChild* button = m_columns.Find(id);
    if (!button)
        button = AddColumn(id, width);
    if (!button)
        return false;
    if (text)
        button->SetText(text);
    button->SetTextAlign(align, true);
    SetPaneSize(id, width);
    return true;
}

cButtonChild* cHeaderChild::AddColumn(int id, int width)
{
    cButtonChild* const button = m_columns.Get(id);
    if (!AddPane(id, button, width)) {
        m_columns.Erase(id);
        return nullptr;
    }
    button->SetFrameStyle(eButtonFrame::Bevel, true);
    button->SetFocusable(false);
    return button;
}

bool cHeaderChild::RemoveColumn(int id)
{
    // The button takes its pane with it.
    return m_columns.Erase(id);
}

bool cHeaderChild::SetColumnHidden(int id, bool hidden)
{
    cButtonChild* const button = m_columns.Find(id);
    if (!button)
        return false;
    if (button->IsVisible() != hidden)
        return true;
    if (hidden)
        button->Hide(true);
    else
        button->Show(true);
    Relayout();
    return true;
}

void cHeaderChild::SetViewWidth(int width)
{
    cSplitterChild::SetViewWidth(width, &m_fillerButton);
}

int cHeaderChild::GetColumnWidth(int id) const
{
    const cButtonChild* const button = m_columns.Find(id);
    return button ? button->GetWidth() : 0;
}

eTextAlign cHeaderChild::GetColumnAlign(int id) const
{
    const cButtonChild* const button = m_columns.Find(id);
    return button ? button->GetTextAlign() : eTextAlign::Left;
}

bool cHeaderChild::OnAction(cChildElement* sender, cChildAction* action)
{
    if (action->code == kActionPlain)
        for (const auto& [id, button] : m_columns)
            if (&button == sender) {
                PostAction(std::make_unique<cColumnClickAction>(id));
                return true;
            }
    return cSplitterChild::OnAction(sender, action);
}

// Where the tool bar's buttons go, and which of them into the overflow menu.
#include "controls/tool_bar/tool_bar.h"

int cToolBarChild::MeasuredWidth(cButtonChild& button) const
{
    return std::max(button.GetPreferredWidth(), m_settings.minWidth);
}

int cToolBarChild::WidthOf(cButtonChild& button) const
{
    return m_settings.fixedWidth > 0 ? std::max(m_settings.fixedWidth, m_settings.minWidth) : MeasuredWidth(button);
}

int cToolBarChild::ChevronWidth()
{
    return cButtonChild::MeasureWidth(this, nullptr, m_chevron.GetPicture(kButtonNormal), m_settings.pictureLayout,
                                      nullptr);
}

int cToolBarChild::GetButtonsWidth() const
{
    int total = 0;
    for (const auto& [id, button] : m_buttons)
        if (!button.hidden)
            total += WidthOf(*button.element);
    return total;
}

void cToolBarChild::Layout()
{
    m_menuItems.Clear();
    m_menuSize = {};
    const ePictureLayout layout = m_settings.pictureLayout;
    std::vector<cButtons::Entry*> shown;
    for (cButtons::Entry& entry : m_buttons) {
        cButtonChild& element = *entry.value.element;
        element.SetPictureLayout(layout, false);
        element.SetTextAlign(layout == ePictureLayout::AboveText ? eTextAlign::Centre : eTextAlign::Left, false);
        if (entry.value.hidden)
            element.Hide(false);
        else
            shown.push_back(&entry);
    }

    if (m_settings.overflowMode == eOverflowMode::None || !IsTooNarrow()) {
        m_chevron.Hide(false);
        PlaceButtons(shown, 0, &cToolBarChild::WidthOf);
    } else if (m_settings.overflowMode == eOverflowMode::FirstFit) {
        LayOutFirstFit(shown);
    } else {
        LayOutSplit(shown);
    }
    Invalidate();
}

void cToolBarChild::LayOutFirstFit(cButtonRun buttons)
{
    int room = GetWidth() - ChevronWidth();
    size_t fitting = 0;
    while (fitting < buttons.size() && (room -= WidthOf(*buttons[fitting]->value.element)) >= 0)
        ++fitting;
    PlaceChevron(PlaceButtons(buttons.first(fitting), 0, &cToolBarChild::WidthOf));
    MoveToMenu(buttons.subspan(fitting));
}

// This mode places the buttons at their measured widths, whatever the fixed one.
void cToolBarChild::LayOutSplit(cButtonRun buttons)
{
    const auto split = std::ranges::find_if(buttons, [&](auto* entry) { return entry->key >= m_settings.splitId; });
    int x = PlaceButtons({buttons.begin(), split}, 0, &cToolBarChild::MeasuredWidth);

    int room = GetWidth() - x - ChevronWidth();
    auto tail = buttons.end();
    while (tail != split && (room -= MeasuredWidth(*tail[-1]->value.element)) >= 0)
        --tail;
    if (tail == split)
        m_chevron.Hide(false);
    else
        x = PlaceChevron(x);
    MoveToMenu({split, tail});
    PlaceButtons({tail, buttons.end()}, x, &cToolBarChild::MeasuredWidth);
}

int cToolBarChild::PlaceButtons(cButtonRun buttons, int x, cWidthRule widthOf)
{
    for (const auto* const entry : buttons) {
        cButtonChild& element = *entry->value.element;
        element.Show(false);
        element.SetRect(x, 0, (this->*widthOf)(element), GetClientRect().height);
        element.SetFrameStyle(m_settings.styled ? m_settings.frameStyle : eButtonFrame::FlatAtRest, false);
        element.SetFrameColour(m_settings.bar, false);
        element.SetStateFillColours(kButtonNormal, m_settings.fills.first, m_settings.fills.second);
        x += element.GetWidth();
    }
    return x;
}

int cToolBarChild::PlaceChevron(int x)
{
    m_chevron.Show(false);
    m_chevron.SetRect(x, 0, ChevronWidth(), GetClientRect().height);
    return x + m_chevron.GetWidth();
}

void cToolBarChild::MoveToMenu(cButtonRun buttons)
{
    for (const auto* const entry : buttons) {
        cButtonChild& element = *entry->value.element;
        element.Hide(false);
        if (!element.IsEnabledSelf())
            continue;
        sTextItem& item = m_menuItems[entry->key];
        item.text = element.GetCaption();
        item.hint = element.GetHintText();
        item.pictureId = entry->value.pictureId;
        item.height = GetHeight();
        m_menuSize = {std::max(m_menuSize.width, WidthOf(element)), m_menuSize.height + GetHeight()};
    }
}

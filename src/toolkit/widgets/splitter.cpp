#include "toolkit/widgets/splitter.h"

#include "toolkit/theme.h"
#include "toolkit/widgets/setting.h"
#include "xwin/canvas.h"

void cSplitterBase::InitStyle()
{
    cChildElement::InitStyle();
    m_drag.reset();
    m_absolute = m_locked = false;
    m_targetLength = 0;
    m_filler = nullptr;
    m_divider = {.middle = ThemeColour(kColourDividerMiddle), .outer = ThemeColour(kColourDividerOuter)};
}

bool cSplitterBase::AddPane(int id, cChildElement* element, int size)
{
    if (id < 0 || !element)
        return false;
    if (const sPane* const old = m_panes.Find(id))
        DetachChild(old->element);
    if (!AttachPane(element, size))
        return false;
    m_panes[id] = {element, m_absolute ? size : FractionOfNewPane(size)};
    Relayout();
    PostCode(kActionPanesChanged);
    return true;
}

void cSplitterBase::ForgetElement(cChildElement* element)
{
    for (auto* node = m_panes.First(); node;)
        if (auto* const pane = std::exchange(node, m_panes.Next(node)); pane->value.element == element) {
            m_panes.EraseNode(pane);
            m_drag.reset();
        }
    if (element == m_filler)
        m_filler = nullptr;
    cChildElement::ForgetElement(element);
}

bool cSplitterBase::SetPaneSize(int id, int size)
{
    sPane* const pane = m_panes.Find(id);
    if (!pane || size < 0)
        return false;
    const double unit = m_absolute ? 1 : std::max(Length(), kMinScaleLength);
    if (ChangeSetting(pane->size, size / unit))
        Relayout(m_absolute ? id : 0);
    return true;
}

int cSplitterBase::GetPaneSize(int id) const
{
    const sPane* const pane = m_panes.Find(id);
    return pane ? static_cast<int>(Length() * pane->size) : 0;
}

void cSplitterBase::SetProportional(bool proportional)
{
    m_absolute = !proportional;
    Relayout();
}

void cSplitterBase::SetTarget(int length, cChildElement* filler)
{
    m_targetLength = length;
    if (std::exchange(m_filler, filler) || filler)
        Relayout();
}

void cSplitterBase::SetLocked(bool locked)
{
    m_locked = locked;
    if (locked)
        CancelCapture();
    SetCursorShape(locked ? kCursorArrow : GetDefaultCursor());
}

void cSplitterBase::SetDividerColours(sColour middle, sColour outer)
{
    const bool middleChanged = ChangeSetting(m_divider.middle, middle);
    if (ChangeSetting(m_divider.outer, outer) || middleChanged)
        Invalidate();
}

// ---- Layout

std::vector<int> cSplitterBase::ShownPanes() const
{
    std::vector<int> ids;
    for (const auto& [id, pane] : m_panes)
        if (TakesRoom(*pane.element))
            ids.push_back(id);
    return ids;
}

void cSplitterBase::Relayout(int firstId)
{
    if (Length() == 0)
        return;
    const int room = PrepareLayout();
    if (m_absolute)
        LayOutAbsolute(firstId);
    else
        LayOutProportional(room);
    Invalidate();
}

void cSplitterBase::PlaceAlong(cChildElement& element, int start, int length)
{
    const sRect place = m_axis.Rect(start, length, 0, m_axis.Thickness(GetRect()));
    element.SetRect(place.x, place.y, place.width, place.height);
}

void cSplitterBase::LayOutProportional(int room)
{
    const std::vector<int> ids = ShownPanes();
    double whole = 0;
    for (const int id : ids)
        whole += m_panes[id].size;
    const int shared = room - (static_cast<int>(ids.size()) - 1) * m_divider.width;
    if (whole <= 0 || shared <= 0)
        return;

    const double scale = shared / whole;
    int start = 0;
    for (const int id : ids) {
        sPane& pane = m_panes[id];
        int length = static_cast<int>(pane.size * scale);
        if (const int least = LeastLengthOf(*pane.element); length < least) {
            length = least;
            pane.size = least / scale;
        }
        PlaceAlong(*pane.element, start, length);
        start += length + m_divider.width;
    }
}

void cSplitterBase::LayOutAbsolute(int firstId)
{
    int total = 0;
    for (const int id : ShownPanes()) {
        const sPane& pane = m_panes[id];
        const int length = std::max(static_cast<int>(pane.size), LeastLengthOf(*pane.element));
        if (id >= firstId)
            PlaceAlong(*pane.element, total, length);
        total += length + m_divider.width;
    }
    FitLengthTo(total);
}

// `total` is where the last divider ends. Without panes the splitter only grows.
void cSplitterBase::FitLengthTo(int total)
{
    int length = total != 0 ? total : Length();
    if (m_filler) {
        length = std::max(length, m_targetLength);
        PlaceAlong(*m_filler, total, length - total);
    }
    if (length == Length())
        return;
    const sSize size = m_axis.Size(length, m_axis.Thickness(GetRect()));
    SetRect(GetX(), GetY(), size.width, size.height);
    PostAction(std::make_unique<cResizeRequestAction>(length));
}

// ---- Painting

void cSplitterBase::OnPaint(cCanvas& canvas)
{
    int start = 0;
    for (const int id : ShownPanes()) {
        start += m_axis.Length(m_panes[id].element->GetRect());
        if (start < Length())
            PaintDivider(canvas, start);
        start += m_divider.width;
    }
}

void cSplitterBase::PaintDivider(cCanvas& canvas, int start) const
{
    const int thickness = m_axis.Thickness(GetRect());
    canvas.FillRect(m_axis.Rect(start, m_divider.width, 0, thickness), m_divider.outer, m_divider.outer);
    const sRect line = m_axis.Rect(start + (m_divider.width - 1) / 2, 1, m_divider.startMargin,
                                   thickness - m_divider.startMargin - m_divider.endMargin);
    if (!line.IsEmpty())
        canvas.FillRect(line, m_divider.middle, m_divider.middle);
}

// ---- Dragging

void cSplitterBase::OnPointerButton(int x, int y, int button, bool pressed, bool /*ctrl*/, bool /*shift*/)
{
    if (button != kLeftButton || m_locked)
        return;
    if (pressed) {
        CapturePointer(false);
        m_drag = DragFrom(m_axis.Along(x, y));
    } else {
        ReleasePointer();
        m_drag.reset();
    }
}

std::optional<cSplitterBase::sDrag> cSplitterBase::DragFrom(int coordinate) const
{
    const std::vector<int> ids = ShownPanes();
    const auto lengthOf = [&](int id) { return m_axis.Length(m_panes.Find(id)->element->GetRect()); };
    int start = 0;
    for (size_t index = 0; index < ids.size(); ++index) {
        const int end = start + lengthOf(ids[index]);
        if (coordinate >= end && coordinate <= end + m_divider.width) {
            if (index + 1 < ids.size())
                return sDrag{ids[index], ids[index + 1], start, end + lengthOf(ids[index + 1])};
            return sDrag{ids[index], std::nullopt, start, end};
        }
        start = end + m_divider.width;
    }
    return std::nullopt;
}

void cSplitterBase::OnPointerMove(int x, int y)
{
    if (!m_drag)
        return;
    const sDrag drag = *m_drag;
    const int coordinate = m_axis.Along(x, y);
    if (!(m_absolute ? DragAbsolute(drag, coordinate) : DragProportional(drag, coordinate)))
        return;
    Relayout(m_absolute ? drag.pane : 0);
    PostCode(kActionPanesChanged);
}

bool cSplitterBase::DragAbsolute(const sDrag& drag, int coordinate)
{
    return ChangeSetting<double>(m_panes[drag.pane].size, std::max(coordinate - drag.start, 0));
}

bool cSplitterBase::DragProportional(const sDrag& drag, int coordinate)
{
    if (!drag.nextPane || drag.end == drag.start)
        return false;
    sPane& first = m_panes[drag.pane];
    sPane& second = m_panes[*drag.nextPane];
    const auto least = [&](const sPane& pane) {
        return m_axis.Along(pane.element->GetMinWidth(), pane.element->GetMinHeight());
    };
    const int span = drag.end - drag.start;
    const int length = std::min(std::max(coordinate - drag.start, least(first)), std::max(span - least(second), 0));

    const double both = first.size + second.size;
    if (!ChangeSetting(first.size, length * both / span))
        return false;
    second.size = both - first.size;
    return true;
}

// ---- Side by side

bool cSplitterChild::AttachPane(cChildElement* element, int size)
{
    return AttachChild(element, 0, 0, size, 1);
}

double cSplitterChild::FractionOfNewPane(int size) const
{
    const int whole = std::max(GetWidth(), kMinScaleLength);
    return static_cast<double>(size > whole ? whole - 1 : size) / whole;
}

int cSplitterChild::PrepareLayout()
{
    sSize least;
    for (const auto& [id, pane] : m_panes)
        if (TakesRoom(*pane.element))
            least = {least.width + pane.element->GetMinWidth(), std::max(least.height, pane.element->GetMinHeight())};
    if (least != sSize{})
        SetMinSize(least.width, least.height);
    return std::max(GetWidth(), least.width);
}

void cSplitterChild::SetDividerWidth(int width)
{
    if (ChangeSetting(m_divider.width, std::max(width, kMinDividerWidth)))
        Relayout();
}

void cSplitterChild::SetDividerMargins(int top, int bottom)
{
    const bool topChanged = ChangeSetting(m_divider.startMargin, std::max(top, 0));
    if (ChangeSetting(m_divider.endMargin, std::max(bottom, 0)) || topChanged)
        Invalidate();
}

// ---- Top to bottom

bool cVSplitterChild::AttachPane(cChildElement* element, int size)
{
    return AttachChild(element, 0, 0, GetWidth(), size);
}

double cVSplitterChild::FractionOfNewPane(int size) const
{
    return static_cast<double>(size) / (GetHeight() > 0 ? GetHeight() : kMinScaleLength);
}

#include "toolkit/widgets/scroll_bar.h"

#include "toolkit/theme.h"
#include "toolkit/widgets/scroll_layout.h"
#include "toolkit/widgets/setting.h"
#include "xwin/canvas.h"

#include <climits>

namespace {

constexpr uint64_t kDefaultMaximum = 100;
constexpr uint32_t kDefaultPageStep = 10;
// No drag of a bar of any size goes further, and the distance still fits 64 bits.
constexpr double kLongestDrag = 9e18;

// The track lights up as a whole.
eScrollArea PartOf(eScrollArea area)
{
    return area == eScrollArea::AfterThumb ? eScrollArea::BeforeThumb : area;
}

eScrollArea AreaOfKey(int key)
{
    switch (key) {
    case kKeyLeft:
    case kKeyUp:
        return eScrollArea::BackButton;
    case kKeyRight:
    case kKeyDown:
        return eScrollArea::ForwardButton;
    case kKeyPageUp:
        return eScrollArea::BeforeThumb;
    case kKeyPageDown:
        return eScrollArea::AfterThumb;
    default:
        return eScrollArea::None;
    }
}

} // namespace

void cScrollBar::InitStyle()
{
    cChildElement::InitStyle();
    const int thickness = ThemeMetric(kMetricScrollThickness);
    const sSize least = m_axis.Size(ThemeMetric(kMetricScrollMinThumb), thickness);
    const sSize most = m_axis.Size(INT_MAX, thickness);
    SetMinSize(least.width, least.height);
    SetMaxSize(most.width, most.height);
    m_position = 0;
    m_maximum = kDefaultMaximum;
    m_lineStep = 1;
    m_pageStep = kDefaultPageStep;
    m_highlighted = m_pressed = eScrollArea::None;
}

void cScrollBar::SetPosition(uint64_t position, bool notify)
{
    if (!ChangeSetting(m_position, std::min(position, m_maximum)))
        return;
    if (notify)
        PostAction(std::make_unique<cScrollAction>(m_position));
    Invalidate();
}

void cScrollBar::SetMaximum(uint64_t maximum)
{
    if (!ChangeSetting(m_maximum, maximum))
        return;
    SetPosition(m_position);
    Invalidate();
}

void cHScroll::SetMaximum(uint64_t maximum)
{
    if (maximum != 0)
        cScrollBar::SetMaximum(maximum);
}

void cScrollBar::SetLineStep(uint32_t step)
{
    if (step != 0)
        m_lineStep = step;
}

void cScrollBar::SetPageStep(uint32_t step)
{
    if (step != 0)
        m_pageStep = step;
}

// Saturates at the ends of the type; SetPosition keeps to the maximum.
uint64_t cScrollBar::Moved(uint64_t position, int64_t distance)
{
    uint64_t moved = 0;
    if (__builtin_add_overflow(position, distance, &moved))
        return distance < 0 ? 0 : UINT64_MAX;
    return moved;
}

void cScrollBar::Step(eScrollArea area)
{
    if (area == eScrollArea::BackButton)
        ScrollBy(-int64_t{m_lineStep});
    else if (area == eScrollArea::ForwardButton)
        ScrollBy(m_lineStep);
    else if (area == eScrollArea::BeforeThumb)
        ScrollBy(-int64_t{m_pageStep});
    else if (area == eScrollArea::AfterThumb)
        ScrollBy(m_pageStep);
}

sScrollLayout cScrollBar::Layout() const
{
    return {m_axis, m_axis.Length(GetRect()), m_position, m_maximum};
}

int cScrollBar::LookOf(eScrollArea area) const
{
    if (area == eScrollArea::None || PartOf(area) != m_highlighted)
        return kScrollNormal;
    return PartOf(m_pressed) == m_highlighted ? kScrollPressed : kScrollHovered;
}

void cScrollBar::OnPaint(cCanvas& canvas)
{
    const sScrollLayout layout = Layout();
    for (const auto& piece : layout.pieces) {
        const sRect place = m_axis.Rect(piece.start, piece.length, 0, ThemeMetric(kMetricScrollThickness));
        const cPicture* const picture = layout.Picture(piece.image, LookOf(piece.area));
        if (picture && !place.IsEmpty())
            canvas.DrawPicture(place.x, place.y, picture, place.width, place.height);
    }
}

void cScrollBar::Highlight(eScrollArea area)
{
    if (ChangeSetting(m_highlighted, PartOf(area)))
        Invalidate();
}

void cScrollBar::OnPointerButton(int x, int y, int button, bool pressed, bool /*ctrl*/, bool /*shift*/)
{
    if (button != kLeftButton)
        return;
    if (pressed)
        Press(m_axis.Along(x, y));
    else
        Release(m_axis.Along(x, y), m_axis.Across(x, y));
    Invalidate();
}

void cScrollBar::Press(int along)
{
    CapturePointer(false);
    m_pressed = Layout().AreaAt(along);
    m_pressCoordinate = along;
    m_positionAtPress = m_position;
    Highlight(m_pressed);
}

void cScrollBar::Release(int along, int across)
{
    ReleasePointer();
    const bool onBar = across >= 0 && across <= ThemeMetric(kMetricScrollThickness);
    const eScrollArea area = onBar ? Layout().AreaAt(along) : eScrollArea::None;
    if (area == std::exchange(m_pressed, eScrollArea::None))
        Step(area);
    Highlight(area);
}

void cScrollBar::OnPointerMove(int x, int y)
{
    if (m_pressed == eScrollArea::Thumb)
        Drag(m_axis.Along(x, y));
    else
        Highlight(Layout().AreaAt(m_axis.Along(x, y)));
}

void cScrollBar::Drag(int along)
{
    const double distance = Layout().positionsPerPixel * (along - m_pressCoordinate) + 0.5;
    SetPosition(Moved(m_positionAtPress, static_cast<int64_t>(std::clamp(distance, -kLongestDrag, kLongestDrag))));
}

void cScrollBar::OnPointerLeave()
{
    if (m_pressed == eScrollArea::None)
        Highlight(eScrollArea::None);
}

void cScrollBar::OnCaptureLost()
{
    m_pressed = eScrollArea::None;
    Highlight(eScrollArea::None);
}

void cScrollBar::OnKeyDown(int key, bool /*shift*/, bool /*ctrl*/, bool /*alt*/)
{
    if (key == kKeyHome)
        SetPosition(0);
    else if (key == kKeyEnd)
        SetPosition(m_maximum);
    else
        Step(AreaOfKey(key));
}

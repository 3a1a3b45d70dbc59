#include "toolkit/widgets/custom_form.h"

#include "toolkit/theme.h"
#include "toolkit/widgets/axis.h"
#include "xwin/canvas.h"

namespace {

// A band of the frame. Its image lies along the form's edge, and its colour fills what that leaves.
struct sBand {
    int image;
    int colour;
    sAxis axis;
    bool atFarEdge;
};

constexpr sBand kTitleBand{kImageTitleMiddle, kColourFormTitle, kHorizontalAxis, false};
constexpr sBand kBottomBand{kImageBottomMiddle, kColourFormBottom, kHorizontalAxis, true};
constexpr sBand kLeftBand{kImageFrameLeft, kColourFormSide, kVerticalAxis, false};
constexpr sBand kRightBand{kImageFrameRight, kColourFormSide, kVerticalAxis, true};

class cFramePainter
{
public:
    cFramePainter(cCanvas& canvas, const sRect& form) : m_canvas(canvas), m_form(form) {}

    // Gives the room that the corner takes; without an image that is only the height of its band.
    sSize Corner(int image, bool wanted, bool right, bool bottom, int bandHeight) const
    {
        const cPicture* const picture = wanted ? ThemeImage(image) : nullptr;
        if (!picture)
            return {0, bandHeight};
        const sSize size{picture->GetWidth(), picture->GetHeight()};
        m_canvas.DrawPicture(m_form.x + (right ? m_form.width - size.width : 0),
                             m_form.y + (bottom ? m_form.height - size.height : 0), picture);
        return size;
    }

    // Between corners that take `before` and `after` of the edge.
    void Band(const sBand& band, int thickness, int before, int after) const
    {
        const sAxis axis = band.axis;
        // `inset` counts from the form's edge.
        const auto strip = [&](int inset, int depth) {
            const int across = band.atFarEdge ? axis.Thickness(m_form) - inset - depth : inset;
            return axis.Rect(axis.Along(m_form.x, m_form.y) + before, axis.Length(m_form) - before - after,
                             axis.Across(m_form.x, m_form.y) + across, depth);
        };
        const cPicture* const picture = ThemeImage(band.image);
        const int covered = picture ? axis.Across(picture->GetWidth(), picture->GetHeight()) : 0;
        if (const sRect edge = strip(0, covered); !edge.IsEmpty())
            m_canvas.DrawPicture(edge.x, edge.y, picture, edge.width, edge.height);
        if (const sRect rest = strip(covered, thickness - covered); !rest.IsEmpty())
            m_canvas.FillRect(rest, ThemeColour(band.colour), ThemeColour(band.colour));
    }

private:
    cCanvas& m_canvas;
    sRect m_form;
};

int WithinMetric(int value, int metric)
{
    const cWITheme& theme = *GetTheme();
    return std::min(std::max(value, theme.GetMetric(metric, kMetricMinimum)), theme.GetMetric(metric, kMetricMaximum));
}

} // namespace

void cCustomForm::OnCreate()
{
    if (m_titleBarHeight < 0)
        m_titleBarHeight = ThemeMetric(kMetricTitleHeight);
    m_bottomMargin = ThemeMetric(kMetricBottomMargin);
    PlaceClientPanel();
    m_clientPanel.SetColour(ThemeColour(kColourPanel));
    SetBackgroundColour(ThemeColour(kColourPanel));
    PostCode(kActionInit);
}

void cCustomForm::PlaceClientPanel()
{
    const int side = ThemeMetric(kMetricFrameWidth);
    AddChild(&m_clientPanel, side, m_titleBarHeight, -2 * side - 1, -(m_titleBarHeight + m_bottomMargin) - 1);
}

void cCustomForm::SetTitleBarHeight(int height)
{
    m_titleBarHeight = WithinMetric(height, kMetricTitleHeight);
    if (IsChild(&m_clientPanel))
        PlaceClientPanel();
}

void cCustomForm::SetBottomMargin(int height)
{
    m_bottomMargin = WithinMetric(height, kMetricBottomMargin);
    if (IsChild(&m_clientPanel))
        PlaceClientPanel();
}

void cCustomForm::SetStyleFlags(unsigned flags, bool on)
{
    m_styleFlags = on ? m_styleFlags | flags : m_styleFlags & ~flags;
}

bool cCustomForm::OnAction(cChildElement* sender, cChildAction* action)
{
    if (sender == this && action->code == kActionInit && OnInit())
        return true;
    return cChildElement::OnAction(sender, action);
}

// Return presses a focused button or link, which shows the focus, and is the form's Ok everywhere else.
bool cCustomForm::KeyDown(int key, bool shift, bool ctrl, bool alt)
{
    const bool plain = !shift && !ctrl && !alt;
    if (plain && key == kKeyEnter && FocusedTakesReturnKey())
        return cChildElement::KeyDown(key, shift, ctrl, alt);
    if (plain && ((key == kKeyEscape && OnCancel()) || (key == kKeyEnter && OnOK())))
        return true;
    return cChildElement::KeyDown(key, shift, ctrl, alt);
}

void cCustomForm::OnResized()
{
    Invalidate();
}

void cCustomForm::OnPaint(cCanvas& canvas)
{
    PaintFrame(canvas, 0, 0);
}

bool cCustomForm::OnPaintBackground(cCanvas& canvas, const sRect& area)
{
    PaintFrame(canvas, -area.x, -area.y);
    return true;
}

void cCustomForm::PaintFrame(cCanvas& canvas, int x, int y)
{
    const cFramePainter paint(canvas, {x, y, GetWidth(), GetHeight()});
    const bool title = !(m_styleFlags & kNoTitleBand);
    const bool left = !(m_styleFlags & kNoLeftBand);
    const int side = ThemeMetric(kMetricFrameWidth);

    const sSize topLeft = paint.Corner(kImageTitleLeft, title, false, false, m_titleBarHeight);
    const sSize topRight = paint.Corner(kImageTitleRight, title, true, false, m_titleBarHeight);
    if (title)
        paint.Band(kTitleBand, m_titleBarHeight, topLeft.width, topRight.width);
    const sSize bottomLeft = paint.Corner(kImageBottomLeft, left, false, true, m_bottomMargin);
    if (left)
        paint.Band(kLeftBand, side, topLeft.height, bottomLeft.height);
    const sSize bottomRight = paint.Corner(kImageBottomRight, left, true, true, m_bottomMargin);
    if (m_styleFlags & kNoRightAndBottomBands)
        return;
    paint.Band(kRightBand, side, topRight.height, bottomRight.height);
    paint.Band(kBottomBand, m_bottomMargin, bottomLeft.width, bottomRight.width);
}

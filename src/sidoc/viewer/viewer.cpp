#include "sidoc/viewer/viewer.h"

#include "sidoc/boxes/metrics.h"
#include "system/process/desktop_open.h"
#include "toolkit/theme.h"
#include "xwin/canvas.h"

namespace {

constexpr uint32_t kColumnStep = 10;
constexpr uint32_t kLineStep = 15;

} // namespace

bool cSiDocViewer::SetDocument(const cSiDocContainer* root, sColour background)
{
    m_pageColour = background;
    if (root == m_document)
        return false;
    m_document = root;
    InvalidateLayout();
    return true;
}

void cSiDocViewer::InvalidateLayout()
{
    m_layout.reset();
    ClearActiveAreas();
    m_pressedLink = nullptr;
    Invalidate();
}

void cSiDocViewer::OnResized()
{
    cScrollableElement::OnResized();
    if (m_layout &&
        (m_layout->viewerWidth != GetWidth() || m_layout->size.width != WidthFor(m_layout->heightWithoutBar)))
        InvalidateLayout();
}

void cSiDocViewer::PaintContent(cCanvas& canvas)
{
    if (m_document && !m_layout)
        m_layout = LayOut(canvas);
    SetContentHeight(m_layout ? m_layout->size.height : 0);
    SetLineSteps(kColumnStep, kLineStep);
    CopyImageTo(canvas);
    PaintFocusMark(canvas);
}

// A frame along the visible part's edges, over the page.
void cSiDocViewer::PaintFocusMark(cCanvas& canvas)
{
    if (!HasFocus())
        return;
    const int right = canvas.GetWidth() - 1;
    const int bottom = canvas.GetHeight() - 1;
    canvas.SetPen(ThemeColour(kColourSelection), 1);
    const sPoint corners[] = {{0, 0}, {right, 0}, {right, bottom}, {0, bottom}, {0, 0}};
    for (size_t side = 1; side < std::size(corners); ++side)
        canvas.DrawLine(corners[side - 1], corners[side]);
}

cSiDocViewer::sLayout cSiDocViewer::LayOut(cCanvas& canvas)
{
    cSiDocMetrics metrics(canvas);
    sLayout layout;
    layout.background = m_pageColour;
    layout.viewerWidth = GetWidth();
    layout.size = DrawDocument(metrics, layout.drawing, GetWidth());
    layout.heightWithoutBar = layout.size.height;
    if (const int width = WidthFor(layout.heightWithoutBar); width != GetWidth())
        layout.size = DrawDocument(metrics, layout.drawing, width);
    return layout;
}

// Replaces the drawing and the link areas, and gives the size of the page.
sSize cSiDocViewer::DrawDocument(cSiDocMetrics& metrics, cSiDocDrawing& drawing, int width)
{
    drawing = {};
    ClearActiveAreas();
    const sSiDocDrawContext context{
        .font = GetDefaultFont(), .background = m_pageColour, .rightLimit = width, .activeTarget = this};
    sSize size;
    m_document->Draw(metrics, drawing, context, size);
    return {width, size.height};
}

// A document that has to scroll leaves room for the bar.
int cSiDocViewer::WidthFor(int documentHeight) const
{
    return documentHeight > GetHeight() ? std::max(GetWidth() - ThemeMetric(kMetricScrollThickness), 0) : GetWidth();
}

void cSiDocViewer::CopyImageTo(cCanvas& canvas) const
{
    const sColour background = m_layout ? m_layout->background : m_pageColour;
    canvas.FillRect({0, 0, canvas.GetWidth(), canvas.GetHeight()}, background, background);
    if (m_layout)
        m_layout->drawing.Paint(canvas, GetScrollY());
}

void cSiDocViewer::ClearActiveAreas()
{
    m_linkAreas.Clear();
}

bool cSiDocViewer::AddActiveArea(const char* link, int x, int y, int width, int height)
{
    m_linkAreas[link].push_back({x, y, width, height});
    return true;
}

const char* cSiDocViewer::LinkAt(int x, int y) const
{
    const sPoint origin = GetClientOrigin();
    const sRect point{x - origin.x, y - origin.y, 1, 1};
    for (const auto& [link, areas] : m_linkAreas)
        if (std::ranges::any_of(areas, [&](const sRect& area) { return !Intersect(area, point).IsEmpty(); }))
            return link;
    return nullptr;
}

bool cSiDocViewer::OpenLink(const char* link)
{
    return OpenLinkWithDesktop(link);
}

void cSiDocViewer::OnPointerMove(int x, int y)
{
    SetCursorShape(LinkAt(x, y) ? kCursorHand : kCursorArrow);
}

void cSiDocViewer::OnPointerButton(int x, int y, int button, bool pressed, bool /*ctrl*/, bool /*shift*/)
{
    if (button != kLeftButton)
        return;
    if (pressed) {
        CapturePointer(false);
        m_pressedLink = LinkAt(x, y);
        return;
    }
    const char* const link = std::exchange(m_pressedLink, nullptr);
    ReleasePointer();
    if (link && link == LinkAt(x, y))
        OpenLink(link);
}

// The bar's notification brings the repaint.
void cSiDocViewer::OnKeyDown(int key, bool /*shift*/, bool /*ctrl*/, bool /*alt*/)
{
    // A hidden bar keeps the range of an earlier, longer document.
    if (!m_vScroll.IsVisible())
        return;
    switch (key) {
    case kKeyHome:
        return ScrollToTop();
    case kKeyEnd:
        return ScrollToBottom();
    case kKeyLeft:
    case kKeyUp:
        return m_vScroll.LineUp();
    case kKeyRight:
    case kKeyDown:
        return m_vScroll.LineDown();
    case kKeyPageUp:
        return m_vScroll.PageUp();
    case kKeyPageDown:
        return m_vScroll.PageDown();
    }
}

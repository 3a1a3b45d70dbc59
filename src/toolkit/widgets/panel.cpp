#include "toolkit/widgets/panel.h"

#include "toolkit/theme.h"
#include "xwin/canvas.h"

int cPanelChild::sCaptionPlace::Start(int room, int textLength) const
{
    switch (anchor) {
    case eCaptionAnchor::Near:
        return offset;
    case eCaptionAnchor::Far:
        return room - textLength - offset;
    case eCaptionAnchor::Centre:
        return (room - textLength) / 2 + offset;
    }
    return 0;
}

cPanelChild::cPanelChild() : m_fill(ThemeColour(kColourPanel)) {}

void cPanelChild::InitStyle()
{
    cChildElement::InitStyle();
    SetColours(ThemeColour(kColourPanel), kNoColour);
    m_captionX = m_captionY = {};
}

void cPanelChild::SetColours(sColour fill, sColour frame)
{
    m_fill = fill;
    m_frame = frame;
}

void cPanelChild::SetCaptionHAnchor(eCaptionAnchor anchor, bool redraw)
{
    if (ChangeSetting(m_captionX.anchor, anchor) && redraw)
        Invalidate();
}

void cPanelChild::SetCaptionVAnchor(eCaptionAnchor anchor, bool redraw)
{
    if (ChangeSetting(m_captionY.anchor, anchor) && redraw)
        Invalidate();
}

void cPanelChild::SetCaptionXOffset(int offset, bool redraw)
{
    if (ChangeSetting(m_captionX.offset, offset) && redraw)
        Invalidate();
}

void cPanelChild::SetCaptionYOffset(int offset, bool redraw)
{
    if (ChangeSetting(m_captionY.offset, offset) && redraw)
        Invalidate();
}

void cPanelChild::OnPaint(cCanvas& canvas)
{
    canvas.FillRect({0, 0, GetWidth(), GetHeight()}, m_fill, m_frame == kNoColour ? m_fill : m_frame);
    if (m_caption.IsEmpty())
        return;
    // A child's canvas starts without a font.
    canvas.SelectFont(GetDefaultFont());
    sSize text;
    canvas.MeasureText(m_caption.text, -1, text);
    canvas.SetTextColours(ThemeColour(kColourText), m_fill);
    canvas.DrawText(m_captionX.Start(GetWidth(), text.width), m_captionY.Start(GetHeight(), text.height), false,
                    m_caption.text, -1);
}

bool cPanelChild::OnPaintBackground(cCanvas& canvas, const sRect& /*area*/)
{
    canvas.FillRect({0, 0, canvas.GetWidth(), canvas.GetHeight()}, m_fill, m_fill);
    return true;
}

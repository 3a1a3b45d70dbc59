/*
 * Setters keep the old value when given one they cannot use. At layout, SizeOr puts the lengths
 * that are set over the natural ones, and Styled lays a box's own font and colours over those it
 * inherits.
 */
#include "sidoc/boxes/box.h"

#include "sidoc/boxes/metrics.h"

namespace {

void SetMargin(int& margin, int value)
{
    if (value >= 0)
        margin = value;
}

void SetLength(int& length, int value)
{
    if (value == cSiDocBox::kNatural || value > 0)
        length = value;
}

} // namespace

void cSiDocBox::SetMargins(int left, int top, int right, int bottom)
{
    SetMargin(m_margins.left, left);
    SetMargin(m_margins.top, top);
    SetMargin(m_margins.right, right);
    SetMargin(m_margins.bottom, bottom);
}

void cSiDocBox::SetWidth(int width)
{
    SetLength(m_size.width, width);
}

void cSiDocBox::SetHeight(int height)
{
    SetLength(m_size.height, height);
}

sSize cSiDocBox::SizeOr(sSize natural) const
{
    // Each side is settled on its own: a set width of 40 over a natural 100 by 20 gives 40 by 20.
    return {m_size.width == kNatural ? natural.width : m_size.width,
            m_size.height == kNatural ? natural.height : m_size.height};
}

void cSiDocStyledBox::SetFont(const cSiDocFontProvider* provider, int index)
{
    m_fontProvider = provider;
    m_fontIndex = index;
}

sSiDocDrawContext cSiDocStyledBox::Styled(cSiDocMetrics& metrics, sSiDocDrawContext context) const
{
    // The inherited font stays when GetFont gives null.
    if (cFontObject* font = m_fontProvider ? metrics.GetFont(*m_fontProvider, m_fontIndex) : nullptr)
        context.font = font;
    if (m_textColour != kSiDocNoColour)
        context.textColour = m_textColour;
    context.background = BackgroundIn(context);
    return context;
}

#include "sidoc/boxes/text.h"

#include "sidoc/boxes/drawing.h"
#include "sidoc/boxes/metrics.h"

namespace {

sSize EmptyLine(cSiDocMetrics& metrics, cFontObject* font)
{
    return {0, metrics.LineHeight(metrics.MeasureSpace(font).height)};
}

} // namespace

sSize cSiDocText::BoxAround(const cSiDocMetrics& metrics, sSize text) const
{
    return SizeOr({text.width, metrics.LineHeight(text.height)});
}

bool cSiDocText::Measure(cSiDocMetrics& metrics, const sSiDocDrawContext& context, sSize& size) const
{
    cFontObject* const font = Styled(metrics, context).font;
    if (IsWord() || HasFixedSize())
        size = BoxAround(metrics, metrics.MeasureText(font, m_text.Text()));
    else
        size = EmptyLine(metrics, font);
    return true;
}

bool cSiDocText::Draw(cSiDocMetrics& metrics, cSiDocDrawing& drawing, const sSiDocDrawContext& context,
                      sSize& size) const
{
    const sSiDocDrawContext style = Styled(metrics, context);
    if (!IsWord()) {
        size = EmptyLine(metrics, style.font);
        return false;
    }
    const sSize text = metrics.MeasureText(style.font, m_text.Text());
    const sRect box = context.Fit(BoxAround(metrics, text));
    size = {box.width, box.height};
    drawing.Add(box, cSiDocDrawing::sText{m_text.Text(), style.font, style.textColour, style.background, text.height});
    return !box.IsEmpty();
}

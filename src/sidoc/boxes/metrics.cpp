/*
 * Answers questions about fonts and text sizes from memory, asking the provider or the canvas only
 * the first time.
 */
#include "sidoc/boxes/metrics.h"

#include "xwin/canvas.h"
#include "xwin/ui_fonts.h"

cSiDocMetrics::cSiDocMetrics(cCanvas& canvas) : m_canvas(canvas), m_lineSpacing(GetUIFontScale()) {}

cFontObject* cSiDocMetrics::GetFont(const cSiDocFontProvider& provider, int index)
{
    // A null font is remembered too, and not asked for again.
    if (cFontObject* const* known = m_fonts.Find({&provider, index}))
        return *known;
    return m_fonts[{&provider, index}] = provider.GetFont(index);
}

sSize cSiDocMetrics::MeasureText(cFontObject* font, std::string_view text)
{
    const auto [entry, isNew] = m_texts[font].try_emplace(text);
    // If the font can't be selected, the entry keeps its default size.
    if (isNew && m_canvas.SelectFont(font))
        m_canvas.MeasureText(text.data(), static_cast<int>(text.size()), entry->second);
    return entry->second;
}

int cSiDocMetrics::LineHeight(int textHeight) const
{
    // Rounds to the nearest unit: 15 at a spacing of 1.25 is 18.75, and gives 19.
    return static_cast<int>(textHeight * m_lineSpacing + 0.5);
}

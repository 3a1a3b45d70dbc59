// Paragraphs, wrapped greedily word by word.
#include "xwin/canvas.h"

#include "base/guardchar.h"
#include "xwin/text_tokens.h"
#include "xwin/ui_fonts.h"

#include <algorithm>

namespace {

struct sLine {
    std::span<const sTextToken> tokens;
    // The token that ended the line; null at the end of the text.
    const sTextToken* ending = nullptr;
    int64_t width = 0;
    int64_t spaces = 0;
};

// Cuts a paragraph into lines and draws them.
class cParagraph
{
public:
    cParagraph(std::span<const sTextToken> tokens, int width, int spaceWidth, eTextAlign align)
        : m_rest(tokens), m_width(width), m_spaceWidth(spaceWidth), m_align(align)
    {}

    bool HasLines() const { return !m_rest.empty(); }

    sLine TakeLine()
    {
        const sLine line = FillLine();
        m_rest = m_rest.subspan(line.tokens.size());
        if (line.ending && DropsEnding(line))
            m_rest = m_rest.subspan(1);
        m_firstLine = false;
        return line;
    }

    // Gives how far the line reaches from x.
    int DrawLine(cCanvas& canvas, const sLine& line, int x, int y, bool transparent) const
    {
        const double spaceUnit = SpaceUnit(line);
        double position = Offset(line);
        for (const sTextToken& token : line.tokens) {
            if (token.IsWord())
                canvas.DrawTextW(x + static_cast<int>(position), y, transparent, token.text.data(), token.text.size());
            position += token.IsWord() ? token.value : token.value * spaceUnit;
        }
        return static_cast<int>(position);
    }

private:
    int64_t WidthOf(const sTextToken& token) const
    {
        return token.IsWord() ? token.value : int64_t{token.value} * m_spaceWidth;
    }

    sLine FillLine() const
    {
        sLine line{m_rest};
        for (const sTextToken& token : m_rest) {
            // What a line starts with has already ended the one before, and is taken even when it overflows.
            const bool carriedOver = !m_firstLine && &token == m_rest.data();
            if (!carriedOver && (token.IsLineBreak() || line.width + WidthOf(token) > m_width)) {
                line.tokens = {m_rest.data(), &token};
                line.ending = &token;
                break;
            }
            line.width += WidthOf(token);
            line.spaces += token.Spaces();
        }
        if (line.ending && line.ending->IsWord() && !line.tokens.empty() && !line.tokens.back().IsWord()) {
            line.width -= WidthOf(line.tokens.back());
            line.spaces -= line.tokens.back().Spaces();
        }
        return line;
    }

    // Whether the white space that ended the line is left out of the next one.
    bool DropsEnding(const sLine& line) const
    {
        const sTextToken& ending = *line.ending;
        if (ending.IsWord())
            return false;
        if (&ending == &m_rest.back() || WidthOf(ending) > m_width)
            return true;
        const bool flushLeft = m_align == eTextAlign::Left || m_align == eTextAlign::Justified;
        return flushLeft && line.spaces > 0 && !ending.IsLineBreak();
    }

    double Offset(const sLine& line) const
    {
        const auto spare = static_cast<double>(m_width - line.width);
        return m_align == eTextAlign::Centre ? spare / 2 : m_align == eTextAlign::Right ? spare : 0;
    }

    double SpaceUnit(const sLine& line) const
    {
        if (m_align != eTextAlign::Justified || line.spaces == 0 || !line.ending || line.ending->IsLineBreak())
            return m_spaceWidth;
        return static_cast<double>(m_width - line.width) / static_cast<double>(line.spaces) + m_spaceWidth;
    }

    std::span<const sTextToken> m_rest;
    int m_width;
    int m_spaceWidth;
    eTextAlign m_align;
    bool m_firstLine = true;
};

} // namespace

bool cCanvas::DrawTextEx(int x, int y, int w, int h, eTextAlign align, double lineFactor, const char* text,
                         sSize* outSize, bool transparent)
{
    const auto wide = WideFromUtf8(text, -1);
    return DrawTextExW(x, y, w, h, align, lineFactor, text ? wide.Text() : nullptr, outSize, transparent);
}

bool cCanvas::DrawTextExW(int x, int y, int w, int h, eTextAlign align, double lineFactor, const unsigned short* text,
                          sSize* outSize, bool transparent)
{
    if (outSize)
        *outSize = {};
    sSize space;
    if (!text || w == 0 || h == 0 || !MeasureText(" ", 1, space) || h < space.height || w < space.width)
        return false;
    const int lineStep = static_cast<int>(space.height * (lineFactor == 0 ? GetUIFontScale() : lineFactor));

    const std::vector<sTextToken> tokens = SplitTextTokens(*this, text);
    sSize extent;
    for (cParagraph paragraph(tokens, w, space.width, align); paragraph.HasLines(); extent.height += lineStep) {
        const sLine line = paragraph.TakeLine();
        extent.width = std::max(extent.width, paragraph.DrawLine(*this, line, x, y + extent.height, transparent));
    }
    if (outSize)
        *outSize = extent;
    return true;
}

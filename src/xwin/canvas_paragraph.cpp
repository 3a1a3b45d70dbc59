// Paragraphs, wrapped greedily word by word.
#include "xwin/canvas.h"

#include "base/charset/utf8.h"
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

    // Gives how far the line reaches from x. Without a canvas it only measures.
    int DrawLine(cCanvas* canvas, const sLine& line, int x, int y, bool transparent) const
    {
        const double spaceUnit = SpaceUnit(line);
        double position = Offset(line.width);
        for (const sTextToken& token : line.tokens) {
            if (token.IsWord() && canvas)
                canvas->DrawTextW(x + static_cast<int>(position), y, transparent, token.text.data(), token.text.size());
            position += token.IsWord() ? token.value : token.value * spaceUnit;
        }
        return static_cast<int>(position);
    }

    // The line as far as it fits before "...", which tells that more text did not fit below. It is cut between
    // characters, never inside a surrogate pair, and keeps the line's alignment but for justification. The prefixes
    // are measured as they are drawn, with whatever faces stand in for the font.
    void DrawCutLine(cCanvas& canvas, const sLine& line, int x, int y, bool transparent) const
    {
        static constexpr unsigned short kEllipsis[] = {'.', '.', '.'};
        const std::span<const unsigned short> shown = TextOf(line);
        sSize ellipsis;
        if (!canvas.MeasureTextW(kEllipsis, static_cast<int>(std::size(kEllipsis)), ellipsis))
            return;
        const auto widthOf = [&](size_t count) {
            sSize size;
            return count > 0 && canvas.MeasureTextW(shown.data(), static_cast<int>(count), size) ? size.width : 0;
        };
        // The longest prefix that fits, by halving.
        size_t kept = 0;
        for (size_t low = 0, high = shown.size(); low < high;) {
            const size_t middle = (low + high + 1) / 2;
            if (widthOf(middle) + ellipsis.width <= m_width)
                kept = low = middle;
            else
                high = middle - 1;
        }
        while (kept > 0 && kept < shown.size() && IsLowSurrogate(shown[kept]))
            --kept;
        std::vector<unsigned short> cut(shown.begin(), shown.begin() + static_cast<ptrdiff_t>(kept));
        cut.insert(cut.end(), std::begin(kEllipsis), std::end(kEllipsis));
        const int width = widthOf(kept) + ellipsis.width;
        const int offset = m_align == eTextAlign::Justified ? 0 : static_cast<int>(Offset(width));
        canvas.DrawTextW(x + std::max(offset, 0), y, transparent, cut.data(), static_cast<int>(cut.size()));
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
            // What a line starts with has already ended the one before, and is taken even when it overflows; so is a
            // word that starts the text, which would otherwise leave the first line empty.
            const bool leads = &token == m_rest.data() && (!m_firstLine || token.IsWord());
            if (!leads && (token.IsLineBreak() || line.width + WidthOf(token) > m_width)) {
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

    // From the first word's start to the last one's end, with the white space between as it stands.
    static std::span<const unsigned short> TextOf(const sLine& line)
    {
        const sTextToken* first = nullptr;
        const sTextToken* last = nullptr;
        for (const sTextToken& token : line.tokens) {
            if (!token.IsWord())
                continue;
            if (!first)
                first = &token;
            last = &token;
        }
        if (!first)
            return {};
        return {first->text.data(), static_cast<size_t>(last->text.data() + last->text.size() - first->text.data())};
    }

    double Offset(int64_t width) const
    {
        const auto spare = static_cast<double>(m_width - width);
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

// A line is at least as tall as the ink of the tallest word, whose face may be another than the canvas's.
int TallestLine(std::span<const sTextToken> tokens, int least)
{
    int tallest = least;
    for (const sTextToken& token : tokens)
        tallest = std::max(tallest, token.height);
    return tallest;
}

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
    const std::vector<sTextToken> tokens = SplitTextTokens(*this, text);
    const int lineHeight = TallestLine(tokens, space.height);
    const int lineStep = static_cast<int>(lineHeight * (lineFactor == 0 ? GetUIFontScale() : lineFactor));

    sSize extent;
    bool drawing = true;
    for (cParagraph paragraph(tokens, w, space.width, align); paragraph.HasLines(); extent.height += lineStep) {
        const sLine line = paragraph.TakeLine();
        const bool roomBelow = extent.height + lineStep + lineHeight <= h;
        // A word wider than the line would be cut inside a character at the edge.
        const bool overflows = line.width > w;
        if (drawing && (overflows || (!roomBelow && paragraph.HasLines())))
            paragraph.DrawCutLine(*this, line, x, y + extent.height, transparent);
        else if (drawing)
            paragraph.DrawLine(this, line, x, y + extent.height, transparent);
        drawing = drawing && roomBelow;
        extent.width = std::max(extent.width, paragraph.DrawLine(nullptr, line, x, 0, transparent));
    }
    if (outSize)
        *outSize = extent;
    return true;
}

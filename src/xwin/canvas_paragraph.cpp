// Paragraphs, wrapped greedily word by word: first laid out as lines, then painted.
#include "xwin/canvas.h"

#include "base/charset/utf8.h"
#include "base/guardchar.h"
#include "xwin/text_tokens.h"
#include "xwin/ui_fonts.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

struct sLine {
    std::span<const sTextToken> tokens;
    // The token that ended the line; null at the end of the text.
    const sTextToken* ending = nullptr;
    int64_t width = 0;
    int64_t spaces = 0;
    int y = 0;
    // Ends in "...": a word is wider than the line, or text below it is left out.
    bool cut = false;
};

struct sMeasures {
    int width;
    int height;
    int spaceWidth;
    // The tallest word's height, which every line takes, and the distance from one line's top to the next one's.
    int lineHeight;
    int lineStep;
    eTextAlign align;
};

struct sLayout {
    // The lines that are shown, whole or cut.
    std::vector<sLine> lines;
    // What the whole paragraph needs, shown or not.
    sSize needed;
    // Whether every line is shown, and none of them cut.
    bool complete = true;
};

int64_t WidthOf(const sTextToken& token, int spaceWidth)
{
    return token.IsWord() ? token.value : int64_t{token.value} * spaceWidth;
}

double Offset(const sMeasures& measures, int64_t width)
{
    const auto spare = static_cast<double>(measures.width - width);
    return measures.align == eTextAlign::Centre ? spare / 2 : measures.align == eTextAlign::Right ? spare : 0;
}

double SpaceUnit(const sMeasures& measures, const sLine& line)
{
    if (measures.align != eTextAlign::Justified || line.spaces == 0 || !line.ending || line.ending->IsLineBreak())
        return measures.spaceWidth;
    return static_cast<double>(measures.width - line.width) / static_cast<double>(line.spaces) + measures.spaceWidth;
}

// How far the line reaches from the box's left edge.
int Reach(const sMeasures& measures, const sLine& line)
{
    const double spaceUnit = SpaceUnit(measures, line);
    double position = Offset(measures, line.width);
    for (const sTextToken& token : line.tokens)
        position += token.IsWord() ? token.value : token.value * spaceUnit;
    return static_cast<int>(position);
}

// Takes the lines off the front of the tokens, one at a time.
class cLineBreaker
{
public:
    cLineBreaker(std::span<const sTextToken> tokens, const sMeasures& measures) : m_rest(tokens), m_measures(measures)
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

private:
    int64_t WidthOf(const sTextToken& token) const { return ::WidthOf(token, m_measures.spaceWidth); }

    sLine FillLine() const
    {
        sLine line{m_rest};
        for (const sTextToken& token : m_rest) {
            // What a line starts with has already ended the one before, and is taken even when it overflows; so is a
            // word that starts the text, which would otherwise leave the first line empty.
            const bool leads = &token == m_rest.data() && (!m_firstLine || token.IsWord());
            if (!leads && (token.IsLineBreak() || line.width + WidthOf(token) > m_measures.width)) {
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

    // The white space at which a line was broken is not carried into the next one: that line would start with a gap,
    // or a centred one would stand off its centre. White space after a line feed indents the next line.
    static bool DropsEnding(const sLine& line) { return !line.ending->IsWord() && !line.ending->IsLineBreak(); }

    std::span<const sTextToken> m_rest;
    const sMeasures& m_measures;
    bool m_firstLine = true;
};

sLayout LayOut(std::span<const sTextToken> tokens, const sMeasures& measures)
{
    sLayout layout;
    bool showing = true;
    for (cLineBreaker breaker(tokens, measures); breaker.HasLines(); layout.needed.height += measures.lineStep) {
        sLine line = breaker.TakeLine();
        line.y = layout.needed.height;
        const bool roomBelow = line.y + measures.lineStep + measures.lineHeight <= measures.height;
        // Words are broken to fit, so only a character wider than the line overflows it.
        const bool overflows = line.width > measures.width;
        if (showing) {
            line.cut = overflows || (!roomBelow && breaker.HasLines());
            layout.lines.push_back(line);
        }
        layout.complete = layout.complete && showing && !line.cut;
        showing = showing && roomBelow;
        layout.needed.width = std::max(layout.needed.width, Reach(measures, line));
    }
    return layout;
}

void PaintLine(cCanvas& canvas, const sMeasures& measures, const sLine& line, sPoint at, bool transparent)
{
    const double spaceUnit = SpaceUnit(measures, line);
    double position = Offset(measures, line.width);
    for (const sTextToken& token : line.tokens) {
        if (token.IsWord())
            canvas.DrawTextW(at.x + static_cast<int>(position), at.y + line.y, transparent, token.text.data(),
                             static_cast<int>(token.text.size()));
        position += token.IsWord() ? token.value : token.value * spaceUnit;
    }
}

// From the first word's start to the last one's end, with the white space between as it stands, and without the
// zero-width spaces, which are never drawn.
std::vector<unsigned short> TextOf(const sLine& line)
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
    std::vector<unsigned short> text(first->text.data(), last->text.data() + last->text.size());
    std::erase(text, kZeroWidthSpace);
    return text;
}

// The line as far as it fits before "...", which tells that more text did not fit. It is cut between characters,
// never inside a surrogate pair, and keeps the line's alignment but for justification. The prefixes are measured as
// they are drawn, with whatever faces stand in for the font.
void PaintCutLine(cCanvas& canvas, const sMeasures& measures, const sLine& line, sPoint at, bool transparent)
{
    static constexpr unsigned short kEllipsis[] = {'.', '.', '.'};
    const std::vector<unsigned short> shown = TextOf(line);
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
        if (widthOf(middle) + ellipsis.width <= measures.width)
            kept = low = middle;
        else
            high = middle - 1;
    }
    while (kept > 0 && kept < shown.size() && IsLowSurrogate(shown[kept]))
        --kept;
    std::vector<unsigned short> cut(shown.begin(), shown.begin() + static_cast<ptrdiff_t>(kept));
    cut.insert(cut.end(), std::begin(kEllipsis), std::end(kEllipsis));
    const int width = widthOf(kept) + ellipsis.width;
    const int offset = measures.align == eTextAlign::Justified ? 0 : static_cast<int>(Offset(measures, width));
    canvas.DrawTextW(at.x + std::max(offset, 0), at.y + line.y, transparent, cut.data(), static_cast<int>(cut.size()));
}

// A line is at least as tall as the ink of the tallest word, whose face may be another than the canvas's.
int TallestLine(std::span<const sTextToken> tokens, int least)
{
    int tallest = least;
    for (const sTextToken& token : tokens)
        tallest = std::max(tallest, token.height);
    return tallest;
}

// False when the canvas cannot lay out a paragraph in the box.
bool Measure(cCanvas& canvas, std::span<const sTextToken> tokens, int w, int h, eTextAlign align, double lineFactor,
             sMeasures& out)
{
    sSize space;
    if (w == 0 || h == 0 || !canvas.MeasureText(" ", 1, space) || h < space.height || w < space.width)
        return false;
    const int lineHeight = TallestLine(tokens, space.height);
    const int lineStep = static_cast<int>(lineHeight * (lineFactor == 0 ? GetUIFontScale() : lineFactor));
    out = {w, h, space.width, lineHeight, lineStep, align};
    return true;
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
    if (!text)
        return false;
    const std::vector<sTextToken> tokens = BreakWideWords(*this, SplitTextTokens(*this, text), w);
    sMeasures measures;
    if (!Measure(*this, tokens, w, h, align, lineFactor, measures))
        return false;
    const sLayout layout = LayOut(tokens, measures);
    for (const sLine& line : layout.lines) {
        if (line.cut)
            PaintCutLine(*this, measures, line, {x, y}, transparent);
        else
            PaintLine(*this, measures, line, {x, y}, transparent);
    }
    if (outSize)
        *outSize = layout.needed;
    return true;
}

bool cCanvas::FitsTextEx(int w, int h, double lineFactor, const char* text)
{
    if (!text)
        return false;
    const auto wide = WideFromUtf8(text, -1);
    const std::vector<sTextToken> tokens = BreakWideWords(*this, SplitTextTokens(*this, wide.Text()), w);
    sMeasures measures;
    return Measure(*this, tokens, w, h, eTextAlign::Left, lineFactor, measures) && LayOut(tokens, measures).complete;
}

#include "xwin/text_tokens.h"

#include "xwin/canvas.h"

namespace {

constexpr int kSpacesPerTab = 4;
constexpr unsigned short kIdeographicComma = 0x3001;
constexpr unsigned short kIdeographicFullStop = 0x3002;

// White space in front of a line feed vanishes into the break.
sTextToken TakeWhiteSpace(const unsigned short*& text)
{
    int spaces = 0;
    while (*text != 0 && *text <= ' ') {
        const unsigned short unit = *text++;
        if (unit == '\n')
            return {};
        spaces += unit == '\t' ? kSpacesPerTab : 1;
    }
    return {{}, spaces};
}

sTextToken TakeWord(cCanvas& canvas, const unsigned short*& text)
{
    const unsigned short* const start = text;
    while (*text > ' ') {
        const unsigned short unit = *text++;
        if (unit == kIdeographicComma || unit == kIdeographicFullStop)
            break;
    }
    sSize size;
    canvas.MeasureTextW(start, static_cast<int>(text - start), size);
    return {{start, text}, size.width, size.height};
}

} // namespace

std::vector<sTextToken> SplitTextTokens(cCanvas& canvas, const unsigned short* text)
{
    std::vector<sTextToken> tokens;
    while (*text != 0)
        tokens.push_back(*text > ' ' ? TakeWord(canvas, text) : TakeWhiteSpace(text));
    return tokens;
}

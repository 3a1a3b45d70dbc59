#include "xwin/text_tokens.h"

#include "base/charset/utf8.h"
#include "xwin/canvas.h"

#include <algorithm>
#include <ranges>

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
    while (*text > ' ' && *text != kZeroWidthSpace) {
        const unsigned short unit = *text++;
        if (unit == kIdeographicComma || unit == kIdeographicFullStop)
            break;
    }
    sSize size;
    canvas.MeasureTextW(start, static_cast<int>(text - start), size);
    return {{start, text}, size.width, size.height};
}

// The longest start of the word, but at least one character, that is no wider than the line; measured as it is drawn.
sTextToken TakePiece(cCanvas& canvas, std::span<const unsigned short> word, int lineWidth)
{
    const auto measure = [&](size_t count) {
        sSize size;
        canvas.MeasureTextW(word.data(), static_cast<int>(count), size);
        return sTextToken{word.first(count), size.width, size.height};
    };
    const auto fits = [&](size_t count) { return measure(count).value <= lineWidth; };
    const auto longer = std::views::iota(size_t{2}, word.size() + 1);
    const auto tooWide = std::ranges::partition_point(longer, fits);
    size_t kept = tooWide == longer.end() ? word.size() : *tooWide - 1;
    // A surrogate pair stays whole, on this line or the next.
    if (kept < word.size() && IsLowSurrogate(word[kept]))
        kept = kept == 1 ? 2 : kept - 1;
    return measure(kept);
}

} // namespace

std::vector<sTextToken> SplitTextTokens(cCanvas& canvas, const unsigned short* text)
{
    std::vector<sTextToken> tokens;
    while (*text != 0) {
        // Only where it leads to a new line does the paragraph show it, as the break.
        if (*text == kZeroWidthSpace)
            ++text;
        else
            tokens.push_back(*text > ' ' ? TakeWord(canvas, text) : TakeWhiteSpace(text));
    }
    return tokens;
}

std::vector<sTextToken> BreakWideWords(cCanvas& canvas, std::span<const sTextToken> tokens, int lineWidth)
{
    std::vector<sTextToken> pieces;
    for (const sTextToken& token : tokens) {
        if (!token.IsWord() || token.value <= lineWidth) {
            pieces.push_back(token);
            continue;
        }
        for (std::span<const unsigned short> rest = token.text; !rest.empty();) {
            pieces.push_back(TakePiece(canvas, rest, lineWidth));
            rest = rest.subspan(pieces.back().text.size());
        }
    }
    return pieces;
}

// One line of text in a box.
#include "xwin/canvas.h"

#include "base/guardchar.h"
#include "base/text/text_functions.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace {

constexpr int kNothingDrawn = -1;
constexpr std::string_view kEllipsis = "...";

// The units include the dots, and so does the width.
struct sShownText {
    std::vector<unsigned short> units;
    int width = 0;
};

// As much of the text as fits in front of an ellipsis; nothing when the ellipsis alone is too wide.
std::optional<sShownText> CutToWidth(cCanvas& canvas, std::span<const unsigned short> text, int available)
{
    sSize dots;
    canvas.MeasureText(kEllipsis.data(), kEllipsis.size(), dots);
    // One end position for each unit, as GetCharPositionsW requires.
    std::vector<int> ends(text.size());
    if (dots.width > available || !canvas.GetCharPositionsW(text.data(), text.size(), ends.data()))
        return std::nullopt;

    // Keeps the units before the first one whose end leaves too little room for the dots. With
    // ends 8, 15, 24 and 30, dots 9 wide and 25 available, 15 + 9 fits but 24 + 9 does not, so two
    // units stay and the width is 24. If even the first does not fit, the dots stand alone.
    const auto kept = std::ranges::find_if(ends, [&](int end) { return end + dots.width > available; }) - ends.begin();
    sShownText shown{{text.begin(), text.begin() + kept}, dots.width + (kept > 0 ? ends[kept - 1] : 0)};
    for (const char dot : kEllipsis)
        shown.units.push_back(dot);
    return shown;
}

int AlignedOffset(eTextAlign align, int spare)
{
    switch (align) {
    case eTextAlign::Centre:
        return spare / 2;
    case eTextAlign::Right:
        // Leaves one pixel free before the right margin: a spare of 40 gives 39.
        return spare - 1;
    default:
        return 0;
    }
}

void FillAround(cCanvas& canvas, const sRect& box, const sRect& text)
{
    const int right = text.x + text.width;
    const int bottom = text.y + text.height;
    // The side parts take the full height and the others only the text's width, so none overlaps
    // another or paints over the text. In a 100 by 20 box, text of 40 by 12 at (30, 4) leaves two
    // parts of 30 by 20 and two of 40 by 4.
    const sRect parts[] = {
        {box.x, box.y, text.x - box.x, box.height},
        {text.x, box.y, text.width, text.y - box.y},
        {text.x, bottom, text.width, box.y + box.height - bottom},
        {right, box.y, box.x + box.width - right, box.height},
    };
    const sColour background = canvas.GetBackgroundColour();
    for (const sRect& part : parts)
        if (!part.IsEmpty())
            canvas.FillRect(part, background, background);
}

} // namespace

int cCanvas::DrawTextInRect(int x, int y, int w, int h, eTextAlign align, bool transparent, int leftMargin,
                            int rightMargin, const char* text, int length, int64_t* outWidth, bool fill)
{
    const auto wide = WideFromUtf8(text, length);
    if (wide.IsEmpty())
        return 0;
    return DrawTextInRectW(x, y, w, h, align, transparent, leftMargin, rightMargin, wide.Text(), -1, outWidth, fill);
}

int cCanvas::DrawTextInRectW(int x, int y, int w, int h, eTextAlign align, bool transparent, int leftMargin,
                             int rightMargin, const unsigned short* text, int length, int64_t* outWidth, bool fill)
{
    // Margins that use up the whole width are refused, so the box is at least one pixel wide. The
    // 64-bit sum keeps large margins from overflowing.
    if (!text || length < -1 || leftMargin < 0 || rightMargin < 0 || int64_t{leftMargin} + rightMargin >= w)
        return kNothingDrawn;
    const sRect box{x + leftMargin, y, w - leftMargin - rightMargin, h};

    std::span<const unsigned short> shown(text, TextLength(text, length));
    sSize size;
    MeasureTextW(shown.data(), shown.size(), size);
    // Declared outside the branch because `shown` may point into its units until the text is
    // drawn.
    std::optional<sShownText> cut;
    if (size.width > box.width) {
        cut = CutToWidth(*this, shown, box.width);
        if (!cut)
            return kNothingDrawn;
        shown = cut->units;
        size.width = cut->width;
    }

    // Text taller than the box gets a negative offset and starts above it.
    const sRect place{box.x + AlignedOffset(align, box.width - size.width), y + (h - size.height) / 2, size.width,
                      size.height};
    if (!DrawTextW(place.x, place.y, transparent, shown.data(), shown.size()))
        return kNothingDrawn;
    // Only the box between the margins is cleared; the margins keep what they show.
    if (fill && !transparent)
        FillAround(*this, box, place);
    // Written only on success, so a caller's value survives every failure; for cut text it
    // includes the dots.
    if (outWidth)
        *outWidth = place.width;
    return place.x;
}

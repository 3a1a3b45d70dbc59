/*
 * Turns the recorded marks of a document into canvas calls. Add appends each mark to the last band
 * and widens that band's reach; Paint passes over bands, then single marks, that miss the shown
 * rows, moves the others up by `top` and hands them to the PaintMark overload for their content.
 * Marks are painted in the order in which they were added, so a later one covers an earlier one.
 */
#include "sidoc/boxes/drawing.h"

#include "raster/picture.h"
#include "xwin/canvas.h"

namespace {

constexpr size_t kMarksPerBand = 256;

void PaintMark(cCanvas& canvas, const sRect& box, const cSiDocDrawing::sFill& fill)
{
    const sRect visible = Intersect(box, {0, 0, canvas.GetWidth(), canvas.GetHeight()});
    if (!visible.IsEmpty())
        canvas.FillRect(visible, fill.colour, fill.colour);
}

void PaintMark(cCanvas& canvas, const sRect& box, const cSiDocDrawing::sText& word)
{
    PaintMark(canvas, box, cSiDocDrawing::sFill{word.background});
    canvas.SelectFont(word.font);
    canvas.SetTextColours(word.colour, word.background);
    canvas.DrawTextInRect(box.x, box.y, box.width, box.height, eTextAlign::Left, false, 0, 0, word.text, word.length);
}

void PaintMark(cCanvas& canvas, const sRect& box, const cSiDocDrawing::sImage& image)
{
    if (image.scaled) {
        canvas.DrawPicture(box.x, box.y, image.picture, box.width, box.height);
        return;
    }
    // The window covers only the visible part, so the picture is shifted inside it: a box at y -30
    // gives a window at 0 with the picture at -30, which hides its first 30 rows.
    const sRect visible = Intersect(box, {0, 0, canvas.GetWidth(), canvas.GetHeight()});
    if (const auto window = canvas.CreateSubCanvas(visible)) {
        window->ResetClip();
        window->DrawPicture(box.x - visible.x, box.y - visible.y, image.picture);
    }
    canvas.ResetClip();
}

} // namespace

cSiDocDrawing::sReach cSiDocDrawing::ReachOf(const sMark& mark)
{
    const sText* word = std::get_if<sText>(&mark.content);
    // A text 20 high in a box 12 high gives 8 above and below, more than the 4 that centring
    // needs. The reach may be too large, but must not be too small, or Paint would skip visible
    // text.
    const int64_t overhang = word ? std::max(word->height - mark.box.height, 0) : 0;
    return {mark.box.y - overhang, mark.box.y + overhang + mark.box.height};
}

void cSiDocDrawing::Add(const sRect& box, const cContent& content)
{
    if (box.IsEmpty())
        return;
    const sMark mark{box, content};
    const sReach reach = ReachOf(mark);
    // A new band starts with its first mark's reach, so that the widening below has a true range
    // to start from.
    if (m_bands.empty() || m_bands.back().marks.size() == kMarksPerBand)
        m_bands.emplace_back(sBand{reach, {}}).marks.reserve(kMarksPerBand);

    sBand& band = m_bands.back();
    band.reach = {std::min(band.reach.top, reach.top), std::max(band.reach.bottom, reach.bottom)};
    band.marks.push_back(mark);
}

void cSiDocDrawing::Paint(cCanvas& canvas, int top) const
{
    // Summed in 64 bits, so that a `top` near the largest int can't overflow.
    const sReach shown{top, int64_t{top} + canvas.GetHeight()};
    for (const sBand& band : m_bands) {
        if (!band.reach.Overlaps(shown))
            continue;
        for (const sMark& mark : band.marks) {
            if (mark.box.x >= canvas.GetWidth() || !ReachOf(mark).Overlaps(shown))
                continue;
            const sRect box{mark.box.x, mark.box.y - top, mark.box.width, mark.box.height};
            std::visit([&](const auto& content) { PaintMark(canvas, box, content); }, mark.content);
        }
    }
}

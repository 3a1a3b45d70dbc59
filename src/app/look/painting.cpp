/*
 * Sets a text style, fills and centres text on a canvas, each in one call.
 */
#include "app/look/painting.h"

bool SelectTextStyle(cCanvas& canvas, cFontObject* font, sColour text, sColour background)
{
    canvas.SetTextColours(text, background);
    return font && canvas.SelectFont(font);
}

void FillCanvas(cCanvas& canvas, sColour fill)
{
    canvas.FillRect({0, 0, canvas.GetWidth(), canvas.GetHeight()}, fill, fill);
}

void DrawCentredText(cCanvas& canvas, const sRect& area, const char* text)
{
    // A text 120 wide in an area 100 wide gives -10, which is raised to 0.
    if (sSize size; text && canvas.MeasureText(text, -1, size))
        canvas.DrawText(area.x + std::max(0, (area.width - size.width) / 2),
                        area.y + std::max(0, (area.height - size.height) / 2), true, text, -1);
}

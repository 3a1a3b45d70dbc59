// The X canvas: fonts and single lines of text.
#include "x11/canvas/x_canvas.h"

#include "base/text/text_functions.h"
#include "raster/picture.h"
#include "xwin/canvas_font.h"
#include "xwin/ui_fonts.h"

void cXCanvas::SelectDefaultFont()
{
    SetFont(kUIFontCharWidth, kUIFontHeight, GetUIFaceName(), false, false, false);
}

cFontObject* cXCanvas::GetFont(int charWidth, int height, const char* face, bool bold, bool underline, bool italic)
{
    return GetCanvasFont(Units().ToDevice(charWidth), Units().ToDevice(height), face, bold, underline, italic);
}

bool cXCanvas::SetFont(int charWidth, int height, const char* face, bool bold, bool underline, bool italic)
{
    m_font = GetFont(charWidth, height, face, bold, underline, italic);
    return m_font != nullptr;
}

bool cXCanvas::SelectFont(cFontObject* font)
{
    if (font)
        m_font = font;
    return font != nullptr;
}

bool cXCanvas::SetTextColours(sColour text, sColour background)
{
    m_textColour = text;
    m_background = background;
    return true;
}

bool cXCanvas::MeasureTextW(const unsigned short* text, int length, sSize& out)
{
    out = {};
    if (!m_font || !m_font->MeasureTextW(text, length, out))
        return false;
    out = Units().ToLogical(out);
    return true;
}

bool cXCanvas::GetCharPositionsW(const unsigned short* text, int length, int* out)
{
    if (!m_font || !GetFontCharPositions(*m_font, text, length, out))
        return false;
    for (int& position : std::span(out, TextLength(text, length)))
        position = Units().ToLogical(position);
    return true;
}

bool cXCanvas::DrawTextW(int x, int y, bool transparent, const unsigned short* text, int length)
{
    sSize size;
    if (!m_font || !m_font->MeasureTextW(text, length, size) || size.width <= 0 || size.height <= 0)
        return false;
    sRect place = OnSurface({x, y, 0, 0});
    place.width = size.width;
    place.height = size.height;
    if (!MeetsClip(place) || (transparent && !surface->CanRead(place)))
        return true;

    cPicture line;
    if (transparent && !surface->Read(place, line))
        line.Free();
    const bool overCanvas = !line.IsEmpty();
    if (!RenderTextToPicture(*m_font, line, m_textColour, m_background, text, length, true))
        return false;
    return overCanvas ? surface->PutReadable(line, {place.x, place.y}) : surface->Put(line, {place.x, place.y});
}

#pragma once

#include "xwin/colour.h"
#include "xwin/geometry.h"
#include "xwin/text_align.h"

#include <cstdint>
#include <memory>

class cFontObject;
class cPicture;
class cUnitScaler;

// What every element paints through: a rectangle of a window or an off-screen surface, with a clip region, a font, a
// pen and two text colours. Coordinates are logical units from its top-left corner. Drawing outside the clip succeeds
// and does nothing. The base class has no surface. For the GUI thread.
//
// Text operations take UTF-8, or UTF-16 where the name ends in W; a length of -1 means up to the terminating zero.
// They fail while no font is selected.
class cCanvas
{
public:
    cCanvas() = default;
    cCanvas(const cCanvas&) = delete;
    cCanvas& operator=(const cCanvas&) = delete;
    virtual ~cCanvas() = default;

    virtual void SetScaler(const cUnitScaler* newScaler) { scaler = newScaler; }
    virtual int GetWidth() const { return 0; }
    virtual int GetHeight() const { return 0; }

    // One line with its top-left corner at (x, y). Opaque text fills its box with the background colour.
    bool DrawText(int x, int y, bool transparent, const char* text, int length);
    virtual bool DrawTextW(int /*x*/, int /*y*/, bool /*transparent*/, const unsigned short* /*text*/, int /*length*/)
    {
        return false;
    }

    // One line, aligned between the margins, centred vertically and cut with "..." when too wide. With `fill`, opaque
    // text also clears the rest of the box between the margins. Gives the x where the text starts, or -1 when nothing
    // was drawn; the UTF-8 form gives 0 for an empty text.
    int DrawTextInRect(int x, int y, int w, int h, eTextAlign align, bool transparent, int leftMargin, int rightMargin,
                       const char* text, int length = -1, int64_t* outWidth = nullptr, bool fill = false);
    int DrawTextInRectW(int x, int y, int w, int h, eTextAlign align, bool transparent, int leftMargin, int rightMargin,
                        const unsigned short* text, int length = -1, int64_t* outWidth = nullptr, bool fill = false);

    // A paragraph wrapped to the width; a word that is wider than a line goes on over the next ones, broken between
    // characters. Lines that do not fit in the height are left out, and the last one shown then ends in "...".
    // `outSize` may be null, and gives the size that the whole paragraph needs. All lines take one step: the tallest
    // word's height times the line factor, where 0 means GetUIFontScale().
    bool DrawTextEx(int x, int y, int w, int h, eTextAlign align, double lineFactor, const char* text, sSize* outSize,
                    bool transparent);
    bool DrawTextExW(int x, int y, int w, int h, eTextAlign align, double lineFactor, const unsigned short* text,
                     sSize* outSize, bool transparent);
    // Whether DrawTextEx would show the whole paragraph in the box, with no line left out or cut.
    bool FitsTextEx(int w, int h, double lineFactor, const char* text);

    // A frame colour other than the fill colour adds a line inside the edge. Both change the pen.
    virtual bool FillRect(const sRect& /*rect*/, sColour /*fill*/, sColour /*frame*/) { return false; }
    virtual bool SetPen(sColour /*colour*/, int /*width*/) { return false; }
    virtual bool DrawLine(sPoint /*from*/, sPoint /*to*/) { return false; }

    // These ignore the picture's alpha, and resample it to any size other than its own (-1 or null).
    virtual bool DrawPicture(int /*x*/, int /*y*/, const cPicture* /*picture*/, int /*w*/ = -1, int /*h*/ = -1)
    {
        return false;
    }
    bool DrawPictureAt(sPoint at, const cPicture* picture, const sSize* size = nullptr);
    // Scales only the part that falls inside the canvas, in a mode of cPicture::ScaleTo.
    bool DrawPictureInRect(const cPicture* picture, int w, int h, int x, int y, int scalingMode);
    // Lays the picture over what the canvas shows.
    virtual bool DrawPictureBlended(sPoint /*at*/, const cPicture* /*picture*/, const sSize* /*size*/ = nullptr)
    {
        return false;
    }

    // A width or height below 1 means up to the source's edge.
    virtual bool CopyFrom(int /*x*/, int /*y*/, const cCanvas* /*source*/, int /*sourceX*/, int /*sourceY*/, int /*w*/,
                          int /*h*/)
    {
        return false;
    }
    // The rectangle is in device pixels; null is the whole canvas. What lies off the surface or the screen reads as 0.
    virtual bool ReadPixels(cPicture& /*out*/, const sRect* /*rect*/) { return false; }

    // Drawing follows these changes from the next ResetClip.
    virtual bool ExcludeClipRect(const sRect& /*rect*/) { return false; }
    virtual bool AddClipRect(const sRect& /*rect*/) { return false; }
    virtual bool ResetClip() { return true; }
    virtual bool IsRectInClip(const sRect& /*rect*/) const { return false; }
    // Touching an edge of the canvas counts.
    bool IsRectVisible(const sRect& rect) const;

    // Fonts are shared and live until the program ends.
    virtual cFontObject* GetFont(int /*charWidth*/, int /*height*/, const char* /*face*/, bool /*bold*/,
                                 bool /*underline*/, bool /*italic*/)
    {
        return nullptr;
    }
    virtual bool SetFont(int /*charWidth*/, int /*height*/, const char* /*face*/, bool /*bold*/, bool /*underline*/,
                         bool /*italic*/)
    {
        return false;
    }
    virtual bool SelectFont(cFontObject* /*font*/) { return false; }
    virtual bool SetTextColours(sColour /*text*/, sColour /*background*/) { return false; }
    virtual sColour GetBackgroundColour() const { return kBlack; }

    // Failure, as for an empty text, leaves a size of zero.
    bool MeasureText(const char* text, int length, sSize& out);
    virtual bool MeasureTextW(const unsigned short* /*text*/, int /*length*/, sSize& out)
    {
        out = {};
        return false;
    }
    // The x just after each UTF-16 unit; `out` has room for one position a unit.
    bool GetCharPositions(const char* text, int length, int* out);
    virtual bool GetCharPositionsW(const unsigned short* /*text*/, int /*length*/, int* /*out*/) { return false; }

    // A part of this canvas, which it must not outlive. It starts without a font, and shares the pen and the clip in
    // force with this canvas: each calls ResetClip before it draws after the other.
    virtual std::unique_ptr<cCanvas> CreateSubCanvas(const sRect& /*rect*/) { return nullptr; }
    // Starts as a copy of this canvas from (sourceX, sourceY), unless either is -1. Null on failure.
    virtual std::unique_ptr<cCanvas> CreateOffscreen(int /*w*/, int /*h*/, int /*sourceX*/ = -1, int /*sourceY*/ = -1)
    {
        return nullptr;
    }

protected:
    const cUnitScaler* scaler = nullptr;
};

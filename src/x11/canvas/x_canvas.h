#pragma once

#include "x11/canvas/surface.h"
#include "xwin/canvas.h"
#include "xwin/unit_scaler.h"

// A canvas on a window, or on part of another canvas. Rectangles and lines are X requests; text and pictures are
// rendered here and sent as images. Nothing but Init may be called before Init.
class cXCanvas : public cCanvas
{
public:
    // Drawing is limited to the region, which is copied. The drawable and the context stay the caller's.
    bool Init(Region region, Drawable drawable, GC gc, const sRectEdges& edges);
    unsigned long AllocPixel(sColour colour) { return surface->AllocPixel(colour); }

    void SetScaler(const cUnitScaler* newScaler) override;
    int GetWidth() const override { return Units().ToLogical(m_place.width); }
    int GetHeight() const override { return Units().ToLogical(m_place.height); }

    bool FillRect(const sRect& rect, sColour fill, sColour frame) override;
    bool SetPen(sColour colour, int width) override;
    bool DrawLine(sPoint from, sPoint to) override;
    bool DrawPicture(int x, int y, const cPicture* picture, int w, int h) override;
    bool DrawPictureBlended(sPoint at, const cPicture* picture, const sSize* size) override;
    bool CopyFrom(int x, int y, const cCanvas* source, int sourceX, int sourceY, int w, int h) override;
    bool ReadPixels(cPicture& out, const sRect* rect) override;

    bool ExcludeClipRect(const sRect& rect) override;
    bool AddClipRect(const sRect& rect) override;
    bool ResetClip() override;
    bool IsRectInClip(const sRect& rect) const override { return MeetsClip(OnSurface(rect)); }

    cFontObject* GetFont(int charWidth, int height, const char* face, bool bold, bool underline, bool italic) override;
    bool SetFont(int charWidth, int height, const char* face, bool bold, bool underline, bool italic) override;
    bool SelectFont(cFontObject* font) override;
    bool SetTextColours(sColour text, sColour background) override;
    sColour GetBackgroundColour() const override { return m_background; }
    bool DrawTextW(int x, int y, bool transparent, const unsigned short* text, int length) override;
    bool MeasureTextW(const unsigned short* text, int length, sSize& out) override;
    bool GetCharPositionsW(const unsigned short* text, int length, int* out) override;

    std::unique_ptr<cCanvas> CreateSubCanvas(const sRect& rect) override;
    std::unique_ptr<cCanvas> CreateOffscreen(int w, int h, int sourceX, int sourceY) override;

protected:
    std::shared_ptr<cXSurface> surface;

private:
    cUnitConverter Units() const { return cUnitConverter(scaler); }
    // From logical units of the canvas to pixels of the drawable.
    sRect OnSurface(const sRect& rect) const;
    bool MeetsClip(const sRect& onSurface) const;
    void CutToClip(cXRegion& region) const;
    void SelectDefaultFont();

    // Where the canvas lies on the drawable.
    sRect m_place;
    // Drawing reaches what is in both regions. The second never changes: it is what was exposed, or the parent's clip.
    cXRegion m_clip;
    cXRegion m_paintLimit;
    cFontObject* m_font = nullptr;
    sColour m_textColour = kBlack;
    sColour m_background = kWhite;
};

#pragma once

#include "xwin/canvas.h"
#include "xwin/font_object.h"

#include <string>
#include <vector>

// A font whose every UTF-16 unit is as wide as its key's character width.
class cFakeFont : public cFontObject
{
public:
    // Shared, and alive until the program ends.
    static cFontObject* Get(int charWidth, int height, const char* face, bool bold, bool underline, bool italic);

    bool Create(int charWidth, int height, const char* face, bool bold, bool underline, bool italic) override;
    bool MeasureTextW(const unsigned short* text, int length, sSize& out) const override;
};

// What was painted, in the coordinates of the outermost canvas. Fills, lines and pictures change the pixels; of a text
// only the opaque box does. Texts and pictures are listed when the clip lets any of them through.
struct sPainting {
    static constexpr sColour kUnpainted = 0xFF000000;

    struct sText {
        std::string text;
        sRect box;
        sColour colour;
        const cFontObject* font;
    };

    struct sPicture {
        const cPicture* picture;
        sRect box;
    };

    sColour At(int x, int y) const { return pixels.at(static_cast<size_t>(y) * size.width + x); }
    // Null when it was not drawn.
    const sText* FindText(std::string_view text) const;
    const sPicture* FindPicture(const cPicture* picture) const;

    sSize size;
    std::vector<sColour> pixels;
    std::vector<sText> texts;
    std::vector<sPicture> pictures;
};

// A canvas in memory.
class cRecordingCanvas : public cCanvas
{
public:
    cRecordingCanvas(int width, int height);

    const sPainting& Painting() const { return *m_painting; }

    int GetWidth() const override { return m_place.width; }
    int GetHeight() const override { return m_place.height; }

    bool DrawTextW(int x, int y, bool transparent, const unsigned short* text, int length) override;
    bool FillRect(const sRect& rect, sColour fill, sColour frame) override;
    bool SetPen(sColour colour, int width) override;
    bool DrawLine(sPoint from, sPoint to) override;
    bool DrawPicture(int x, int y, const cPicture* picture, int w = -1, int h = -1) override;
    // Only pixels that are at least half opaque are drawn.
    bool DrawPictureBlended(sPoint at, const cPicture* picture, const sSize* size = nullptr) override;
    bool CopyFrom(int x, int y, const cCanvas* source, int sourceX, int sourceY, int w, int h) override;

    bool ExcludeClipRect(const sRect& rect) override { return SetClip(rect, false); }
    bool AddClipRect(const sRect& rect) override { return SetClip(rect, true); }
    bool ResetClip() override;
    bool IsRectInClip(const sRect& rect) const override;

    cFontObject* GetFont(int charWidth, int height, const char* face, bool bold, bool underline, bool italic) override;
    bool SetFont(int charWidth, int height, const char* face, bool bold, bool underline, bool italic) override;
    bool SelectFont(cFontObject* font) override;
    bool SetTextColours(sColour text, sColour background) override;
    sColour GetBackgroundColour() const override { return m_textBackground; }
    bool MeasureTextW(const unsigned short* text, int length, sSize& out) override;
    bool GetCharPositionsW(const unsigned short* text, int length, int* out) override;

    std::unique_ptr<cCanvas> CreateSubCanvas(const sRect& rect) override;
    std::unique_ptr<cCanvas> CreateOffscreen(int w, int h, int sourceX = -1, int sourceY = -1) override;

private:
    // One flag for each pixel of `m_reach`.
    using cMask = std::vector<char>;

    cRecordingCanvas(const cRecordingCanvas& parent, const sRect& rect);

    sRect OnSurface(const sRect& rect) const;
    // Calls `visit(x, y, maskIndex)` for the rectangle's pixels within reach, in this canvas's coordinates.
    template <typename Visit>
    void ForEachPixel(const sRect& rect, Visit visit) const;
    template <typename ColourAt>
    void Paint(const sRect& rect, ColourAt colourAt);
    bool PaintPicture(const sRect& box, const cPicture& picture, unsigned minAlpha);
    bool SetClip(const sRect& rect, bool open);

    std::shared_ptr<sPainting> m_painting;
    sRect m_place; // on the surface
    sRect m_reach; // the part of that inside every outer canvas
    cMask m_limit;
    cMask m_clip;
    cMask m_clipInForce;
    cFontObject* m_font = nullptr;
    sColour m_pen = kBlack;
    sColour m_textColour = kBlack;
    sColour m_textBackground = kWhite;
};

// Canvas fonts that draw with the font engine. Sizes are device pixels, and a length of -1 means up to the terminating
// zero.
#pragma once

#include "fonts/font_object.h"
#include "xwin/colour.h"
#include "xwin/font_object.h"

#include <memory>

class cPicture;

class cCnvWIFontObject final : public cFontObject, public cCnvFontObjectAdaptor
{
public:
    bool Create(int charWidth, int height, const char* face, bool bold, bool underline, bool italic) override;
    bool MeasureTextW(const unsigned short* text, int length, sSize& out) const override;
    cCnvFontObject* GetCnvFontObject() const override { return m_engineFont; }
    cCnvFontObject* GetCnvFontObject() override { return m_engineFont; }

private:
    // The registry owns it.
    cCnvFontObject* m_engineFont = nullptr;
};

// An empty font, ready for Create.
std::unique_ptr<cCnvWIFontObject> CreateCanvasFontObject();
// A font that belongs to its engine font rather than to the shared list; null when the face cannot be loaded.
cCnvWIFontObject* AttachCanvasFont(int charWidth, int height, const char* face, bool bold, bool underline, bool italic);

// Turns an average character width and a height into the em sizes that make the face look that large.
void FaceSizeFactors(float& horizontal, float& vertical, const char* face, bool bold);

// Draws a line over what the picture holds. An empty picture is first made to fit, in the background colour.
// `upsideDown` suits a picture whose top row comes first.
bool RenderTextToPicture(const cFontObject& font, cPicture& picture, sColour textColour, sColour background,
                         const unsigned short* text, int length, bool upsideDown);

// The pen's x after each unit, in the whole pixels that the text up to it covers when it is drawn.
bool GetFontCharPositions(const cFontObject& font, const unsigned short* text, int length, int* out);

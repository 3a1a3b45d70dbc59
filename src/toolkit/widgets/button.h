#pragma once

#include "raster/picture_map.h"
#include "toolkit/widgets/gen_button.h"
#include "toolkit/widgets/setting.h"
#include "xwin/text_align.h"

#include <array>

// In the order of the theme's face images.
enum eButtonState { kButtonNormal, kButtonFocused, kButtonHovered, kButtonPressed, kButtonDisabled, kButtonStateCount };

// A button is at rest while it is normal or disabled.
enum class eButtonFrame {
    Double = 0,      // a bevel, an inner line and the face image
    None = 1,        // the face image alone
    Single = 2,      // one line of the second fill colour and the face image
    Bevel = 3,       // lines of both fill colours and the face image
    SolidAtRest = 4, // a bevel, at rest around the frame colour
    FlatAtRest = 5,  // Flat at rest, else Bevel
    Flat = 6,        // the frame colour, with the picture in the middle
};

enum class ePictureLayout { LeftOfText = 0, AboveText = 1, Corner = 2 };

// The push button, with a text, a picture or both. A click, Enter or Space posts kActionPlain. Attaching it resets all
// but its text, pictures and face images. For the GUI thread.
class cButtonChild : public cGenButtonChild
{
public:
    // UTF-8; null is no text.
    void SetText(const char* text);
    const char* GetCaption() override { return m_text.text; }
    // Null is the canvas's font.
    void SetFont(cFontObject* font);

    void SetTextAlign(eTextAlign align, bool redraw);
    eTextAlign GetTextAlign() const { return m_textAlign; }
    void SetFrameStyle(eButtonFrame style, bool redraw);
    eButtonFrame GetFrameStyle() const { return m_frameStyle; }
    void SetPictureLayout(ePictureLayout layout, bool redraw);

    // Of every state but the disabled one.
    void SetTextColour(sColour colour, bool redraw);
    void SetDisabledTextColour(sColour colour, bool redraw) { SetStateTextColour(kButtonDisabled, colour, redraw); }
    void SetStateTextColour(int state, sColour colour, bool redraw);
    void SetFrameColour(sColour colour, bool redraw);
    // kNoColour is the frame colour, greyed.
    void SetDisabledFrameColour(sColour colour, bool redraw);
    // The top and left lines, and the bottom and right ones. kNoColour leaves one as it is.
    void SetStateFillColours(int state, sColour first, sColour second);

    // The face, which is borrowed. Null is the theme's.
    void SetStateImage(int state, cPicture* image);
    cPicture* GetStateImage(int state) const;
    // The focused and the hovered state share a slot. Filling one neither redraws nor changes a measured size.
    sPictureRef& StatePictureSlot(int state);
    cPicture* GetPicture(int state) const;
    eButtonState GetVisualState() const;

    // Without `element` the text is not measured. A null font is the default one.
    static int MeasureWidth(cChildElement* element, const char* text, const cPicture* picture, ePictureLayout layout,
                            const cFontObject* font);
    static int MeasureHeight(cChildElement* element, const char* text, const cPicture* picture, ePictureLayout layout,
                             const cFontObject* font);
    int GetPreferredWidth();
    int GetPreferredHeight();
    // Has both measured again, as after a change of the normal picture.
    void ForgetPreferredSize();

    void InitStyle() override;
    bool WantsDoubleBuffer() const override { return true; }
    void OnPaint(cCanvas& canvas) override;

private:
    struct sStateLook {
        sColour text = kBlack;
        sColour topLeft = kBlack;
        sColour bottomRight = kBlack;
        cPicture* face = nullptr;
    };

    void PaintFace(cCanvas& canvas, eButtonState state) const;
    int PaintText(cCanvas& canvas, const cPicture* picture) const;
    void PaintPicture(cCanvas& canvas, const cPicture& picture, int textX) const;
    sPoint PicturePosition(const cPicture& picture, int textX) const;
    sColour RestingFill(eButtonState state) const;

    sPictureRef m_normalPicture;
    sPictureRef m_hoverPicture;
    sPictureRef m_pressedPicture;
    sPictureRef m_disabledPicture;
    std::array<sStateLook, kButtonStateCount> m_looks;
    _guardchar<char> m_text;
    cFontObject* m_font = nullptr;
    eTextAlign m_textAlign = eTextAlign::Left;
    sColour m_frameColour = kWhite;
    sColour m_disabledFrameColour = kNoColour;
    eButtonFrame m_frameStyle = eButtonFrame::Double;
    ePictureLayout m_pictureLayout = ePictureLayout::LeftOfText;
    std::optional<int> m_preferredWidth;
    std::optional<int> m_preferredHeight;
};

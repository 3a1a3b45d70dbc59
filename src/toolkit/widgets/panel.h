#pragma once

#include "toolkit/element.h"
#include "toolkit/widgets/setting.h"

// The edge that a panel's caption keeps its offset from.
enum class eCaptionAnchor { Near = 0, Far = 1, Centre = 2 };

// The plain container: one colour, with an optional frame and a line of caption. For the GUI thread.
class cPanelChild : public cChildElement
{
public:
    cPanelChild();

    // These do not redraw. A frame of kNoColour is none.
    void SetColour(sColour fill) { m_fill = fill; }
    void SetFrameColour(sColour frame) { m_frame = frame; }
    void SetColours(sColour fill, sColour frame);
    sColour GetColour() const { return m_fill; }

    void SetCaptionHAnchor(eCaptionAnchor anchor, bool redraw);
    void SetCaptionVAnchor(eCaptionAnchor anchor, bool redraw);
    void SetCaptionXOffset(int offset, bool redraw);
    void SetCaptionYOffset(int offset, bool redraw);

    void InitStyle() override;
    void OnPaint(cCanvas& canvas) override;
    bool OnPaintBackground(cCanvas& canvas, const sRect& area) override;

private:
    // On one axis.
    struct sCaptionPlace {
        int Start(int room, int textLength) const;

        eCaptionAnchor anchor = eCaptionAnchor::Centre;
        int offset = 0;
    };

    sColour m_fill;
    sColour m_frame = kNoColour;
    sCaptionPlace m_captionX;
    sCaptionPlace m_captionY;
};

#pragma once

#include "system/threads/critical_section.h"
#include "toolkit/element.h"
#include "xwin/text_align.h"

class cPicture;

enum class eStaticStyle {
    Boxed = 0,     // one line, cut with "..."
    Clipped = 1,   // one line, cut at the edge
    MultiLine = 2, // wrapped
};

struct sStaticColours {
    sColour text = kBlack;
    sColour background = kWhite;
    sColour frame = kWhite;

    bool operator==(const sStaticColours&) const = default;
};

// The label: a caption, optionally after a small picture. It borrows its font and its picture. Any thread may set the
// caption and the alignment; all else is for the GUI thread.
class cStaticElement : public cChildElement
{
public:
    void SetText(const char* text, eTextAlign align, bool redraw);
    // A separator of 0 leaves the digits ungrouped.
    void SetNumber(int64_t value, bool hexadecimal, char separator);
    void SetAlignment(eTextAlign align, bool redraw);
    void SetCaption(const char* text, int length, bool redraw) override;
    void CopyCaption(char* buffer, int size) override;
    void ClearCaption() override;

    // These redraw when they change something. A null font is the default one.
    void SetFont(cFontObject* font);
    void SetTextColour(sColour colour);
    void SetBackgroundColour(sColour colour);
    void SetFrameColour(sColour colour);
    void SetColours(sColour text, sColour background, sColour frame);
    void SetStyle(eStaticStyle style);
    void SetPadding(int pixels);
    // The room between wrapped lines, as a part of the line height.
    void SetLineSpacing(double extra);
    const sStaticColours& GetColours() const { return m_colours; }

    virtual void SetPicture(cPicture* picture, bool redraw);
    // False, with a size of zero, when the caption cannot be measured.
    virtual bool GetPreferredSize(sSize& out);
    // Room before the picture and the text.
    virtual int GetTextIndent() const { return 0; }
    // May change the background that the element has while it is disabled.
    virtual void GetDisabledColours(sColour& /*background*/) const {}

    void InitStyle() override;
    bool CanTakeFocus() const override { return false; }
    void OnPaint(cCanvas& canvas) override;

protected:
    cPicture* m_picture = nullptr;
    cFontObject* m_font = nullptr;

private:
    int TextStart() const;
    // Each takes the x at which the text may start, and gives the x that the picture stands before.
    int PaintCaption(cCanvas& canvas, int start);
    int PaintBoxed(cCanvas& canvas, int start) const;
    int PaintClipped(cCanvas& canvas, int start) const;
    int PaintMultiLine(cCanvas& canvas, int start) const;

    cCriticalSection m_captionLock; // over the caption and the alignment
    eTextAlign m_alignment = eTextAlign::Left;
    sStaticColours m_colours;
    eStaticStyle m_style = eStaticStyle::Boxed;
    double m_lineFactor = 1;
    int m_padding = 0;
};

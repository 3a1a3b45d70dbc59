#pragma once

#include "sidoc/boxes/draw_context.h"
#include "sidoc/style.h"

class cSiDocDrawing;
class cSiDocMetrics;

struct sSiDocMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The base of what a document is laid out from: words, pictures and the blocks that hold them. Boxes are filled once,
// on any thread, and then measured and drawn on the GUI thread.
class cSiDocBox
{
public:
    static constexpr int kNatural = -1;

    cSiDocBox() = default;
    cSiDocBox(const cSiDocBox&) = delete;
    cSiDocBox& operator=(const cSiDocBox&) = delete;
    virtual ~cSiDocBox() = default;

    // Both give the size at the context's position, without margins, and false when there was nothing to measure or to
    // draw. The size counts even then. Only Draw cuts words and pictures at the limits.
    virtual bool Draw(cSiDocMetrics& metrics, cSiDocDrawing& drawing, const sSiDocDrawContext& context,
                      sSize& size) const = 0;
    virtual bool Measure(cSiDocMetrics& metrics, const sSiDocDrawContext& context, sSize& size) const = 0;
    // A space stands between two of these on a line.
    virtual bool IsWord() const { return false; }
    // A word too wide for a line of its own, which the context gives, breaks between characters. Gives the end of the
    // longest piece from `from` that is at most `width` wide, or `from` when the word stays whole or no character fits.
    // One character at least fits where the piece starts a line.
    virtual size_t BreakAt(cSiDocMetrics& /*metrics*/, const sSiDocDrawContext& /*lineStart*/, size_t from,
                           int /*width*/, bool /*startsLine*/) const
    {
        return from;
    }

    // A negative value leaves that margin.
    void SetMargins(int left, int top, int right, int bottom);
    // These take kNatural or a positive length, and ignore anything else.
    void SetWidth(int width);
    void SetHeight(int height);
    void SetBackgroundColour(sColour colour) { m_background = colour; }
    void SetNewLine(bool newLine) { m_newLine = newLine; }

    const sSiDocMargins& GetMargins() const { return m_margins; }
    bool StartsNewLine() const { return m_newLine; }

protected:
    bool HasFixedSize() const { return m_size.width != kNatural && m_size.height != kNatural; }
    bool HasNaturalWidth() const { return m_size.width == kNatural; }
    // With the lengths that are set in place of the natural ones.
    sSize SizeOr(sSize natural) const;
    bool HasBackground() const { return m_background != kSiDocNoColour; }
    sColour BackgroundIn(const sSiDocDrawContext& context) const
    {
        return HasBackground() ? m_background : context.background;
    }

private:
    sSiDocMargins m_margins;
    sSize m_size{kNatural, kNatural};
    sColour m_background = kSiDocNoColour;
    bool m_newLine = false;
};

// A box that can have a font and a text colour of its own.
class cSiDocStyledBox : public cSiDocBox
{
public:
    // The provider must outlive the box.
    void SetFont(const cSiDocFontProvider* provider, int index);
    void SetTextColour(sColour colour) { m_textColour = colour; }

protected:
    // The context with this box's own font and colours.
    sSiDocDrawContext Styled(cSiDocMetrics& metrics, sSiDocDrawContext context) const;

private:
    const cSiDocFontProvider* m_fontProvider = nullptr;
    int m_fontIndex = -1;
    sColour m_textColour = kSiDocNoColour;
};

// A box that tells the context's active target where it was drawn. It looks like any other.
template <typename Box>
class _sidoclink : public Box
{
public:
    // The text must outlive the box.
    void SetLink(const char* target) { m_target = target; }

    bool Draw(cSiDocMetrics& metrics, cSiDocDrawing& drawing, const sSiDocDrawContext& context,
              sSize& size) const override
    {
        const bool drawn = Box::Draw(metrics, drawing, context, size);
        if (drawn && m_target && context.activeTarget)
            context.activeTarget->AddActiveArea(m_target, context.x, context.y, size.width, size.height);
        return drawn;
    }

private:
    const char* m_target = nullptr;
};

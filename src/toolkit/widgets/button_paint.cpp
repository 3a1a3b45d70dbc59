// The push button's face, text and picture.
#include "toolkit/theme.h"
#include "toolkit/widgets/button.h"
#include "toolkit/widgets/clip_scope.h"
#include "xwin/canvas.h"

namespace {

constexpr int kFrameInset = 2; // nothing but the face is drawn further out
constexpr int kMargin = 3;
constexpr int kTextAfterPicture = 8;
constexpr int kTextBelowPicture = 5;
constexpr int kNoText = -1;

sRect Inset(const sRect& rect, int by)
{
    return {rect.x + by, rect.y + by, rect.width - 2 * by, rect.height - 2 * by};
}

// Halfway to middle grey.
sColour Greyed(sColour colour)
{
    const auto grey = [](int channel) { return static_cast<uint8_t>(128 + (channel - 128) / 2); };
    return MakeColour(grey(RedOf(colour)), grey(GreenOf(colour)), grey(BlueOf(colour)));
}

void DrawBevel(cCanvas& canvas, const sRect& box, sColour topLeft, sColour bottomRight)
{
    const int right = box.x + box.width - 1;
    const int bottom = box.y + box.height - 1;
    canvas.SetPen(topLeft, 1);
    canvas.DrawLine({box.x, box.y}, {right, box.y});
    canvas.DrawLine({box.x, box.y}, {box.x, bottom});
    canvas.SetPen(bottomRight, 1);
    canvas.DrawLine({right, bottom}, {box.x, bottom});
    canvas.DrawLine({right, bottom}, {right, box.y});
}

void Stretch(cCanvas& canvas, const cPicture* image, const sRect& box)
{
    if (image && !box.IsEmpty())
        canvas.DrawPicture(box.x, box.y, image, box.width, box.height);
}

void Fill(cCanvas& canvas, const sRect& box, sColour colour)
{
    if (!box.IsEmpty())
        canvas.FillRect(box, colour, colour);
}

// The two styles that change with the state come down to two that don't, or stay solid.
eButtonFrame EffectiveStyle(eButtonFrame style, bool atRest)
{
    if (style == eButtonFrame::FlatAtRest)
        return atRest ? eButtonFrame::Flat : eButtonFrame::Bevel;
    return style == eButtonFrame::SolidAtRest && !atRest ? eButtonFrame::Bevel : style;
}

} // namespace

void cButtonChild::OnPaint(cCanvas& canvas)
{
    const eButtonState state = GetVisualState();
    PaintFace(canvas, state);

    const cPicture* const picture = GetPicture(state);
    const bool centred = m_frameStyle == eButtonFrame::Flat;
    if (picture && centred) {
        const sPoint at{(GetWidth() - picture->GetWidth()) / 2, (GetHeight() - picture->GetHeight()) / 2 + IsPressed()};
        canvas.DrawPictureBlended(at, picture);
    }
    canvas.SelectFont(m_font);
    canvas.SetTextColours(m_looks[state].text, kBlack);
    const int textX = PaintText(canvas, picture);
    if (picture && !centred)
        PaintPicture(canvas, *picture, textX);
}

void cButtonChild::PaintFace(cCanvas& canvas, eButtonState state) const
{
    const bool atRest = state == kButtonNormal || state == kButtonDisabled;
    if (atRest && IsTransparent())
        return;
    const sStateLook& look = m_looks[state];
    const cPicture* const image = GetStateImage(state);
    const sRect whole{0, 0, GetWidth(), GetHeight()};
    const sRect inside = Inset(whole, 1);

    switch (EffectiveStyle(m_frameStyle, atRest)) {
    case eButtonFrame::Double:
        DrawBevel(canvas, whole, look.topLeft, look.bottomRight);
        DrawBevel(canvas, inside, ThemeColour(kColourButtonInnerFrame), ThemeColour(kColourButtonInnerFrame));
        Stretch(canvas, image, Inset(whole, kFrameInset));
        break;
    case eButtonFrame::None:
        Stretch(canvas, image, whole);
        break;
    case eButtonFrame::Single:
        DrawBevel(canvas, whole, look.bottomRight, look.bottomRight);
        Stretch(canvas, image, inside);
        break;
    case eButtonFrame::Bevel:
        DrawBevel(canvas, whole, look.topLeft, look.bottomRight);
        Stretch(canvas, image, inside);
        break;
    case eButtonFrame::SolidAtRest:
        DrawBevel(canvas, whole, look.topLeft, look.bottomRight);
        Fill(canvas, inside, RestingFill(state));
        break;
    case eButtonFrame::FlatAtRest:
    case eButtonFrame::Flat:
        Fill(canvas, whole, m_frameColour);
        break;
    }
}

sColour cButtonChild::RestingFill(eButtonState state) const
{
    if (state != kButtonDisabled)
        return m_frameColour;
    return m_disabledFrameColour == kNoColour ? Greyed(m_frameColour) : m_disabledFrameColour;
}

// Gives the x at which the text starts, or kNoText.
int cButtonChild::PaintText(cCanvas& canvas, const cPicture* picture) const
{
    if (m_text.IsEmpty())
        return kNoText;
    sSize size;
    canvas.MeasureText(m_text.text, -1, size);

    int top = kMargin;
    int leftMargin = kMargin;
    if (m_pictureLayout == ePictureLayout::LeftOfText) {
        top = (GetHeight() - size.height) / 2;
        if (picture)
            leftMargin = picture->GetWidth() + kTextAfterPicture;
    } else if (m_pictureLayout == ePictureLayout::AboveText && picture) {
        top = picture->GetHeight() + kTextBelowPicture;
    }
    return canvas.DrawTextInRect(kFrameInset, top + IsPressed(), GetWidth() - 2 * kFrameInset, size.height, m_textAlign,
                                 true, leftMargin, kMargin, m_text.text);
}

sPoint cButtonChild::PicturePosition(const cPicture& picture, int textX) const
{
    const int spareWidth = GetWidth() - picture.GetWidth();
    const int middle = (GetHeight() - picture.GetHeight()) / 2;
    if (m_pictureLayout == ePictureLayout::LeftOfText)
        return {(textX < 0 ? spareWidth : textX - picture.GetWidth()) / 2, middle};
    if (m_pictureLayout != ePictureLayout::AboveText)
        return {};
    const int y = m_text.IsNull() ? middle : kMargin;
    if (m_textAlign == eTextAlign::Centre)
        return {spareWidth / 2, y};
    return {m_textAlign == eTextAlign::Right ? spareWidth - kMargin : kMargin, y};
}

void cButtonChild::PaintPicture(cCanvas& canvas, const cPicture& picture, int textX) const
{
    const sPoint at = PicturePosition(picture, textX);
    const cClipScope clip(canvas, {at.x, kFrameInset, picture.GetWidth(), GetHeight() - 2 * kFrameInset});
    canvas.DrawPictureBlended({at.x, at.y + IsPressed()}, &picture);
}

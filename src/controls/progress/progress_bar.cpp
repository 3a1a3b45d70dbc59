/*
 * Draws a progress bar from a picture composed ahead of painting. A new value, opacity, overlay
 * colour or size makes ComposeBar build it again from two gradients; PaintBar copies it while the
 * animation runs and is active, and otherwise fills a rectangle. The animation job never touches
 * the picture: its steps come back as posted actions and take effect in OnAction.
 */
#include "controls/progress/progress_bar.h"

#include "raster/picture_scale.h"
#include "toolkit/theme.h"
#include "xwin/canvas.h"

namespace {

// From the bottom row up.
using cGradient = std::array<unsigned int, 20>;

constexpr cGradient kFilledGradient = {
    0xA9EF9E, 0x9AE587, 0x97E383, 0x8FE078, 0x87DE6D, 0x84DD69, 0x84DD69, 0x84DD69, 0x84DD69, 0x84DD69,
    0x84DD69, 0x84DD69, 0x84DD69, 0x84DD69, 0xC6EBB7, 0xC8EBBA, 0xCCEDBF, 0xD5EFCC, 0xD6F2CF, 0xE2FCE0,
};
constexpr cGradient kEmptyGradient = {
    0xF3F1F0, 0xE6E1DD, 0xE4DFDB, 0xE2DDD9, 0xE1DDD9, 0xE0DCD8, 0xE0DCD8, 0xE0DCD8, 0xE0DCD8, 0xE0DCD9,
    0xE0DCD9, 0xE0DCD9, 0xE0DDD9, 0xE1DDDA, 0xE9E6E3, 0xEBE8E4, 0xF0ECE9, 0xF4F0ED, 0xFAF7F3, 0xF8F8F7,
};
constexpr unsigned int kActiveFramePixel = 0xF1D5C6;

bool FitStrip(_typebuf<unsigned int>& strip, const cGradient& gradient, int height)
{
    // The strip keeps its last height, so only a change of height costs a resampling.
    return std::cmp_equal(strip.count, height) || ResampleRows(gradient.data(), gradient.size(), 1, height, strip);
}

// Byte for byte, although a colour and a pixel keep red and blue at opposite ends.
unsigned int Overlaid(unsigned int pixel, sColour overlay, double opacity)
{
    // At opacity 0.25 an overlay byte of 200 over a pixel byte of 100 gives 125.
    const auto mix = [&](auto byteOf) {
        return static_cast<uint8_t>(byteOf(overlay) * opacity + byteOf(pixel) * (1 - opacity));
    };
    return MakeColour(mix(RedOf), mix(GreenOf), mix(BlueOf));
}

} // namespace

void cProgressChild::InitStyle()
{
    cChildElement::InitStyle();
    m_range = m_value = 0;
    m_opacity = 1;
    m_overlayColour = ThemeColour(kColourBackground);
    m_frameColour = ThemeColour(kColourControlFrame);
    ComposeBar();
    m_animation.SetTarget(this);
    m_animation.SetRange(m_range, m_value);
    m_animation.Start();
}

void cProgressChild::SetRange(int range)
{
    if (range < 1)
        return;
    m_range = range;
    m_value = std::min(m_value, range);
    m_animation.SetRange(m_range, m_value);
}

void cProgressChild::SetValueDirect(int value)
{
    m_value = value;
    ComposeBar();
    Invalidate();
}

void cProgressChild::SetOpacity(double opacity)
{
    m_opacity = std::clamp(opacity, 0.0, 1.0);
    ComposeBar();
    Invalidate();
}

void cProgressChild::SetOverlayColour(sColour colour, bool redraw)
{
    m_overlayColour = colour;
    ComposeBar();
    if (redraw)
        Invalidate();
}

void cProgressChild::SetFrameColour(sColour colour, bool redraw)
{
    m_frameColour = colour;
    // The composed picture has a frame colour of its own, so it needs no rebuilding here.
    if (redraw)
        Invalidate();
}

bool cProgressChild::OnAction(cChildElement* sender, cChildAction* action)
{
    // The job posts through the bar itself, so the sender must be this bar before the code can
    // tell the action's type for the cast.
    if (sender == this && action->code == kActionSetValue)
        SetValueDirect(static_cast<cSetProgressRequestAction*>(action)->value);
    else if (sender == this && action->code == kActionSetOpacity)
        SetOpacity(static_cast<cSetOpacityRequestAction*>(action)->opacity);
    else
        return cChildElement::OnAction(sender, action);
    return true;
}

bool cProgressChild::HasInterior() const
{
    return GetWidth() > 2 && GetHeight() > 2;
}

// From the left edge, the frame included.
int cProgressChild::FilledWidth() const
{
    // The product is formed in 64 bits: 50,000,000 of 100,000,000 at a width of 200 exceeds an int
    // on the way to 100.
    return m_range > 0 ? static_cast<int>(int64_t{std::clamp(m_value, 0, m_range)} * GetWidth() / m_range) : 0;
}

void cProgressChild::ComposeBar()
{
    const int width = GetWidth();
    const int rows = GetHeight() - 2;
    if (!HasInterior() || !FitStrip(m_filledStrip, kFilledGradient, rows) ||
        !FitStrip(m_emptyStrip, kEmptyGradient, rows) || !m_picture.CreateFilled(kActiveFramePixel, width, GetHeight()))
        return;
    // Keeps both side columns for the frame: at a width of 100 an empty bar gives 1, which fills
    // nothing, and a full one 99.
    const int boundary = std::clamp(FilledWidth(), 1, width - 1);
    for (int fromBottom = 0; fromBottom < rows; ++fromBottom) {
        // With 18 rows the bottom gradient entry goes to row 18 and the last to row 1, so rows 0
        // and 19 stay frame.
        unsigned int* const row = m_picture.Row(rows - fromBottom);
        std::fill(row + 1, row + boundary, Overlaid(m_filledStrip[fromBottom], m_overlayColour, m_opacity));
        std::fill(row + boundary, row + width - 1, Overlaid(m_emptyStrip[fromBottom], m_overlayColour, m_opacity));
    }
}

void cProgressChild::PaintBar(cCanvas& canvas, sPoint at, sColour idleFrame) const
{
    if (HasInterior() && m_animation.IsRunning() && m_animation.IsActive())
        canvas.DrawPicture(at.x, at.y, &m_picture);
    else
        canvas.FillRect({at.x, at.y, GetWidth(), GetHeight()}, m_overlayColour, idleFrame);
}

void cProgressChild::OnPaint(cCanvas& canvas)
{
    PaintBar(canvas, {}, m_frameColour);
}

bool cProgressChild::OnPaintBackground(cCanvas& canvas, const sRect& area)
{
    // Coordinates here start at the area's corner, so the bar is shifted back by it.
    PaintBar(canvas, {-area.x, -area.y}, ThemeColour(kColourControlFrame));
    return true;
}

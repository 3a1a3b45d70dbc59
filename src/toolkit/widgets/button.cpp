// The push button's settings and its size.
#include "toolkit/widgets/button.h"

#include "toolkit/theme.h"

namespace {

// The first of each state's two frame colours in the theme.
constexpr std::array<int, kButtonStateCount> kFrameColourOfState = {kColourButtonFrame, kColourButtonFocusedFrame,
                                                                    kColourButtonHoverFrame, kColourButtonHoverFrame,
                                                                    kColourButtonDisabledFrame};

// The room that a preferred size adds to the text and the picture.
constexpr int kRoomBesideText = 10;
constexpr int kRoomBesidePicture = 11;
constexpr int kRoomBesideBoth = 16;
constexpr int kFrameRoom = 6;
constexpr int kGapBelowPicture = 2;

bool IsState(int state)
{
    return state >= 0 && state < kButtonStateCount;
}

sSize SizeOfText(cChildElement* element, const char* text, const cFontObject* font)
{
    sSize size;
    if (element && text)
        element->MeasureText(text, size, font ? font : element->GetDefaultFont());
    return size;
}

} // namespace

void cButtonChild::InitStyle()
{
    cGenButtonChild::InitStyle();
    m_font = GetDefaultFont();
    m_textAlign = eTextAlign::Left;
    m_frameStyle = eButtonFrame::Double;
    m_pictureLayout = ePictureLayout::LeftOfText;
    m_frameColour = ThemeColour(kColourBackground);
    m_disabledFrameColour = kNoColour;
    ForgetPreferredSize();
    for (int state = 0; state < kButtonStateCount; ++state) {
        m_looks[state].text = ThemeColour(state == kButtonDisabled ? kColourDisabledText : kColourText);
        m_looks[state].topLeft = ThemeColour(kFrameColourOfState[state]);
        m_looks[state].bottomRight = ThemeColour(kFrameColourOfState[state] + 1);
    }
}

void cButtonChild::SetText(const char* text)
{
    m_text = text;
    ForgetPreferredSize();
    Invalidate();
}

void cButtonChild::SetFont(cFontObject* font)
{
    m_font = font;
    ForgetPreferredSize();
    Invalidate();
}

void cButtonChild::SetTextAlign(eTextAlign align, bool redraw)
{
    if (ChangeSetting(m_textAlign, align) && redraw)
        Invalidate();
}

void cButtonChild::SetFrameStyle(eButtonFrame style, bool redraw)
{
    if (ChangeSetting(m_frameStyle, style) && redraw)
        Invalidate();
}

void cButtonChild::SetPictureLayout(ePictureLayout layout, bool redraw)
{
    if (!ChangeSetting(m_pictureLayout, layout))
        return;
    ForgetPreferredSize();
    if (redraw)
        Invalidate();
}

void cButtonChild::SetTextColour(sColour colour, bool redraw)
{
    if (m_looks[kButtonNormal].text == colour)
        return;
    for (int state = kButtonNormal; state < kButtonDisabled; ++state)
        m_looks[state].text = colour;
    if (redraw)
        Invalidate();
}

void cButtonChild::SetStateTextColour(int state, sColour colour, bool redraw)
{
    if (IsState(state) && ChangeSetting(m_looks[state].text, colour) && redraw)
        Invalidate();
}

void cButtonChild::SetFrameColour(sColour colour, bool redraw)
{
    if (ChangeSetting(m_frameColour, colour) && redraw)
        Invalidate();
}

void cButtonChild::SetDisabledFrameColour(sColour colour, bool redraw)
{
    if (ChangeSetting(m_disabledFrameColour, colour) && redraw)
        Invalidate();
}

void cButtonChild::SetStateFillColours(int state, sColour first, sColour second)
{
    if (!IsState(state))
        return;
    if (first != kNoColour)
        m_looks[state].topLeft = first;
    if (second != kNoColour)
        m_looks[state].bottomRight = second;
}

void cButtonChild::SetStateImage(int state, cPicture* image)
{
    if (IsState(state))
        m_looks[state].face = image;
}

cPicture* cButtonChild::GetStateImage(int state) const
{
    if (!IsState(state))
        return nullptr;
    return m_looks[state].face ? m_looks[state].face : ThemeImage(kImageButtonFace + state);
}

sPictureRef& cButtonChild::StatePictureSlot(int state)
{
    switch (state) {
    case kButtonFocused:
    case kButtonHovered:
        return m_hoverPicture;
    case kButtonPressed:
        return m_pressedPicture;
    case kButtonDisabled:
        return m_disabledPicture;
    default:
        return m_normalPicture;
    }
}

cPicture* cButtonChild::GetPicture(int state) const
{
    if (state == kButtonPressed && m_pressedPicture.Get())
        return m_pressedPicture.Get();
    if (state == kButtonDisabled && m_disabledPicture.Get())
        return m_disabledPicture.Get();
    if (state >= kButtonFocused && state <= kButtonPressed && m_hoverPicture.Get())
        return m_hoverPicture.Get();
    return m_normalPicture.Get();
}

eButtonState cButtonChild::GetVisualState() const
{
    if (!IsEnabled())
        return kButtonDisabled;
    if (IsPressed())
        return kButtonPressed;
    if (IsHovered())
        return kButtonHovered;
    return HasFocus() ? kButtonFocused : kButtonNormal;
}

int cButtonChild::MeasureWidth(cChildElement* element, const char* text, const cPicture* picture, ePictureLayout layout,
                               const cFontObject* font)
{
    const int textWidth = SizeOfText(element, text, font).width;
    if (picture && layout == ePictureLayout::LeftOfText)
        return picture->GetWidth() + textWidth + (text && *text ? kRoomBesideBoth : kRoomBesidePicture);
    if (picture && layout == ePictureLayout::AboveText)
        return std::max(textWidth + kRoomBesideText, picture->GetWidth() + kFrameRoom);
    return textWidth + kRoomBesideText;
}

int cButtonChild::MeasureHeight(cChildElement* element, const char* text, const cPicture* picture,
                                ePictureLayout layout, const cFontObject* font)
{
    const int textHeight = SizeOfText(element, text, font).height;
    const int pictureHeight = picture ? picture->GetHeight() : 0;
    if (layout == ePictureLayout::LeftOfText)
        return std::max(pictureHeight, textHeight) + kFrameRoom;
    if (layout == ePictureLayout::AboveText)
        return pictureHeight + (picture && text ? kGapBelowPicture : 0) + textHeight + kFrameRoom;
    return 0;
}

int cButtonChild::GetPreferredWidth()
{
    if (!m_preferredWidth)
        m_preferredWidth = MeasureWidth(this, m_text.text, m_normalPicture.Get(), m_pictureLayout, m_font);
    return *m_preferredWidth;
}

int cButtonChild::GetPreferredHeight()
{
    if (!m_preferredHeight)
        m_preferredHeight = MeasureHeight(this, m_text.text, m_normalPicture.Get(), m_pictureLayout, m_font);
    return *m_preferredHeight;
}

void cButtonChild::ForgetPreferredSize()
{
    m_preferredWidth.reset();
    m_preferredHeight.reset();
}

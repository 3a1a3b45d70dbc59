// What surrounds the wizard's pages: the background, the heading and the page list.
#include "app/look/colours.h"
#include "app/look/fonts.h"
#include "app/look/painting.h"
#include "app/wizard/wizard.h"
#include "app/wizard/wizard_look.h"

namespace {

constexpr sPoint kHeadingPosition{195, 25};
constexpr int kHeadingHeight = 25;
constexpr int kRightMargin = 25;

constexpr sPoint kListPosition{25, 85};
constexpr int kRowPitch = 22;
constexpr int kLabelLeft = 50;
constexpr sSize kLabelSize{140, 14};

constexpr sColour kHeadingText = 0x383231;
constexpr sColour kOtherRowText = 0xA19795;

} // namespace

bool cInstWizard::OnPaintBackground(cCanvas& canvas, const sRect& area)
{
    canvas.DrawPicture(-area.x, -area.y, GetWizardPicture());
    return true;
}

void cInstWizard::OnPaint(cCanvas& canvas)
{
    canvas.DrawPicture(0, 0, GetWizardPicture());
    if (SelectTextStyle(canvas, GetTitleFont(), kHeadingText, kFormGrey))
        canvas.DrawTextInRect(kHeadingPosition.x, kHeadingPosition.y, GetWidth() - kHeadingPosition.x - kRightMargin,
                              kHeadingHeight, eTextAlign::Left, true, 0, 0, GetString(m_pages[m_current].headingText));
    for (int row = 0; row < std::ssize(m_pages); ++row)
        PaintRow(canvas, row);
}

void cInstWizard::PaintRow(cCanvas& canvas, int row) const
{
    const bool current = row == m_current;
    const int top = kListPosition.y + row * kRowPitch;
    const int step = current ? kStepCurrent : row < m_current ? kStepPassed : row + 1;
    canvas.DrawPictureBlended({kListPosition.x, top}, GetStepPicture(step));
    if (SelectTextStyle(canvas, current ? GetBoldFont() : GetTextFont(), current ? kFormText : kOtherRowText,
                        kFormGrey))
        canvas.DrawTextInRect(kLabelLeft, top, kLabelSize.width, kLabelSize.height, eTextAlign::Left, true, 0, 0,
                              GetString(m_pages[row].labelText));
}

int cInstWizard::HitTestPageList(int x, int y) const
{
    // Only the finish page follows the install, which so never runs twice.
    if (m_jobRunning || CurrentKind() == ePage::Finish || x < kListPosition.x || y < kListPosition.y)
        return kNoPage;
    const int row = (y - kListPosition.y) / kRowPitch;
    if (row >= m_current)
        return kNoPage;
    sSize label;
    MeasureText(GetString(m_pages[row].labelText), label, GetTextFont());
    return x < kLabelLeft + label.width ? row : kNoPage;
}

void cInstWizard::OnPointerMove(int x, int y)
{
    SetCursorShape(HitTestPageList(x, y) == kNoPage ? kCursorArrow : kCursorHand);
}

void cInstWizard::OnPointerButton(int x, int y, int button, bool pressed, bool, bool)
{
    if (button != kLeftButton)
        return;
    const int row = HitTestPageList(x, y);
    if (pressed) {
        m_pressedRow = row;
        if (row != kNoPage)
            CapturePointer(false);
    } else if (const int pressedRow = std::exchange(m_pressedRow, kNoPage); pressedRow != kNoPage) {
        ReleasePointer();
        if (row == pressedRow)
            GoToPage(row);
    }
}

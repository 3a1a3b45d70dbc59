/*
 * Gives the file and folder dialogs their shared buttons, title bar and one-entry context menu.
 * AddButtons creates the two buttons, and OnAction turns their clicks into OnOK and OnCancel, so a
 * derived form only has to override OnOK to accept.
 */
#include "controls/dialogs/choosers/chooser_form.h"

#include "controls/dialogs/button_row.h"
#include "controls/theme_pictures.h"

namespace {

enum eButton { kAcceptButton = 1, kCancelButton = 2 };

} // namespace

void cChooserForm::AddButtons(const char* acceptText, int acceptImage, const char* cancelText)
{
    AttachButtonRow(*this, m_buttons, &ThemePictures());
    m_buttons.SetButton(kAcceptButton, acceptText, acceptImage);
    m_buttons.SetButton(kCancelButton, cancelText, kImageCancel);
    PlaceButtonRow(*this, m_buttons);
}

void cChooserForm::AddTitleToolBar(cToolBarChild& bar)
{
    const int margin = ThemeMetric(kMetricToolBarMargin);
    // The width gives up the margin twice, once for each side: a margin of 4 makes it -9.
    AddChild(&bar, margin, ThemeMetric(kMetricToolBarTop), -2 * margin - 1, ThemeMetric(kMetricToolBarHeight));
    bar.SetTransparent(true);
    bar.SetStateImageList(kButtonNormal, &ThemePictures());
}

bool cChooserForm::OnCancel()
{
    // Any result other than kAccepted means no to the callers.
    EndModal(0);
    return true;
}

bool cChooserForm::OnAction(cChildElement* sender, cChildAction* action)
{
    const std::optional<int> button = m_buttons.ClickedButton(sender, action);
    if (button == kAcceptButton)
        OnOK();
    else if (button == kCancelButton)
        OnCancel();
    // The base class gets the action even after one of the two buttons has handled it.
    return cCustomForm::OnAction(sender, action);
}

bool cChooserForm::OfferCommand(cChildElement& view, sPoint at, const char* text)
{
    constexpr int kCommand = 1;
    cTextItems items;
    items[kCommand].text = text;
    const sPoint origin = view.GetScreenOrigin();
    return TrackPopupAutoSize(this, items, origin.x + at.x, origin.y + at.y, kContextMenuWidth) == kCommand;
}

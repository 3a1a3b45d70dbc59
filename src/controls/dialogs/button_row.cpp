/*
 * Sets up a dialog's tool bar in two steps. AttachButtonRow gives it a provisional width of 1, the
 * caller adds the buttons, and PlaceButtonRow then takes the final width from them.
 */
#include "controls/dialogs/button_row.h"

#include "controls/tool_bar/tool_bar.h"
#include "toolkit/theme.h"

void AttachButtonRow(cChildElement& form, cToolBarChild& row, const cPictureMap* pictures)
{
    form.AttachChild(&row, 0, 0, 1, ThemeMetric(kMetricButtonRowHeight));
    row.SetTransparent(true);
    row.SetStateImageList(kButtonNormal, pictures);
}

void PlaceButtonRow(cChildElement& form, cToolBarChild& row)
{
    const int width = row.GetButtonsWidth();
    const int height = ThemeMetric(kMetricButtonRowHeight);
    form.AddChild(&row, -ThemeMetric(kMetricButtonRowGapRight) - width,
                  -height - 1 - ThemeMetric(kMetricButtonRowGapBelow), width, height);
}

#include "controls/properties/extended_sheet.h"

namespace {

enum ePane { kSheetPane = 1, kDisplayPane = 2 };

constexpr int kPixelsPerPercent = 5;
constexpr sSize kDisplayLineSteps{5, 13};

} // namespace

void cPropSheetExChild::InitStyle()
{
    cVSplitterChild::InitStyle();
    if (!(splitPercent > 0 && splitPercent < 100))
        splitPercent = kDefaultSplitPercent;
    const int sheetSize = static_cast<int>(splitPercent * kPixelsPerPercent);
    const int displaySize = static_cast<int>((100 - splitPercent) * kPixelsPerPercent);
    AddPane(kSheetPane, &sheet, sheetSize);
    AddPane(kDisplayPane, &displayArea, displaySize);
    displayArea.SetLineSteps(kDisplayLineSteps.width, kDisplayLineSteps.height);
}

void cPropSheetExChild::ShowItemTexts(int section, int item)
{
    displayArea.SetTexts(sheet.GetItemName(section, item), sheet.GetItemDescription(section, item));
}

void cPropSheetExChild::Clear()
{
    displayArea.SetTexts(nullptr, nullptr);
    sheet.RemoveAllSections();
}

bool cPropSheetExChild::OnAction(cChildElement* sender, cChildAction* action)
{
    if (sender == &sheet && action->code == kPropActSelect) {
        const auto& selected = static_cast<const cPropSheetChild::cPropSheetAction&>(*action);
        ShowItemTexts(selected.section, selected.item);
    } else if (sender == &displayArea && action->code == cPropDispAreaChild::kActionResize) {
        displayArea.SetContentHeight(static_cast<cPropDispAreaChild::cPropDispResizeAction*>(action)->height);
    } else {
        return cVSplitterChild::OnAction(sender, action);
    }
    return true;
}

#pragma once

#include "controls/properties/display_area.h"
#include "controls/properties/property_sheet.h"
#include "toolkit/widgets/splitter.h"

// A property sheet above the name and description of its selected row. For the GUI thread.
class cPropSheetExChild : public cVSplitterChild
{
public:
    void ShowItemTexts(int section, int item);
    void Clear();

    void InitStyle() override;
    bool OnAction(cChildElement* sender, cChildAction* action) override;

    cPropSheetChild sheet;
    cPropDispAreaChild displayArea;
    // The sheet's share of the height, which is read on attachment.
    double splitPercent = kDefaultSplitPercent;

private:
    static constexpr double kDefaultSplitPercent = 75;
};

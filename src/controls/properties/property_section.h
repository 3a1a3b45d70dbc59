// The parts of a property sheet, which alone creates them. For the GUI thread.
#pragma once

#include "controls/properties/property_sheet.h"
#include "toolkit/widgets/panel.h"
#include "toolkit/widgets/splitter.h"

// The bar with the collapse button and the title.
class cPropSheetChild::cSectionHeaderChild : public cStaticElement
{
public:
    explicit cSectionHeaderChild(const sPropSheetLook& look) : m_look(look) {}

    // 0 is the theme's height. False when that changes nothing.
    bool SetHeight(int height);
    int GetWantedHeight() const;
    void SetTitle(const char* text) { title.SetText(text, eTextAlign::Left, false); }
    // Sets the button's picture and hint.
    void ShowCollapsed(bool collapsed);

    void InitStyle() override;
    const char* GetStringSection() const override { return kStringSection; }

    cButtonChild button;
    cStaticElement title;

private:
    void PlaceButton();

    const sPropSheetLook& m_look;
    int m_height = 0;
};

// The value column, which shows the values' background behind the row buttons.
class cPropSheetChild::cWTPanelChild : public cPanelChild
{
public:
    bool OnPaintBackground(cCanvas& canvas, const sRect& area) override;
};

// A header above two columns of rows, which lie in the order of their ids.
class cPropSheetChild::cSectionChild : public cChildElement
{
    const sPropSheetLook m_look; // the header refers to it

public:
    // The collapse button was clicked.
    static constexpr int kActionToggle = kActionFirstOwn;

    explicit cSectionChild(const sPropSheetLook& look) : m_look(look), header(m_look) {}

    void AddRow(int id, ePropKind kind, const char* name, const char* description, const char* value);
    // Gives the section's height.
    int Layout(bool showHeader);
    // The name column's share of the width, from 10 to 90.
    void SetSplitPercent(double percent);
    void ToggleCollapsed();

    void InitStyle() override;
    void OnResized() override { SizeColumns(); }
    bool OnAction(cChildElement* sender, cChildAction* action) override;

    cSectionHeaderChild header;
    cSplitterChild columns;
    _ordtree<int, sPropItem> rows;

private:
    static constexpr double kDefaultSplitPercent = 50;

    int LayOutRows();
    void SizeColumns();

    cPanelChild m_names;
    cWTPanelChild m_values;
    double m_splitPercent = kDefaultSplitPercent;
    bool m_collapsed = false;
};

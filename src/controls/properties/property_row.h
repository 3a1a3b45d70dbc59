#pragma once

#include "controls/combo_box.h"
#include "toolkit/widgets/selectable.h"

enum ePropKind : unsigned {
    kPropKindText,
    kPropKindTextButton,
    kPropKindLink,
    kPropKindEdit,
    kPropKindEditButton, // read-only
    kPropKindReadOnlyEdit,
    kPropKindChoice,
    kPropKindEditChoice,
    kPropKindCount,
};

// The settings of a property sheet that a section takes over when it is added.
struct sPropSheetLook {
    sColour header = kWhite;
    sColour headerFrame = kBlack;
    sColour sheet = kWhite;
    sColour value = kWhite;
    sColour valueText = kBlack;
    sColour linkText = kNoColour;
    bool editable = true;
    bool showHints = false;
};

// A row of a property sheet: a label, the control that its kind calls for, and perhaps a button. For the GUI thread.
struct sPropItem {
    // Attaches the label to `names`, and the rest to `values`.
    void Build(cChildElement& names, cChildElement& values, const char* name, const char* value,
               const sPropSheetLook& look);
    void SetShown(bool shown);
    // Gives the row's height.
    int Place(int y);

    bool HasButton() const { return kind == kPropKindTextButton || kind == kPropKindEditButton; }
    // Each is null for the other kinds. Edit also gives the field of a combo box.
    cStaticElement* Text() const;
    cComboBoxChild* Combo() const;
    cEditChild* Edit() const;

    cSelectableElement label;
    _guardchar<char> description;
    ePropKind kind = kPropKindText;
    uint64_t data = 0;
    std::unique_ptr<cChildElement> control;
    cButtonChild button;
};

#include "controls/properties/property_row.h"

#include "toolkit/theme.h"
#include "toolkit/widgets/link_element.h"

namespace {

constexpr int kTextChangeValue = 2;
constexpr int kButtonWidth = 19;
constexpr int kComboHeight = 19;
constexpr int kEditHeight = 18;
constexpr int kTextPadding = 4;

std::unique_ptr<cChildElement> MakeControl(ePropKind kind)
{
    if (kind >= kPropKindChoice)
        return std::make_unique<cComboBoxChild>();
    if (kind >= kPropKindEdit)
        return std::make_unique<cEditChild>();
    return kind == kPropKindLink ? std::make_unique<cLinkElement>() : std::make_unique<cStaticElement>();
}

void StyleText(cStaticElement& text, ePropKind kind, const sPropSheetLook& look)
{
    if (const sColour colour = kind == kPropKindLink ? look.linkText : look.valueText; colour != kNoColour)
        text.SetTextColour(colour);
    text.SetBackgroundColour(look.value);
    if (kind == kPropKindLink)
        text.SetFrameColour(look.value);
    text.SetDoubleBuffered(kind != kPropKindTextButton);
}

void StyleEdit(cEditChild& edit, ePropKind kind, const sPropSheetLook& look)
{
    const bool flat = kind == kPropKindReadOnlyEdit || (!look.editable && kind != kPropKindEditButton);
    for (const int state : {kEditNormal, kEditHovered, kEditFocused}) {
        if (state == kEditNormal || flat) {
            edit.SetStateColours(state, look.value, look.valueText);
            edit.SetStateFrameColour(state, look.value);
        } else if (kind == kPropKindEditButton && look.editable) {
            edit.SetStateFrameColour(state, ThemeColour(kColourEditHover));
        }
    }
    if (kind < kPropKindChoice)
        edit.SetReadOnly(kind != kPropKindEdit || !look.editable);
}

int HeightOf(sPropItem& row)
{
    if (!row.Text())
        return row.Combo() ? kComboHeight : kEditHeight;
    sSize size;
    row.Text()->GetPreferredSize(size);
    if (size.height == 0)
        row.label.GetPreferredSize(size);
    return size.height + kTextPadding;
}

} // namespace

cStaticElement* sPropItem::Text() const
{
    return kind < kPropKindEdit ? static_cast<cStaticElement*>(control.get()) : nullptr;
}

cComboBoxChild* sPropItem::Combo() const
{
    return kind >= kPropKindChoice ? static_cast<cComboBoxChild*>(control.get()) : nullptr;
}

cEditChild* sPropItem::Edit() const
{
    if (Text())
        return nullptr;
    return Combo() ? &Combo()->GetEdit() : static_cast<cEditChild*>(control.get());
}

void sPropItem::Build(cChildElement& names, cChildElement& values, const char* name, const char* value,
                      const sPropSheetLook& look)
{
    control = MakeControl(kind);
    values.AttachChild(control.get(), 0, 0, 1, 1);
    if (Text()) {
        StyleText(*Text(), kind, look);
        Text()->SetCaption(value, -1, true);
    } else {
        StyleEdit(*Edit(), kind, look);
        Edit()->SetText(value);
    }
    if (kind == kPropKindChoice)
        Combo()->SetEditable(false);

    if (HasButton()) {
        values.AttachChild(&button, 0, 0, 1, 1);
        button.SetTransparent(true);
        button.StatePictureSlot(kButtonNormal).Borrow(ThemeImage(kImageChangeValue));
        button.SetFrameStyle(eButtonFrame::Bevel, false);
        button.SetHint(values.GetString(kTextChangeValue));
    }

    names.AttachChild(&label, 0, 0, 1, 1);
    label.SetText(name, eTextAlign::Left, false);
    label.SetNormalColours(look.valueText, look.value, look.value);
    if (!look.editable) {
        label.SetHoverColours(look.valueText, look.value, look.value);
        label.SetSelectedColours(look.valueText, look.value, look.value);
    }
}

void sPropItem::SetShown(bool shown)
{
    for (cChildElement* const element : std::initializer_list<cChildElement*>{&label, control.get(), &button})
        if (shown)
            element->Show(false);
        else
            element->Hide(false);
}

int sPropItem::Place(int y)
{
    const int height = HeightOf(*this);
    cChildElement& values = *control->GetParent();
    label.GetParent()->AddChild(&label, 1, y, -2, height);
    values.AddChild(control.get(), 0, y, HasButton() ? -kButtonWidth - 1 : -1, height);
    if (HasButton())
        values.AddChild(&button, -kButtonWidth - 1, y, kButtonWidth, height);
    return height;
}

/*
 * Builds a gallery page with one property sheet: two sections, each holding an item of every kind,
 * with the edit item of the first section selected and its texts shown.
 */
#include "controls/properties/extended_sheet.h"
#include "gallery/gallery.h"

namespace {

class cPropertiesPage : public cGalleryPage
{
public:
    void OnCreate() override
    {
        auto& view = Add<cPropSheetExChild>({10, 0, 500, 400});
        for (int section = 0; section < 2; ++section) {
            view.sheet.AddSection(section, Text("wisp::filechoose", 4 + section));
            // The kind doubles as the item's id, so kPropKindEdit finds the edit item below.
            for (unsigned kind = 0; kind < kPropKindCount; ++kind)
                view.sheet.AddItem(section, kind, Text("wisp::cld", 10 + kind), Text("wisp::folderchoose", 3),
                                   Text("wisp::propsheet", 2), kind);
        }
        view.sheet.SelectItem(0, kPropKindEdit, false);
        view.ShowItemTexts(0, kPropKindEdit);
    }
};

const cGalleryEntry<cPropertiesPage> gEntry("properties");

} // namespace

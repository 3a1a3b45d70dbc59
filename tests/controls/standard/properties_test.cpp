/*
 * Fills a property sheet with a row of every kind and checks its layout, the actions it reports
 * and what it refuses. The fixture writes an action as code:section.item, and because the rows of
 * section 1 have their kind as id, "9:1.2" can be read back to the link row. The last test joins
 * the sheet to the area that describes the selected row.
 */
#include "controls/properties/extended_sheet.h"
#include "controls/standard/host_form.h"
#include "support/fake_window.h"

#include <gtest/gtest.h>

namespace {

// Section 1 has a row of every kind, under the kind as its id. Section 2 is empty, and section 3 has row 9.
void Fill(cPropSheetChild& sheet)
{
    // Added out of order on purpose: the sheet shows section 1 at the top all the same, as the
    // folding test relies on.
    for (const int id : {3, 1, 2})
        sheet.AddSection(id, "Title");
    for (unsigned kind = 0; kind < kPropKindCount; ++kind)
        sheet.AddItem(1, kind, "Name", "Description", "Value", kind);
    sheet.AddItem(3, 9, "Last", nullptr, "0x1F", kPropKindEdit);
}

class PropertySheet : public testing::Test
{
protected:
    PropertySheet()
    {
        form.detail = [](cChildAction& action) {
            const auto& own = static_cast<cPropSheetChild::cPropSheetAction&>(action);
            return ":" + std::to_string(own.section) + "." + std::to_string(own.item);
        };
        Fill(sheet);
    }

    // A point in the name column beside the row's control, where a click selects the row without
    // using the control.
    sPoint LabelOf(int item) { return {20, window.CentreOf(*sheet.GetItemControl(1, item)).y}; }

    // The order of these members matters: the reference and the window both need the form to exist
    // first.
    cHostForm<cPropSheetChild> form{{0, 0, 400, 300}};
    cPropSheetChild& sheet = form.control;
    cFakeWindow window{form, 400, 300};
};

} // namespace

TEST_F(PropertySheet, LaysOutAndCollapses)
{
    constexpr int kHeaders = 3 * 18;
    constexpr int kFirstRows = 3 * 20 + 3 * 19 + 2 * 20;
    EXPECT_EQ(sheet.GetContentHeight(), kHeaders + kFirstRows + 19);
    sheet.SetSplitPercent(30);
    // A split of 95 is refused and the 30 stays, which leaves the value 70 percent of 400, less a
    // pixel.
    sheet.SetSplitPercent(95);
    EXPECT_NEAR(sheet.GetItemControl(1, 0)->GetWidth(), 279, 1);

    // Between BeginUpdate and EndUpdate a click on a header still folds its section at once, to 54
    // + 19 = 73. The removed section keeps its height until EndUpdate, and then two headers of 18
    // remain.
    sheet.BeginUpdate();
    window.Click({8, 8});
    EXPECT_EQ(sheet.GetContentHeight(), kHeaders + 19);
    sheet.RemoveSection(3);
    EXPECT_EQ(sheet.GetContentHeight(), kHeaders + 19);
    sheet.EndUpdate();
    EXPECT_EQ(sheet.GetContentHeight(), 2 * 18);
}

TEST_F(PropertySheet, ReportsItsRowsEvents)
{
    window.Click(*sheet.GetItemButton(1, kPropKindTextButton));
    window.Click(*sheet.GetItemControl(1, kPropKindLink));
    window.Click(*sheet.GetItemControl(1, kPropKindEdit));
    window.Key(kKeyEnter);
    window.Click(*sheet.GetItemControl(1, kPropKindEditChoice));
    window.Key(kKeyEnter);
    // The 14 for row 3 comes after its own Enter and before that of row 7.
    EXPECT_EQ(form.TakeNotes(), "8:1.1 9:1.2 12:1.3 14:1.3 11:1.7");

    window.Click(LabelOf(7));
    // Down passes the empty section 2 and reaches row 9 of section 3. The second Down finds no
    // further row and reports nothing.
    window.Key(kKeyDown);
    window.Key(kKeyDown);
    window.Key(kKeySpace);
    window.Key(kKeyUp);
    EXPECT_EQ(form.TakeNotes(), "7:1.7 7:3.9 10:3.9 7:1.7");

    // The removed row was the selected one, so the space key has no row to act on.
    EXPECT_TRUE(sheet.RemoveItem(1, 7));
    window.Key(kKeySpace);
    window.Paint();
    EXPECT_EQ(form.TakeNotes(), "");
}

TEST_F(PropertySheet, RefusesMissingRowsAndWrongKinds)
{
    EXPECT_FALSE(sheet.AddItem(1, 0, "Again", nullptr, "", kPropKindText));
    EXPECT_FALSE(sheet.AddItem(1, 8, "Unknown", nullptr, "", kPropKindCount));
    EXPECT_FALSE(sheet.AddItemChoice(1, kPropKindEdit, 1, 0, "One", true));
    EXPECT_TRUE(sheet.AddItemChoice(1, kPropKindChoice, 1, 77, "One", true));
    EXPECT_STREQ(sheet.GetItemValue(1, kPropKindChoice), "One");
    EXPECT_EQ(sheet.GetItemChoiceData(1, kPropKindChoice), 77u);
    // A row of a kind without choices gives -1, whereas a missing row gives 0. For numbers a
    // missing row gives -1, and hexadecimal text is understood: 0x1F is 31.
    EXPECT_EQ(sheet.GetItemChoice(1, kPropKindText), -1);
    EXPECT_EQ(sheet.GetItemChoice(2, 0), 0);
    EXPECT_EQ(sheet.GetItemNumber(3, 9), 31);
    EXPECT_EQ(sheet.GetItemNumber(3, 8), -1);
}

TEST(ExtendedSheet, DescribesTheSelectedRow)
{
    cHostForm<cPropSheetExChild> form({0, 0, 400, 300});
    cFakeWindow window(form, 400, 300);
    Fill(form.control.sheet);
    window.Paint();
    window.Pump();
    // An empty description area is 10 high; with a row selected at least two lines of 13 are
    // added, 36 in all.
    EXPECT_EQ(form.control.displayArea.GetContentHeight(), 10);
    form.control.sheet.SelectItem(1, 0, true);
    window.Pump();
    EXPECT_TRUE(window.Paint().FindText("Description"));
    window.Pump();
    EXPECT_GE(form.control.displayArea.GetContentHeight(), 10 + 2 * 13);
}

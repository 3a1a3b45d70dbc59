/*
 * Shows the input widgets and their relatives: edit fields, combo boxes, tool bars, progress bars
 * and a menu. Most are made and owned through the base page; the menu and its items are members of
 * this page. OnCreate hands each section a fixed top, and most sections place their widgets in a
 * grid of three columns.
 */
#include "controls/combo_box.h"
#include "controls/popup/popup_master.h"
#include "controls/progress/progress_child.h"
#include "controls/theme_pictures.h"
#include "gallery/gallery.h"

namespace {

// Has nothing to run, so that the progress widget can be shown without any real work behind it.
class cIdleWork : public cStdBasicProgressChild
{
    int Run() override { return 0; }
};

class cFieldsPage : public cGalleryPage
{
public:
    void OnCreate() override
    {
        AddEdits(0);
        AddCombos(70);
        AddToolBars(110);
        AddProgress(230);
        AddMenu(320);
    }

private:
    // Three columns fit: column 2 starts at 110 + 2 * 210 = 530 and ends at 730.
    static sRect Cell(int column, int y, int height = 20) { return {110 + column * 210, y, 200, height}; }

    cEditChild& AddEdit(int column, int y)
    {
        auto& edit = Add<cEditChild>(Cell(column, y));
        edit.SetText(Text("wisp::filechoose", 6));
        return edit;
    }

    void AddEdits(int y)
    {
        Note(8, y + 3, "Edit fields");
        AddEdit(0, y).SetPasswordMode(true);
        ShowFocused(AddEdit(1, y));
        ShowHovered(AddEdit(2, y));
        AddEdit(0, y + 30).Disable(false);
        AddEdit(1, y + 30).SelectRange(1, 3);
        // Gets no text, unlike the fields from AddEdit, so that the cue text has an empty field to
        // appear in.
        Add<cEditChild>(Cell(2, y + 30)).SetCueText(Text("wisp::filechoose", 0));
    }

    void AddCombos(int y)
    {
        Note(8, y + 3, "Combo boxes");
        // Column 0 is editable, 1 is not, and 2 is not editable and disabled as well.
        for (int column = 0; column < 3; ++column) {
            auto& combo = Add<cComboBoxChild>(Cell(column, y));
            combo.SetEditable(column == 0);
            combo.SetItem(0, Text("wisp::filechoose", 12), 0, -1);
            combo.SelectSoleItem(false);
            if (column == 2)
                combo.Disable(false);
        }
    }

    void AddToolBars(int y)
    {
        Note(8, y + 3, "Tool bars");
        for (const auto mode : {eOverflowMode::None, eOverflowMode::Split, eOverflowMode::FirstFit}) {
            // The bar without overflow gets room for all its buttons. The others are narrow, to
            // make them overflow.
            auto& bar = Add<cToolBarChild>({110, y, mode == eOverflowMode::None ? 620 : 230, 24});
            bar.SetStateImageList(kButtonNormal, &ThemePictures());
            bar.SetStyled(mode == eOverflowMode::FirstFit);
            bar.SetOverflowMode(mode);
            bar.SetOverflowSplit(1);
            // Texts 4 to 6 go with three consecutive images from kImageHome on, so both sequences
            // must stay in step.
            for (int id = 0; id < 3; ++id)
                bar.SetButton(id, Text("wisp::filechoose", 4 + id), kImageHome + id);
            bar.SetSeparator(3);
            // Number 3 is taken by the separator.
            bar.SetButton(4, Text("wisp::filechoose", 13), kImageSave);
            y += 34;
        }
    }

    void AddProgress(int y)
    {
        Note(8, y + 3, "Progress");
        Add<cProgressChild>(Cell(0, y, 18));
        auto& bar = Add<cProgressChild>(Cell(1, y, 18));
        bar.SetRange(100);
        bar.SetProgress(60, true);
        // The shown value can lag behind the one set. Waiting for it keeps the screenshot from
        // catching the bar on its way, but the loop ends only if 60 is really reached.
        while (bar.GetShownValue() != 60)
            SleepMs(10);
        Add<cIdleWork>({110, y + 30, 620, 40}).EnablePause();
    }

    void AddMenu(int y)
    {
        Note(8, y + 3, "Menu");
        for (int id = 0; id < 5; ++id)
            m_items[id] = {.text = Text("wisp::edit", id), .hint = {}, .separator = id == 4};
        // Add makes widgets without arguments, and this one needs its items, so the page holds it
        // itself.
        m_menu = std::make_unique<cPopupMaster>(m_items, sPopupStyle{});
        sSize size;
        MeasurePopupItems(this, m_items, nullptr, size);
        AttachChild(m_menu.get(), 110, y, size.width, size.height + 2);
    }

    // Declared before the menu, so that the items are destroyed after it.
    cTextItems m_items;
    std::unique_ptr<cPopupMaster> m_menu;
};

const cGalleryEntry<cFieldsPage> gEntry("fields");

} // namespace

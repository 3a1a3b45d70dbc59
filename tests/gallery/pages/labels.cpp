/*
 * Shows the widgets that display text or pictures: static labels, links, selectable labels,
 * captioned panels and the theme's icons. Each section starts at a top fixed in OnCreate and
 * builds its widgets through the base page, which owns them. Columns stand for a different thing
 * in each section, such as the alignment, the state or the caption's anchor.
 */
#include "gallery/gallery.h"
#include "toolkit/theme.h"
#include "toolkit/widgets/link_element.h"
#include "toolkit/widgets/picture_element.h"
#include "toolkit/widgets/selectable.h"

namespace {

class cLabelsPage : public cGalleryPage
{
public:
    void OnCreate() override
    {
        AddLabelStyles(0);
        AddOtherLabels(190);
        AddSelectables(230);
        AddPanels(300);
        AddIcons(380);
    }

private:
    // Column 1 starts at 320 and column 2 at 530, which leaves a gap of 10 between cells.
    static sRect Cell(int column, int y, int height) { return {110 + column * 210, y, 200, height}; }

    void AddLabelStyles(int y)
    {
        const struct {
            const char* name;
            eStaticStyle style;
            int text;
            int height;
        } rows[] = {
            {"Boxed", eStaticStyle::Boxed, 6, 22},
            {"Boxed, cut", eStaticStyle::Boxed, 20, 22},
            {"Clipped", eStaticStyle::Clipped, 6, 22},
            {"Wrapped", eStaticStyle::MultiLine, 19, 90},
        };
        // Each row moves y on by its height and 8 more: the tops are 0, 30, 60 and 90, and the
        // wrapped row ends at 180, above the next section at 190.
        for (const auto& row : rows) {
            Note(8, y + 3, row.name);
            for (int column = 0; column < 3; ++column) {
                auto& label = Add<cStaticElement>(Cell(column, y, row.height));
                // A copy, since the line breaks may be replaced below and the table's own text is
                // const.
                std::string text = Text("wisp::filechoose", row.text);
                label.SetStyle(row.style);
                // The styles other than MultiLine get their text as one line, with spaces for line
                // breaks, and a picture beside it.
                if (row.style != eStaticStyle::MultiLine) {
                    std::ranges::replace(text, '\n', ' ');
                    label.SetPicture(ThemeImage(kImageFolder), false);
                }
                // The column number is cast to the alignment, so the three columns show its first
                // three values.
                label.SetText(text.c_str(), static_cast<eTextAlign>(column), false);
            }
            y += row.height + 8;
        }
    }

    void AddOtherLabels(int y)
    {
        Note(8, y + 3, "Others");
        auto& link = Add<cLinkElement>(Cell(0, y, 22));
        link.SetTransparent(true);
        link.SetText(Text("wisp::propsheet", 2), eTextAlign::Left, false);
        Add<cStaticElement>(Cell(1, y, 22)).SetNumber(-1234567, false, ',');
        auto& disabled = Add<cStaticElement>(Cell(2, y, 22));
        disabled.SetText(Text("wisp::progress", 1), eTextAlign::Left, false);
        disabled.Disable(false);
    }

    void AddSelectables(int y)
    {
        Note(8, y + 3, "Selectable");
        // Column 0 stays at rest, 1 is hovered and 2 is selected. Each holds a framed label with a
        // plain one 30 below it.
        for (int column = 0; column < 3; ++column) {
            auto& framed = Add<cSelectableElement>(Cell(column, y, 24));
            framed.SetPictures(ThemeImage(kImageFile), nullptr, nullptr, false);
            auto& plain = Add<cSISelectableElement>(Cell(column, y + 30, 24));
            plain.SetIcon(ThemeImage(kImageComputer), false);
            framed.SetText(Text("wisp::filechoose", 17), eTextAlign::Left, false);
            plain.SetText(Text("wisp::folderchoose", 0), eTextAlign::Left, false);
            // Going through the common base puts both kinds of label into the state with the same
            // code.
            for (cSelectableBase* const label : std::initializer_list<cSelectableBase*>{&framed, &plain})
                if (column == 1)
                    ShowHovered(*label);
                else if (column == 2)
                    label->Select(false);
        }
    }

    void AddPanels(int y)
    {
        Note(8, y + 3, "Panels");
        int column = 0;
        // The same anchor is used across and down, so the captions move along the diagonal from
        // panel to panel.
        for (const auto anchor : {eCaptionAnchor::Near, eCaptionAnchor::Centre, eCaptionAnchor::Far}) {
            auto& panel = Add<cPanelChild>(Cell(column++, y, 60));
            panel.SetColours(ThemeColour(kColourEdit), ThemeColour(kColourControlFrame));
            panel.SetCaption(Text("wisp::messages", 3), -1, false);
            panel.SetCaptionHAnchor(anchor, false);
            panel.SetCaptionVAnchor(anchor, false);
            // Captions at an edge get an offset of 6. A centred one gets none, which would push it
            // off centre.
            const int offset = anchor == eCaptionAnchor::Centre ? 0 : 6;
            panel.SetCaptionXOffset(offset, false);
            panel.SetCaptionYOffset(offset, false);
        }
    }

    void AddIcons(int y)
    {
        // At 36 pixels a picture, the 17 of the first row have their centres from 124 to 700.
        // About one more would fit in the form's width of 760.
        const std::vector<int> rows[] = {
            {kImageInformation, kImageQuestion, kImageWarning, kImageError, kImageComputer, kImageFileSystem,
             kImageDrive, kImageFolder, kImageFile, kImageOtherObject, kImageAccept, kImageCancel, kImageOpen,
             kImageSave, kImageHome, kImagePlaces, kImageNewFolder},
            {kImagePause, kImageResume, kImageDropDown, kImageChangeValue, kImageSectionCollapsed,
             kImageSectionExpanded, kImageTreePlus, kImageTreeMinus, kImageTreeLine, kImageTreeLastLine, kImageOverflow,
             kImagePathArrow, kImagePathArrowHover},
        };
        Note(8, y - 8, "Pictures");
        for (const auto& row : rows) {
            int x = 124;
            for (const int index : row) {
                // Its size is read at once, so every index listed above must have a picture.
                cPicture* const image = ThemeImage(index);
                // Centres the picture on x and y + 8, so that pictures of different sizes line up.
                // One of 16 by 16 at x 124 and y 380 gets its corner at 116, 380.
                auto& element = Add<cPictureElement>(
                    {x - image->GetWidth() / 2, y + 8 - image->GetHeight() / 2, image->GetWidth(), image->GetHeight()});
                element.SetTransparent(true);
                element.SetPicture(image);
                x += 36;
            }
            y += 36;
        }
    }
};

const cGalleryEntry<cLabelsPage> gEntry("labels");

} // namespace

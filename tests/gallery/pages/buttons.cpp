/*
 * Shows buttons and check boxes as a table, with a column for each button state and a row for each
 * style. AddRow builds a row from a set-up function and then forces each widget into its column's
 * state. The last line is different: it has buttons at their preferred size, set one after
 * another. Each section gets its top from OnCreate, so a section that grows must push down those
 * below it.
 */
#include "gallery/gallery.h"
#include "toolkit/theme.h"
#include "toolkit/widgets/button.h"
#include "toolkit/widgets/check_box.h"

namespace {

class cButtonsPage : public cGalleryPage
{
public:
    void OnCreate() override
    {
        // Indexed by the button state constants, so it needs a name for every state, in the same
        // order.
        const char* const states[] = {"Normal", "Focused", "Hovered", "Pressed", "Disabled"};
        for (int state = 0; state < kButtonStateCount; ++state)
            Note(ColumnOf(state), 0, states[state]);
        AddFrameStyles(24);
        AddPictureLayouts(250);
        AddCheckBoxes(350);
        AddFittedButtons(420);
    }

private:
    static constexpr int kWidth = 116;

    // The first 110 pixels hold the row names. Column 4 starts at 110 + 4 * 126 = 614 and ends at
    // 730, inside the form's 760.
    static int ColumnOf(int state) { return 110 + state * (kWidth + 10); }

    // The set-up function is called for every widget before this returns, so callers may capture
    // their locals by reference.
    template <typename Widget, typename SetUp>
    void AddRow(int y, int height, const char* name, SetUp setUp)
    {
        Note(8, y + 3, name);
        for (int state = 0; state < kButtonStateCount; ++state) {
            auto& widget = Add<Widget>({ColumnOf(state), y, kWidth, height});
            // Set up first, so that the state is applied to a widget that already has its style
            // and content. The normal state needs no step of its own.
            setUp(widget);
            if (state == kButtonFocused)
                ShowFocused(widget);
            else if (state == kButtonHovered)
                ShowHovered(widget);
            else if (state == kButtonPressed)
                ShowPressed(widget);
            else if (state == kButtonDisabled)
                widget.Disable(false);
        }
    }

    void AddFrameStyles(int y)
    {
        const char* const names[] = {"Double", "None", "Single", "Bevel", "Solid at rest", "Flat at rest", "Flat"};
        // Seven rows, 32 apart: from a top of 24 the last starts at 216 and ends at 240, just
        // above the next section at 250.
        for (int index = 0; index < std::ssize(names); ++index)
            AddRow<cButtonChild>(y + index * 32, 24, names[index], [&](cButtonChild& button) {
                // The index is also the enum value, so the names must keep the order of
                // eButtonFrame.
                const auto style = static_cast<eButtonFrame>(index);
                button.SetFrameStyle(style, false);
                button.StatePictureSlot(kButtonNormal).Borrow(ThemeImage(kImageAccept));
                // The flat style is shown with its picture alone.
                if (style != eButtonFrame::Flat)
                    button.SetText(Text("wisp::filechoose", 1));
            });
    }

    void AddPictureLayouts(int y)
    {
        AddRow<cButtonChild>(y, 46, "Picture above", [&](cButtonChild& button) {
            button.SetPictureLayout(ePictureLayout::AboveText, false);
            button.SetTextAlign(eTextAlign::Centre, false);
            button.StatePictureSlot(kButtonNormal).Borrow(ThemeImage(kImageNewFolder));
            button.SetText(Text("wisp::filechoose", 6));
        });
        AddRow<cButtonChild>(y + 54, 24, "Transparent", [&](cButtonChild& button) {
            button.SetTransparent(true);
            button.SetTextAlign(eTextAlign::Centre, false);
            button.SetText(Text("wisp::filechoose", 2));
        });
    }

    void AddCheckBoxes(int y)
    {
        // The flag doubles as the row number: unchecked lies at y, checked 26 below.
        for (const bool checked : {false, true})
            AddRow<cCheckBoxChild>(y + checked * 26, 22, checked ? "Checked" : "Unchecked", [&](cCheckBoxChild& box) {
                box.SetTransparent(true);
                box.SetText(Text("wisp::filechoose", 12), eTextAlign::Left, false);
                box.SetChecked(checked, false);
            });
    }

    void AddFittedButtons(int y)
    {
        const struct {
            int image;
            const char* section;
            int text;
        } buttons[] = {
            {kImageOpen, "wisp::filechoose", 14},  {kImageSave, "wisp::filechoose", 13},
            {kImagePlaces, "wisp::filechoose", 5}, {kImagePause, "wisp::progress", 5},
            {kImageResume, "wisp::progress", 6},   {kImageCancel, "wisp::progress", 0},
        };
        Note(8, y + 3, "Preferred size");
        int x = ColumnOf(0);
        for (const auto& entry : buttons) {
            // Placed with an empty rectangle, because the preferred size is asked for only after
            // the picture and text are in.
            auto& button = Add<cButtonChild>({});
            button.StatePictureSlot(kButtonNormal).Borrow(ThemeImage(entry.image));
            button.SetText(Text(entry.section, entry.text));
            button.SetRect(x, y, button.GetPreferredWidth(), button.GetPreferredHeight());
            // Moves on by the real width, so longer translations push the later buttons to the
            // right.
            x += button.GetWidth() + 6;
        }
    }
};

// Constructing this adds the page to the registry before main runs the tests.
const cGalleryEntry<cButtonsPage> gEntry("buttons");

} // namespace

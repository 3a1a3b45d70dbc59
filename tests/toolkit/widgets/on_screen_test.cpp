// One dialog in a real window, used from outside.
#include "support/test_window.h"
#include "toolkit/theme.h"
#include "toolkit/widgets/check_box.h"
#include "toolkit/widgets/custom_form.h"
#include "toolkit/widgets/header.h"
#include "toolkit/widgets/scrollable.h"

#include <gtest/gtest.h>

namespace {

constexpr sColour kMarkColour = 0x0000FF;

// Positions are the form's: its panel starts at (5, 30).
class cDialog : public cCustomForm
{
public:
    void OnCreate() override
    {
        cCustomForm::OnCreate();
        cPanelChild& panel = *GetClientPanel();
        panel.AttachChild(&box, 5, 0, 100, 20);
        panel.AttachChild(&button, 115, 0, 80, 20);
        panel.AttachChild(&label, 205, 0, 80, 20);
        panel.AttachChild(&header, 5, 30, 300, 0);
        header.SetViewWidth(300);
        header.SetColumn(4, "Name", 100, eTextAlign::Left);
        // A negative width is counted from the panel's: -11 leaves the view 10 narrower than the
        // panel. A window of 500 has a panel of 490 and so a view of 480, which the resize test
        // waits for.
        panel.AddChild(&view, 5, 70, -11, 135);
        view.SetContentHeight(235);
        view.SetLineSteps(1, 20);
        view.AttachChild(&mark, 0, 130, 50, 1);
        mark.SetColour(kMarkColour);
    }
    // While the box is unchecked this gives false without ending the dialog, so Enter goes on to
    // the focused control.
    bool OnOK() override { return box.IsChecked() && EndModal(1); }
    bool OnCancel() override { return EndModal(2); }
    bool OnAction(cChildElement* sender, cChildAction* action) override
    {
        clicks += sender == &button && action->code == kActionPlain;
        // Sender and code are both checked before the cast, since the action's type follows from
        // them.
        if (sender == &header && action->code == cHeaderChild::kActionColumnClicked)
            column = static_cast<cHeaderChild::cColumnClickAction*>(action)->column;
        return cCustomForm::OnAction(sender, action);
    }

    cCheckBoxChild box;
    cButtonChild button;
    cStaticElement label;
    cHeaderChild header;
    cScrollableElement view;
    cPanelChild mark;
    int clicks = 0;
    int column = -1;
};

class Dialog : public testing::Test
{
protected:
    // Must stay above the reference, which is bound through it; members are initialised in the
    // order of their declaration.
    cTestWindow window{std::make_unique<cDialog>(), 400, 300, true};
    cDialog& form = window.Form<cDialog>();
};

} // namespace

TEST_F(Dialog, IsUsedWithTheKeyboard)
{
    // The form refuses Enter until the box is checked, so the button gets it.
    window.Keys("Tab Tab Return shift+Tab space");
    // Keys from outside arrive with a delay, so the state is polled. It has to be read before the
    // next Return, which ends the dialog.
    EXPECT_TRUE(Eventually([&] { return form.clicks == 1 && form.box.IsChecked(); }));
    window.Keys("Return");
    EXPECT_EQ(window.Result(), 1);
}

TEST_F(Dialog, GivesThePointerBackWhenThePressedButtonIsDisabled)
{
    window.Press(130, 40);
    // Released outside the button, which covers (120, 30) to (199, 49), so this is no click.
    window.Release(130, 200);
    window.Press(140, 40);
    EXPECT_FALSE(AnotherProgramCanGrabThePointer());
    OnGui([&] { form.button.Disable(true); });
    window.Release(140, 40);
    // The X server ends its automatic grab with the release, so a grab that still stands here
    // would be one the program took itself and kept after the button was disabled.
    EXPECT_TRUE(AnotherProgramCanGrabThePointer());
    EXPECT_EQ(OnGui([&] { return form.clicks; }), 0);
    window.Keys("Escape");
    EXPECT_EQ(window.Result(), 2);
}

TEST_F(Dialog, ScrollsSortsAndResizes)
{
    // The view starts at y 100 in the form and the mark at 130 in the content, so it shows at 230.
    EXPECT_EQ(window.Screenshot().At(20, 230), kMarkColour);
    // Button 5 is the wheel turned down; it scrolls one line step of 20, from 230 to 210.
    window.Click(200, 150, 5);
    EXPECT_EQ(window.Screenshot().At(20, 210), kMarkColour);
    // The thumb moves a pixel for two of the content.
    window.Press(383, 130);
    window.MoveTo(200, 160);
    window.Release(200, 160);
    // Dragging the thumb from 130 to 160 scrolls 30 x 2 = 60, from 210 to 150.
    EXPECT_EQ(window.Screenshot().At(20, 150), kMarkColour);

    window.Click(50, 68);
    EXPECT_EQ(OnGui([&] { return form.column; }), 4);
    Xdotool("windowsize " + window.Id() + " 500 350");
    ASSERT_TRUE(Eventually([&] { return form.view.GetWidth() == 480; }));
    Settle();
    EXPECT_EQ(window.Screenshot().At(499, 349), ThemeColour(kColourFormBottom));
}

TEST_F(Dialog, LetsAWorkerSetALabelWhileItIsPaintedAndMeasured)
{
    // The launch policy matters: a deferred task would never become ready, and the loop below
    // would not end.
    auto worker = std::async(std::launch::async, [&] {
        for (int round = 0; round < 3000; ++round) {
            form.label.SetText(std::string(round % 40, 'x').c_str(), static_cast<eTextAlign>(round % 3), true);
            form.label.SetNumber(round, false, ',');
        }
    });
    while (worker.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        OnGui([&] {
            sSize size;
            form.label.GetPreferredSize(size);
        });
    // The last round, 2999, ends with SetNumber, so its text must be the one that stays.
    EXPECT_STREQ(form.label.GetCaption(), "2,999");
}

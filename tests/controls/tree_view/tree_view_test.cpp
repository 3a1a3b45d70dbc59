/*
 * Drives a tree view by keys, mouse and calls, and checks the rows it shows, the selection and the
 * actions it sends. A form around the tree logs each item action as its code and the item's
 * caption, so "8ab " means that ab was selected and "10a " that a was folded or unfolded. The
 * fixture builds the tree from names and reads the rows back from the painting. Actions and layout
 * may be put off, so the window is pumped before they are checked.
 */
#include "controls/tree_view/tree_view.h"

#include "support/fake_window.h"
#include "toolkit/theme.h"
#include "toolkit/widgets/button.h"

#include <gtest/gtest.h>
#include <map>

namespace {

using cItem = cTreeViewChild::cTreeViewItem;

class cTreeForm : public cChildElement
{
public:
    cTreeViewChild tree;
    cButtonChild button;
    std::string log;
    sPoint contextAt;

    std::string TakeLog() { return std::exchange(log, {}); }

    void OnCreate() override
    {
        AddChild(&tree, 0, 0, -1, -31);
        AddChild(&button, 0, -21, 50, 20);
    }

    bool OnAction(cChildElement* sender, cChildAction* action) override
    {
        // The two casts are independent: a right click both leaves its place here and enters the
        // log.
        if (const auto* const request = dynamic_cast<cTreeViewChild::cTreeItemCtxAction*>(action))
            contextAt = {request->x, request->y};
        if (const auto* const about = dynamic_cast<cTreeViewChild::cTreeItemAction*>(action))
            log += std::to_string(about->code) + about->item->caption.Text() + " ";
        return cChildElement::OnAction(sender, action);
    }
};

// An item's name is its parent's and one character more.
class TreeView : public testing::Test
{
protected:
    // A parent has to come before its children, because Add looks it up by name.
    TreeView()
    {
        for (const char* const name : {"a", "aa", "aaa", "ab", "aba", "b"})
            Add(name);
        window.Pump();
    }

    cItem* Add(const std::string& name, cItem* after = nullptr)
    {
        auto item = std::make_unique<cItem>();
        item->caption = name.c_str();
        // A name of one letter has the empty string as its parent, for which the map gives a null
        // pointer, and so it becomes a top item.
        return items[name] = tree.InsertItem(items[name.substr(0, name.size() - 1)], std::move(item), after);
    }

    cTreeItemElement& Row(const std::string& name) { return *items.at(name)->rowElement; }
    std::string Current() { return tree.GetCurrentItem() ? tree.GetCurrentItem()->caption.Text() : ""; }

    std::string Shown()
    {
        // The map sorts by height on the screen, so the names come from top to bottom. Rows
        // outside the visible part are not painted and do not appear.
        std::map<int, std::string> byY;
        for (const auto& text : window.Paint().texts)
            byY[text.box.y] = text.text;
        std::string names;
        for (const auto& [y, name] : byY)
            names += name + " ";
        return names;
    }

    cTreeForm form;
    cFakeWindow window{form, 200, 200};
    cTreeViewChild& tree = form.tree;
    // Deleting items in the tree does not remove them here, so the name of a deleted item must not
    // be looked up again.
    std::map<std::string, cItem*> items;
};

} // namespace

TEST_F(TreeView, LaysItemsOutByLevelAndHidesCollapsedBranches)
{
    Add("c", items["a"]);
    EXPECT_EQ(Shown(), "a aa aaa ab aba c b ");
    // A level is 16 wide: the rows start at 17 and 33, and the sign of aa stands one level to the
    // left of its row.
    EXPECT_EQ(Row("a").GetX(), 17);
    EXPECT_EQ(Row("aa").GetX(), 33);
    EXPECT_EQ(items["aa"]->boxElement->GetX(), 17);

    EXPECT_FALSE(tree.CollapseItem(items["b"], true)) << "it has no children";
    // With false the change is not reported; only the later ExpandItem with true reaches the log.
    // The branch aa stays folded while its parent is folded and opened again, so aaa is missing at
    // the end.
    EXPECT_TRUE(tree.CollapseItem(items["aa"], false));
    EXPECT_TRUE(tree.CollapseItem(items["a"], false));
    EXPECT_EQ(Shown(), "a c b ");
    EXPECT_EQ(Row("c").GetY(), 1 + Row("a").GetHeight());
    EXPECT_TRUE(window.Paint().FindPicture(ThemeImage(kImageTreePlus)));
    EXPECT_TRUE(tree.ExpandItem(items["a"], true));
    window.Pump();
    EXPECT_EQ(Shown(), "a aa ab aba c b ");
    EXPECT_EQ(form.TakeLog(), "10a ");

    const int width = Row("b").GetWidth();
    items["b"]->caption = "longer";
    // A new caption changes the width of the row only with the next layout.
    tree.Relayout();
    EXPECT_GT(Row("b").GetWidth(), width);
}

TEST_F(TreeView, KeysWalkTheShownRows)
{
    window.Key(kKeyTab);
    EXPECT_EQ(form.TakeLog(), "8a ") << "the focus selects the first item";
    // With Ctrl, Up and Down go to the neighbour on the same level: from a to b, from ab to aa.
    // Left goes to the parent. Once aa is folded, Down skips aaa, but Right goes into the branch
    // and selects aaa without a 10. At either end of the tree nothing is logged.
    const struct {
        int key;
        bool ctrl;
        const char* log;
    } steps[] = {
        {kKeyUp, false, ""},
        {kKeyDown, true, "8b "},
        {kKeyDown, false, ""},
        {kKeyUp, false, "8aba "},
        {kKeyLeft, false, "8ab "},
        {kKeyUp, true, "8aa "},
        {kKeyPadMinus, false, "10aa "},
        {kKeyDown, false, "8ab "},
        {kKeyUp, false, "8aa "},
        {kKeyRight, false, "8aaa "},
        {kKeyEnter, false, "7aaa "},
        {kKeyDown, false, "8ab "},
    };
    for (const auto& step : steps) {
        window.Key(step.key, false, step.ctrl);
        EXPECT_EQ(form.TakeLog(), step.log) << "step " << &step - steps;
    }
    // The second minus finds ab folded already, so three keys give two actions.
    window.Type("--+");
    EXPECT_EQ(form.TakeLog(), "10ab 10ab ");
}

TEST_F(TreeView, APressOnASignTogglesItsItemAndKeepsTheViewStill)
{
    // These rows are far more than the window's height can show, so the view can scroll.
    for (char name = 'c'; name <= 'z'; ++name)
        Add({name});
    Add("zz");
    window.Click(Row("a"));
    tree.ScrollToBottom();
    window.Pump();
    window.Wheel({50, 50}, true);
    // Gives w a child, and with it a sign to click. The current item is still a, far above, so
    // selecting w could move the view if the scroll position were not kept.
    Add("ww");
    const int scrolled = tree.GetScrollY();
    form.TakeLog();

    window.Click(*items["w"]->boxElement);
    EXPECT_EQ(form.TakeLog(), "10w 8w ");
    EXPECT_TRUE(items["w"]->collapsed);
    EXPECT_EQ(tree.GetScrollY(), scrolled);

    const sPoint at = window.CentreOf(Row("v"));
    // The right button reports 9 without selecting the row, and the place is given in the window's
    // coordinates.
    window.Click(at, kRightButton);
    EXPECT_EQ(form.TakeLog(), "9v ");
    EXPECT_EQ(form.contextAt, at);
}

TEST_F(TreeView, HighlightsTheCurrentItemWhileTheFocusIsElsewhere)
{
    const auto background = [&] { return Row("ab").GetColours().background; };
    tree.SelectItem(items["ab"], true);
    window.Pump();
    // A selection made by a call is not reported, unlike one by key or mouse.
    EXPECT_EQ(form.TakeLog(), "");
    EXPECT_EQ(background(), ThemeColour(kColourSelection));
    window.Click(form.button);
    tree.Relayout();
    EXPECT_EQ(background(), ThemeColour(kColourInactiveSelection));
    window.Click(Row("b"));
    EXPECT_EQ(background(), ThemeColour(kColourBackground));
}

TEST_F(TreeView, DeletingAnItemVoidsItsActionsAndForgetsTheCurrentOne)
{
    tree.SelectItem(items["b"], false);
    tree.CollapseItem(items["aa"], true);
    tree.CollapseItem(items["a"], true);
    // Only the address is used later, to check that the tree no longer knows it; the row itself is
    // gone by then.
    const cChildElement* const row = &Row("aa");
    tree.DeleteChildren(items["a"]);
    window.Pump();
    // Both folds were to be reported, but aa was deleted before the window was pumped, and its
    // action went with it.
    EXPECT_EQ(form.TakeLog(), "10a ");
    // The current item is forgotten even though b itself was not deleted, and its row loses the
    // highlight.
    EXPECT_EQ(Current(), "");
    EXPECT_EQ(Row("b").GetColours().background, ThemeColour(kColourBackground));
    EXPECT_EQ(tree.FindItemByElement(row), nullptr);
    EXPECT_EQ(Shown(), "a b ");

    window.Click(Row("b"));
    EXPECT_TRUE(tree.DeleteAllItems());
    // A key on the empty tree must do no harm. The height of 1 that remains is the gap above the
    // first row.
    window.Key(kKeyDown);
    EXPECT_EQ(tree.GetContentHeight(), 1);
}

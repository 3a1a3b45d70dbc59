/*
 * Sets up a list view in a fake window for the tests of its input and its model. Actions travel
 * from the list to the form, which writes them to a log that a test takes and compares. The
 * fixture adds helpers that turn rows into points and the selection or display order into
 * comparable values.
 */
#pragma once

#include "controls/list_view/list_view.h"
#include "support/fake_window.h"

#include <gtest/gtest.h>

// A form that is all list, with two columns of 100 units, and notes the list's actions.
class cListForm : public cChildElement
{
public:
    cListViewChild list;
    std::string log;

    // Emptying the log on reading keeps the actions of one step out of the next.
    std::string TakeLog() { return std::exchange(log, {}); }

    void OnCreate() override
    {
        AddChild(&list, 0, 0, -1, -1);
        list.AddColumn(1, "Name", 100, eTextAlign::Left);
        list.AddColumn(2, "Size", 100, eTextAlign::Right);
        // Only the first column can be sorted from the start, and tests rely on the second having
        // no provider.
        list.SetColumnSortProvider(1, std::make_unique<cListViewNameSortProvider>());
        list.Focus();
    }

    bool OnAction(cChildElement* sender, cChildAction* action) override
    {
        // Lower codes and other senders go to the base class and never reach the log.
        if (sender != &list || action->code < kActionFirstOwn)
            return cChildElement::OnAction(sender, action);
        log += std::to_string(action->code);
        // A change of selection matches both casts and reads "8:1<0", an activated row reads
        // "7:2", and an action without a row is just its code.
        if (const auto* const item = dynamic_cast<cListViewChild::cListViewItemAction*>(action))
            log += ":" + std::to_string(item->row);
        if (const auto* const change = dynamic_cast<cListViewChild::cListViewItemChangeAction*>(action))
            log += "<" + std::to_string(change->previous);
        log += " ";
        return true;
    }
};

class ListView : public testing::Test
{
protected:
    static constexpr int kRowHeight = 17; // the fake font's 13, and the padding

    void Fill(const std::vector<std::string>& names)
    {
        list.BeginUpdate();
        list.DeleteAllRows();
        for (const std::string& name : names)
            list.SetCellText(list.AddRow(1, name.c_str()), 2, "size");
        list.EndUpdate(false);
        window.Pump();
    }

    sPoint On(int row, int x = 50)
    {
        int top = 0;
        // A row without a position fails the test here, as the point would otherwise be
        // meaningless.
        EXPECT_TRUE(list.GetRowTop(row, top));
        return {x, top + kRowHeight / 2};
    }

    std::string Selected()
    {
        // The ids are joined without a separator, so the string is unambiguous only for rows 0 to
        // 9.
        std::string ids;
        for (int row = list.GetNextSelectedRow(kNoRow); row != kNoRow; row = list.GetNextSelectedRow(row))
            ids += std::to_string(row);
        return ids;
    }

    std::vector<int> Order()
    {
        std::vector<int> ids;
        for (int row = list.GetFirstDisplayedRow(); row != kNoRow; row = list.GetNextDisplayedRow(row))
            ids.push_back(row);
        return ids;
    }

    // The window is built on the form, so the form has to be declared first.
    cListForm form;
    cFakeWindow window{form, 300, 200};
    cListViewChild& list = form.list;
};

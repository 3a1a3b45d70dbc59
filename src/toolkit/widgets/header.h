#pragma once

#include "toolkit/widgets/button.h"
#include "toolkit/widgets/splitter.h"

// The column header of a list: a button for each column, in the order of the ids. Besides the clicks, the splitter's
// two actions bubble up from it. For the GUI thread.
class cHeaderChild : public cSplitterChild
{
public:
    static constexpr int kActionColumnClicked = kActionFirstOwn + 2;

    struct cColumnClickAction : cChildAction {
        explicit cColumnClickAction(int id) : cChildAction(kActionColumnClicked), column(id) {}

        int column;
    };

    // Adds or changes a column; a null text leaves it as it is. False for a negative id.
    bool SetColumn(int id, const char* text, int width, eTextAlign align);
    // The owner lays the header out afterwards.
    bool RemoveColumn(int id);
    bool SetColumnHidden(int id, bool hidden);
    // The header is at least that wide.
    void SetViewWidth(int width);
    // 0 and Left for a column that does not exist.
    int GetColumnWidth(int id) const;
    eTextAlign GetColumnAlign(int id) const;
    // For changing their look. The filler covers what the columns leave free.
    cButtonChild* GetColumnButton(int id) { return m_columns.Find(id); }
    cButtonChild& GetFillerButton() { return m_fillerButton; }

    void InitStyle() override;
    bool OnAction(cChildElement* sender, cChildAction* action) override;

private:
    cButtonChild* AddColumn(int id, int width);

    cButtonChild m_fillerButton;
    _ordtree<int, cButtonChild> m_columns;
};

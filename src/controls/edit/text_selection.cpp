/*
 * Updates a selection as the caret moves, using the end away from the caret as the anchor.
 */
#include "controls/edit/text_selection.h"

#include <algorithm>

void sTextSelection::Extend(int from, int to)
{
    if (from == to)
        return;
    const bool fromAnEnd = IsEmpty() || from == begin || from == end;
    // With 2..5 selected, a move from 5 to 1 keeps 2 and gives 1..2.
    const int anchor = IsEmpty() ? from : from == begin ? end : begin;
    if (fromAnEnd && anchor != to)
        *this = {std::min(anchor, to), std::max(anchor, to)};
    else
        *this = {};
}

// The edit field's keys, pointer, context menu and focus.
#include "base/charset/utf8.h"
#include "base/text/characters.h"
#include "controls/edit/edit.h"
#include "controls/popup/popup_menu.h"

namespace {

// In the menu's order.
enum eMenuCommand { kMenuCut = 10, kMenuCopy = 20, kMenuPaste = 30, kMenuDelete = 40, kMenuSelectAll = 50 };
// Passed to GetString as text ids. The order is not the menu's, so offer takes the command and the
// text separately.
enum eMenuText { kTextCopy, kTextCut, kTextPaste, kTextDelete, kTextSelectAll };

} // namespace

// A run is a stretch of white space, or one without any. These give the ends of the run that holds unit `index`.
int cEditChild::RunStart(int index) const
{
    // The index must name an existing unit, so callers rule out an empty text and the position
    // after the end. In "ab  cd", index 5 gives 4.
    const bool space = IsSpaceWide(m_text[index]);
    while (index > 0 && IsSpaceWide(m_text[index - 1]) == space)
        --index;
    return index;
}

int cEditChild::RunEnd(int index) const
{
    const bool space = IsSpaceWide(m_text[index]);
    // The bound is tested before the unit is read. The result is one past the run: in "ab  cd",
    // index 2 gives 4.
    while (index < Length() && IsSpaceWide(m_text[index]) == space)
        ++index;
    return index;
}

void cEditChild::OnChar(unsigned short character, bool /*shift*/, bool /*ctrl*/, bool /*alt*/)
{
    if (m_readOnly)
        return;
    // The selection goes before the fit is tested, so that typing over selected text works in a
    // full field.
    DeleteSelection();
    if (FitsTyped(character))
        Insert({&character, 1});
}

// A character beyond 16 bits comes as two units, one call each: its first is taken only with room for both, and its
// second only after its first.
bool cEditChild::FitsTyped(unsigned short character) const
{
    // With a limit of 10 and 9 units present, a plain character still fits, but the first half of
    // a pair is refused.
    if (IsHighSurrogate(character))
        return Length() + 2 <= m_maxLength;
    // There is no length test here, because room for this unit was required when the first one was
    // accepted.
    if (IsLowSurrogate(character))
        return m_caret > 0 && IsHighSurrogate(m_text[m_caret - 1]) && !SplitsPair(m_caret);
    return Length() < m_maxLength;
}

// Nothing for a key that does not move the caret.
std::optional<int> cEditChild::CaretAfterKey(int key, bool ctrl) const
{
    switch (key) {
    case kKeyLeft:
        // Gives the unmoved position rather than nothing, so the key still counts as a caret key
        // and, without Shift, drops the selection.
        if (m_caret == 0)
            return m_caret;
        // Words and gaps are separate stops: from the end of "ab  cd", Ctrl+Left goes to 4, then
        // 2, then 0.
        return ctrl ? RunStart(m_caret - 1) : PreviousPosition(m_caret);
    case kKeyRight:
        if (m_caret == Length())
            return m_caret;
        return ctrl ? RunEnd(m_caret) : NextPosition(m_caret);
    case kKeyHome:
    case kKeyUp:
        return 0;
    case kKeyEnd:
    case kKeyDown:
        return Length();
    default:
        return std::nullopt;
    }
}

void cEditChild::OnKeyDown(int key, bool shift, bool ctrl, bool /*alt*/)
{
    // Tests whether there is a position, not its value, so a move to 0 counts too.
    if (const std::optional<int> target = CaretAfterKey(key, ctrl)) {
        // The range starts at the old caret, so it must be selected before m_caret changes.
        if (shift)
            SelectRange(m_caret, *target);
        else
            m_selection = {};
        m_caret = *target;
        Invalidate();
    } else if (key == kKeyEnter) {
        PostCode(kActionEnter);
    } else if (key == kKeyEscape) {
        // The first Escape only drops a selection. The owner hears of the key once nothing is
        // selected.
        if (m_selection.IsEmpty())
            PostCode(kActionEscape);
        else
            ClearSelection();
    } else if (key == kKeyDelete && shift) {
        // Stands before the plain Delete branch, which would otherwise remove the text without
        // cutting it.
        if (!m_readOnly)
            Cut();
    } else if (key == kKeyDelete || key == kKeyBackspace) {
        DeleteByKey(key == kKeyDelete);
    } else if (ctrl) {
        // Catches every remaining key with Ctrl held, so Ctrl+Shift+Insert copies and does not
        // reach the paste below.
        RunShortcut(key);
    } else if (key == kKeyInsert && shift) {
        Paste();
    }
}

void cEditChild::RunShortcut(int key)
{
    if (key == 'C' || key == kKeyInsert)
        Copy();
    else if (key == 'X')
        Cut();
    else if (key == 'V')
        Paste();
    else if (key == 'A')
        SelectAll();
}

void cEditChild::DeleteByKey(bool forward)
{
    // A selection uses up the key press: Delete and Backspace both remove it and leave its
    // neighbours alone.
    if (m_readOnly || DeleteSelection())
        return;
    if (forward)
        Erase(m_caret, NextPosition(m_caret));
    else
        Erase(PreviousPosition(m_caret), m_caret);
}

void cEditChild::OnPointerButton(int x, int y, int button, bool pressed, bool /*ctrl*/, bool /*shift*/)
{
    // The element may be gone when the menu returns. The next test then leaves on the parameter
    // alone, without touching a member.
    if (button == kRightButton && !pressed)
        RunContextMenu({x, y});
    if (button != kLeftButton)
        return;
    if (pressed) {
        // A press starts afresh from the clicked position, and the moves that follow select from
        // there while m_dragging is set.
        m_selection = {};
        m_caret = CharIndexAt(x);
        CapturePointer(false);
    } else {
        ReleasePointer();
    }
    m_dragging = pressed;
    Invalidate();
}

void cEditChild::OnPointerMove(int x, int y)
{
    cChildElement::OnPointerMove(x, y);
    // Without a drag the index equals the caret, so the test below ends the call.
    const int index = m_dragging ? CharIndexAt(x) : m_caret;
    if (index == m_caret)
        return;
    SelectRange(m_caret, index);
    m_caret = index;
    Invalidate();
}

void cEditChild::OnPointerEnter()
{
    cChildElement::OnPointerEnter();
    m_hovered = true;
    Invalidate();
}

void cEditChild::OnPointerLeave()
{
    cChildElement::OnPointerLeave();
    m_hovered = false;
    Invalidate();
}

void cEditChild::OnDoubleClick(int x, int /*y*/)
{
    const int hit = CharIndexAt(x);
    // Emptiness is tested first, since back() needs a unit. A double click beyond trailing white
    // space selects nothing, but beyond a word it selects that word.
    if (m_text.empty() || (hit == Length() && IsSpaceWide(m_text.back())))
        return;
    // A hit after the last unit is moved onto it: in "ab cd", hit 5 becomes 4 and selects 3..5.
    const int index = std::min(hit, Length() - 1);
    m_caret = RunEnd(index);
    SelectRange(RunStart(index), m_caret);
    // Else the slightest move before the release would cut the word short.
    m_dragging = false;
}

void cEditChild::RunContextMenu(sPoint at)
{
    const bool selected = !m_selection.IsEmpty();
    _guardchar<char> clipboard;
    cTextItems items;
    // An impossible command gets no entry in the menu, rather than a disabled one.
    const auto offer = [&](eMenuCommand command, eMenuText text, bool possible) {
        if (possible)
            items[command].text = GetString(text);
    };
    offer(kMenuCopy, kTextCopy, selected);
    offer(kMenuCut, kTextCut, selected && !m_readOnly);
    offer(kMenuDelete, kTextDelete, selected && !m_readOnly);
    // The clipboard is read only for a writable field, and only to learn whether it gives a
    // string.
    offer(kMenuPaste, kTextPaste, !m_readOnly && GetClipboardString(clipboard));
    // Also leaves the command out of an empty field, where 0 < 0 is false.
    offer(kMenuSelectAll, kTextSelectAll, m_selection.Length() < Length());

    const cElementRef self(this);
    const sPoint origin = GetScreenOrigin();
    // Set before the menu opens, because the focus handlers below use it to tell the menu from a
    // real change of focus.
    m_menuOpen = true;
    const int command = TrackPopupAutoSize(this, items, origin.x + at.x, origin.y + at.y, kContextMenuWidth);
    // The field can be destroyed while the menu is up, so no member may be touched before this
    // test.
    if (!self)
        return;
    m_menuOpen = false;
    Invalidate();

    if (command == kMenuCut)
        Cut();
    else if (command == kMenuCopy)
        Copy();
    else if (command == kMenuPaste)
        Paste();
    else if (command == kMenuDelete)
        DeleteSelectionIfWritable();
    else if (command == kMenuSelectAll)
        SelectAll();
}

void cEditChild::TakeFocus(eFocusReason /*reason*/, bool /*ctrl*/, bool /*shift*/)
{
    // The exchange stands on the left so that it runs even while the menu is open. Otherwise the
    // flag would stay set and stop a later focus from selecting all.
    const bool fromMenu = std::exchange(m_menuTookFocus, false) || m_menuOpen;
    if (!fromMenu && m_selectAllOnFocus && !m_readOnly)
        SelectAll();
    Invalidate();
}

void cEditChild::OnFocusLost(bool /*ctrl*/, bool /*shift*/)
{
    // Remembers the cause for a focus that returns after m_menuOpen is cleared. An ordinary loss
    // resets it.
    m_menuTookFocus = m_menuOpen;
    // The menu's commands still need the selection, and the owner is not told of a loss that is
    // only the menu's.
    if (m_menuOpen)
        return;
    ClearSelection();
    PostCode(kActionFocusLost);
}

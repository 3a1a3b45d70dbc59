#pragma once

#include "controls/edit/text_selection.h"
#include "toolkit/element.h"

#include <array>
#include <span>
#include <vector>

// The colour sets of an edit field. The spare one is kept for the owner and never painted.
enum eEditState { kEditNormal, kEditFocused, kEditHovered, kEditDisabled, kEditSpare, kEditStateCount };

// The single-line text field. Positions and lengths count UTF-16 units. It does not announce changes of its text, and
// SetCaption does not touch that. For the GUI thread.
class cEditChild : public cChildElement
{
public:
    static constexpr int kActionEnter = kActionFirstOwn;
    // Only while nothing is selected.
    static constexpr int kActionEscape = kActionFirstOwn + 1;
    static constexpr int kActionFocusLost = kActionFirstOwn + 2;

    cEditChild();

    // ---- The text (edit.cpp)

    // UTF-8 or null. A text beyond the maximum length raises that.
    virtual void SetText(const char* text, int length = -1);
    // Shown while the field is empty and not focused.
    virtual void SetCueText(const char* text) { m_cueText = text; }
    // Never null; valid until the next call.
    const char* GetCaption() override;
    void CopyCaption(char* buffer, int size) override;
    void ClearCaption() override;

    // A separator of 0 leaves the digits ungrouped.
    void SetNumber(int64_t value, bool hexadecimal, char separator);
    int64_t GetNumber();

    // The limit for typing and pasting. Setting it empties the field.
    bool SetCapacity(int maxLength);
    int GetMaxLength() const { return m_maxLength; }

    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool IsReadOnly() const { return m_readOnly; }
    void SetPasswordMode(bool password) { m_password = password; }
    void SetSelectAllOnFocus(bool select) { m_selectAllOnFocus = select; }
    void SetSelectableWhenReadOnly(bool selectable);

    int GetCaret() const { return m_caret; }
    sTextSelection GetSelection() const { return m_selection; }
    void SelectAll();
    // As if the caret had moved so with Shift held.
    void SelectRange(int from, int to);
    void ClearSelection();
    // False when there was nothing to delete.
    bool DeleteSelection();
    bool DeleteSelectionIfWritable();

    void Copy();
    void Cut();
    void Paste();

    void InitStyle() override;
    void OnCreate() override;
    const char* GetStringSection() const override { return "wisp::edit"; }
    bool WantsDoubleBuffer() const override { return true; }
    bool IsNavigationStop() const override { return true; }
    bool RepaintsWholeOnResize() const override { return true; }
    bool WantsArrowKeys() const override { return true; }

    // ---- The look (edit_paint.cpp). An unknown state is ignored, and its colours read as 0.

    // Of all states but the spare one, without a redraw.
    void SetColours(sColour fill, sColour text, sColour frame);
    void SetStateColours(int state, sColour fill, sColour text);
    void SetStateFrameColour(int state, sColour frame);
    sColour GetStateFillColour(int state) const { return ColoursOf(state).fill; }
    sColour GetStateTextColour(int state) const { return ColoursOf(state).text; }
    sColour GetStateFrameColour(int state) const { return ColoursOf(state).frame; }
    void SetSelectionColour(sColour colour) { m_selectionColour = colour; }
    sColour GetSelectionColour() const { return m_selectionColour; }
    void SetInactiveSelectionColour(sColour colour) { m_inactiveSelectionColour = colour; }
    sColour GetInactiveSelectionColour() const { return m_inactiveSelectionColour; }

    void SetFont(cFontObject* font) { m_font = font; }
    void CreateFont(int charWidth, int height, const char* face, bool bold, bool underline, bool italic);
    void CreateCueFont(int charWidth, int height, const char* face, bool bold, bool underline, bool italic);

    // The caret position nearest to x, as the text was last painted.
    int CharIndexAt(int x) const;
    void OnPaint(cCanvas& canvas) override;

    // ---- Input (edit_input.cpp)

    void OnChar(unsigned short character, bool shift, bool ctrl, bool alt) override;
    void OnKeyDown(int key, bool shift, bool ctrl, bool alt) override;
    void OnPointerButton(int x, int y, int button, bool pressed, bool ctrl, bool shift) override;
    void OnPointerMove(int x, int y) override;
    void OnPointerEnter() override;
    void OnPointerLeave() override;
    void OnDoubleClick(int x, int y) override;
    void OnCaptureLost() override { m_dragging = false; }
    void TakeFocus(eFocusReason reason, bool ctrl, bool shift) override;
    void OnFocusLost(bool ctrl, bool shift) override;

private:
    using cUnits = std::span<const unsigned short>;

    static constexpr int kDefaultMaxLength = 256;

    struct sColours {
        sColour fill = 0;
        sColour text = 0;
        sColour frame = 0;
    };

    int Length() const { return static_cast<int>(m_text.size()); }
    bool IsSelectable() const { return !m_readOnly || m_selectableWhenReadOnly; }
    // Whether the position lies between the two halves of a surrogate pair.
    bool SplitsPair(int position) const;
    bool FitsTyped(unsigned short character) const;
    // These step over a surrogate pair as a whole, and stop at the ends of the text.
    int NextPosition(int position) const;
    int PreviousPosition(int position) const;
    void Erase(int begin, int end);
    void Insert(cUnits units);

    sColours ColoursOf(int state) const;
    sColours CurrentColours() const;
    void PaintCue(cCanvas& canvas, sColour fill) const;
    void PaintLine(cCanvas& canvas, const sColours& colours);
    int ScrollToCaret(int caretOffset);

    int RunStart(int index) const;
    int RunEnd(int index) const;
    std::optional<int> CaretAfterKey(int key, bool ctrl) const;
    void RunShortcut(int key);
    void DeleteByKey(bool forward);
    void RunContextMenu(sPoint at);

    std::vector<unsigned short> m_text; // without a terminator
    int m_maxLength = kDefaultMaxLength;
    int m_caret = 0;
    sTextSelection m_selection;
    int m_scroll = 0;            // pixels, never above 0
    std::vector<int> m_unitEnds; // from the start of the text, as last painted
    _guardchar<char> m_cueText;
    _guardchar<char> m_utf8;

    cFontObject* m_font = nullptr;
    cFontObject* m_cueFont = nullptr;
    std::array<sColours, kEditStateCount> m_colours;
    sColour m_selectionColour;
    sColour m_inactiveSelectionColour;

    bool m_menuOpen = false;
    bool m_menuTookFocus = false; // it comes back only after the chosen command has run
    bool m_dragging = false;
    bool m_hovered = false;
    bool m_readOnly = false;
    bool m_password = false;
    bool m_selectAllOnFocus = true;
    bool m_selectableWhenReadOnly = true;
};

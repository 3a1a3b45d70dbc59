// The edit field's text, its selection and the clipboard.
#include "controls/edit/edit.h"

#include "base/charset/utf8.h"
#include "base/text/conversions.h"
#include "base/text/numbers.h"

namespace {

constexpr int kNumberTextSize = 60;

} // namespace

// In the units a, high, low, position 2 splits the pair, while 1 and 3 do not. The range checks
// come first, so a position outside the text, such as -1, gives false.
bool cEditChild::SplitsPair(int position) const
{
    return position > 0 && position < Length() && IsHighSurrogate(m_text[position - 1]) &&
           IsLowSurrogate(m_text[position]);
}

void cEditChild::InitStyle()
{
    cChildElement::InitStyle();
    m_menuOpen = false;
    m_selection = {};
}

void cEditChild::OnCreate()
{
    SetTransparent(false);
    SetCursorShape(kCursorText);
    m_font = GetDefaultFont();
    m_cueFont = GetDefaultItalicFont();
}

void cEditChild::SetText(const char* text, int length)
{
    const _guardchar<unsigned short> wide = WideFromUtf8(text, std::max(length, -1));
    const cUnits units = wide.Span();
    cEditChild::ClearCaption();
    m_text.assign(units.begin(), units.end());
    // Raised, never lowered: a text of 300 units lifts a limit of 256 to 300, and a shorter one
    // later leaves it there. Insert needs the caret within this limit.
    m_maxLength = std::max(m_maxLength, Length());
    Invalidate();
}

const char* cEditChild::GetCaption()
{
    m_utf8.AssignUtf8FromWide(m_text.data(), Length());
    return m_utf8.Text();
}

// Converts straight into the buffer, so a pointer from GetCaption stays valid.
void cEditChild::CopyCaption(char* buffer, int size)
{
    if (buffer && size > 0)
        WideToUtf8Text(m_text.data(), Length(), buffer, size);
}

void cEditChild::ClearCaption()
{
    // It may have been a password.
    std::ranges::fill(m_text, 0);
    m_text.clear();
    m_caret = m_scroll = 0;
    m_selection = {};
}

void cEditChild::SetNumber(int64_t value, bool hexadecimal, char separator)
{
    char text[kNumberTextSize] = {};
    FormatInt64(value, text, sizeof text, hexadecimal, separator);
    SetText(text);
}

int64_t cEditChild::GetNumber()
{
    return ParseInt64(GetCaption());
}

bool cEditChild::SetCapacity(int maxLength)
{
    if (maxLength < 0)
        return false;
    m_maxLength = maxLength;
    // The old text might exceed the new limit.
    cEditChild::ClearCaption();
    return true;
}

void cEditChild::SetSelectableWhenReadOnly(bool selectable)
{
    if (std::exchange(m_selectableWhenReadOnly, selectable) != selectable)
        Invalidate();
}

void cEditChild::SelectAll()
{
    // SelectRange extends an existing selection, so the old one goes first.
    ClearSelection();
    SelectRange(0, Length());
    m_caret = Length();
}

void cEditChild::SelectRange(int from, int to)
{
    // A range that leaves the text is ignored whole, not clipped: in 5 units, 3 to 6 changes
    // nothing.
    if (!IsSelectable() || std::min(from, to) < 0 || std::max(from, to) > Length())
        return;
    m_selection.Extend(from, to);
    Invalidate();
}

void cEditChild::ClearSelection()
{
    m_selection = {};
    Invalidate();
}

// Ignores read-only; DeleteSelectionIfWritable adds that check.
bool cEditChild::DeleteSelection()
{
    if (m_selection.IsEmpty())
        return false;
    Erase(m_selection.begin, m_selection.end);
    return true;
}

bool cEditChild::DeleteSelectionIfWritable()
{
    return !m_readOnly && DeleteSelection();
}

// In the units a, high, low, this leads from 1 to 3, and PreviousPosition from 3 back to 1.
int cEditChild::NextPosition(int position) const
{
    return std::min(position + (SplitsPair(position + 1) ? 2 : 1), Length());
}

int cEditChild::PreviousPosition(int position) const
{
    return std::max(position - (SplitsPair(position - 1) ? 2 : 1), 0);
}

// Needs 0 <= begin <= end <= Length(). The caret lands where the removed text began.
void cEditChild::Erase(int begin, int end)
{
    m_text.erase(m_text.begin() + begin, m_text.begin() + end);
    m_caret = begin;
    ClearSelection();
}

// At the caret. What does not fit is dropped from the end, the old tail first, and never half a pair of surrogates.
void cEditChild::Insert(cUnits units)
{
    // The unit at index room is the first to be dropped. If it is a low surrogate, its high half
    // goes too: with room for 1, a pair inserts nothing.
    if (const size_t room = m_maxLength - m_caret; units.size() > room)
        units = units.first(IsLowSurrogate(units[room]) && room > 0 ? room - 1 : room);
    m_text.insert(m_text.begin() + m_caret, units.begin(), units.end());
    m_caret += static_cast<int>(units.size());
    // With a limit of 5, XY put at position 2 of abcde gives abXYcde, which is cut to abXYc.
    const int kept = SplitsPair(m_maxLength) ? m_maxLength - 1 : m_maxLength;
    m_text.resize(std::min(Length(), kept));
    Invalidate();
}

void cEditChild::Copy()
{
    if (!m_selection.IsEmpty() && !m_password)
        SetClipboardText(Utf8FromWide(&m_text[m_selection.begin], m_selection.Length()).Text());
}

void cEditChild::Cut()
{
    Copy();
    DeleteSelectionIfWritable();
}

void cEditChild::Paste()
{
    _guardchar<char> text;
    // Checked before the selection is deleted, so that it survives when the clipboard gives no
    // text.
    if (m_readOnly || !GetClipboardString(text) || text.IsEmpty())
        return;
    DeleteSelection();
    Insert(WideFromUtf8(text.Text()).Span());
}

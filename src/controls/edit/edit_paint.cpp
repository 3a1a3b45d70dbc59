// The edit field's colours, fonts and painting.
#include "controls/edit/edit.h"
#include "toolkit/theme.h"
#include "toolkit/widgets/clip_scope.h"
#include "toolkit/widgets/setting.h"

namespace {

constexpr unsigned short kBullet = 0x2022;
constexpr int kFrameWidth = 1;
// From the field's edge to the text: the frame, and two pixels so that no letter touches it.
constexpr int kTextMargin = 3;

// Holds theme colour ids, not colours. The constructor looks them up with ThemeColour.
struct sThemeColours {
    int fill, text, frame;
};

// Indexed by the state's number, so the rows must keep the order of the state constants.
constexpr sThemeColours kColoursOfState[kEditStateCount] = {
    {kColourEdit, kColourText, kColourEditFrame},
    {kColourEditFocused, kColourText, kColourEditFocusedFrame},
    {kColourEditHover, kColourText, kColourEditHoverFrame},
    {kColourEditDisabled, kColourDisabledText, kColourEditDisabledFrame},
    {kColourEditSpare, kColourText, kColourEditSpareFrame},
};

// The state setters and ColoursOf take a plain int, so they check it here before using it as an
// index.
bool IsState(int state)
{
    return state >= 0 && state < kEditStateCount;
}

// Selects the font, and gives the box of a line in the middle of a field of that height.
sRect SelectLineFont(cCanvas& canvas, cFontObject* font, int fieldHeight)
{
    canvas.SelectFont(font);
    sSize size;
    canvas.MeasureText("W", -1, size);
    return {kTextMargin, (fieldHeight - size.height) / 2, 0, size.height};
}

} // namespace

cEditChild::cEditChild()
    : m_selectionColour(ThemeColour(kColourEditSelection)),
      m_inactiveSelectionColour(ThemeColour(kColourInactiveSelection))
{
    SetDoubleBuffered(true);
    // The theme's colours are copied once, so a later change of theme does not reach these entries
    // by itself.
    for (int state = 0; state < kEditStateCount; ++state) {
        const auto [fill, text, frame] = kColoursOfState[state];
        m_colours[state] = {ThemeColour(fill), ThemeColour(text), ThemeColour(frame)};
    }
}

void cEditChild::SetColours(sColour fill, sColour text, sColour frame)
{
    // The count stops before kEditSpare, whose colours stay as they are. Nothing is redrawn here.
    std::fill_n(m_colours.begin(), kEditSpare, sColours{fill, text, frame});
}

void cEditChild::SetStateColours(int state, sColour fill, sColour text)
{
    if (!IsState(state))
        return;
    // Kept in a variable so that both settings are stored. Joined directly by ||, a new fill would
    // skip the text colour.
    const bool newFill = ChangeSetting(m_colours[state].fill, fill);
    if (ChangeSetting(m_colours[state].text, text) || newFill)
        Invalidate();
}

void cEditChild::SetStateFrameColour(int state, sColour frame)
{
    if (IsState(state) && ChangeSetting(m_colours[state].frame, frame))
        Invalidate();
}

cEditChild::sColours cEditChild::ColoursOf(int state) const
{
    return IsState(state) ? m_colours[state] : sColours{};
}

// The focus decides the inside, and the pointer the frame.
cEditChild::sColours cEditChild::CurrentColours() const
{
    if (!IsEnabled())
        return m_colours[kEditDisabled];
    // Focus wins over hover here. A focused field under the pointer thus has the focused fill and
    // text with the hover frame set below.
    sColours colours = m_colours[HasFocus() ? kEditFocused : m_hovered ? kEditHovered : kEditNormal];
    if (m_hovered)
        colours.frame = m_colours[kEditHovered].frame;
    return colours;
}

void cEditChild::CreateFont(int charWidth, int height, const char* face, bool bold, bool underline, bool italic)
{
    // Does not redraw. The next paint measures the text again with the new font.
    m_font = GetFont(charWidth, height, face, bold, underline, italic);
}

void cEditChild::CreateCueFont(int charWidth, int height, const char* face, bool bold, bool underline, bool italic)
{
    m_cueFont = GetFont(charWidth, height, face, bold, underline, italic);
}

int cEditChild::CharIndexAt(int x) const
{
    // Turns the field's x into an offset from the start of the text. m_scroll is 0 or negative, so
    // subtracting it adds the part scrolled out on the left.
    const int offset = x - m_scroll - kTextMargin;
    // The unit ends date from the last paint, and the text may have grown or shrunk since.
    const int painted = std::min(Length(), static_cast<int>(m_unitEnds.size()));
    // Finds the unit under the offset and picks its nearer edge. For a unit from 10 to 20, offset
    // 16 gives the position after it, while 14 and the exact middle 15 give the one before. An
    // offset left of the text gives 0.
    for (int index = 0, start = 0; index < painted; start = m_unitEnds[index++])
        if (const int end = m_unitEnds[index]; end > offset)
            return end - offset < offset - start ? NextPosition(index) : PreviousPosition(index + 1);
    return Length();
}

void cEditChild::OnPaint(cCanvas& canvas)
{
    const sColours colours = CurrentColours();
    canvas.FillRect({0, 0, GetWidth(), GetHeight()}, colours.fill, colours.frame);
    // Text scrolled to the left or running past the right edge must not paint over the frame.
    const cClipScope inside(canvas,
                            {kFrameWidth, kFrameWidth, GetWidth() - 2 * kFrameWidth, GetHeight() - 2 * kFrameWidth});
    // An empty field with the focus takes this branch too, because PaintLine draws the caret. The
    // cue therefore shows only without the focus.
    if (HasFocus() || !m_text.empty())
        PaintLine(canvas, colours);
    else if (!m_cueText.IsEmpty())
        PaintCue(canvas, colours.fill);
}

void cEditChild::PaintCue(cCanvas& canvas, sColour fill) const
{
    const sRect line = SelectLineFont(canvas, m_cueFont, GetHeight());
    canvas.SetTextColours(ThemeColour(kColourCueText), fill);
    canvas.DrawText(line.x, line.y, false, m_cueText.text, -1);
}

void cEditChild::PaintLine(cCanvas& canvas, const sColours& colours)
{
    // One bullet for each unit, so the caret, the selection and the unit ends use the same indices
    // for a password as for plain text.
    const std::vector<unsigned short> bullets(m_password ? m_text.size() : 0, kBullet);
    const unsigned short* const units = m_password ? bullets.data() : m_text.data();
    const sRect line = SelectLineFont(canvas, m_font, GetHeight());
    // Entry i will hold where unit i ends, measured from the start of the text. With ends 8, 14
    // and 22, unit 2 starts at 14. CharIndexAt reads these until the next paint.
    m_unitEnds.assign(m_text.size(), 0);
    if (!m_text.empty())
        canvas.GetCharPositionsW(units, Length(), m_unitEnds.data());
    const auto offsetOf = [&](int index) { return index > 0 ? m_unitEnds[index - 1] : 0; };
    // Must come before the drawing, since it may change m_scroll, which each piece adds to its x.
    const int caretX = ScrollToCaret(offsetOf(m_caret));

    const auto draw = [&](int begin, int end, sColour text, sColour background) {
        if (begin >= end)
            return;
        canvas.SetTextColours(text, background);
        canvas.DrawTextW(line.x + m_scroll + offsetOf(begin), line.y, false, units + begin, end - begin);
    };
    // The line is drawn in up to three pieces: with 2..5 of 8 units selected, 0..2, 2..5 and 5..8.
    // With the default empty selection, only the last one draws.
    draw(0, m_selection.begin, colours.text, colours.fill);
    // While the context menu is open the selection keeps its active colours, although the focus
    // may be with the menu.
    if (HasFocus() || m_menuOpen)
        draw(m_selection.begin, m_selection.end, ThemeColour(kColourEditSelectedText), m_selectionColour);
    else
        draw(m_selection.begin, m_selection.end, colours.text, m_inactiveSelectionColour);
    draw(m_selection.end, Length(), colours.text, colours.fill);

    if (HasFocus() && IsEnabled() && IsSelectable()) {
        canvas.SetPen(colours.text, 1);
        canvas.DrawLine({caretX, line.y}, {caretX, line.y + line.height});
    }
}

// Keeps the caret in view, with some text before it, and gives its x: where the character after it starts, since the
// text is drawn from kTextMargin.
int cEditChild::ScrollToCaret(int caretOffset)
{
    // Reads m_scroll on each call, so the steps below see one another's changes.
    const auto caretX = [&] { return caretOffset + m_scroll + kTextMargin; };
    if (m_caret == 0)
        m_scroll = 0;
    // Scrolls by just the excess. With a width of 100 and a caret offset of 120, the caret's x is
    // 123, the scroll becomes -26 and x becomes 97.
    m_scroll += std::min(GetWidth() - kTextMargin - caretX(), 0);
    // Near the left edge it scrolls back by a quarter of the width, or further if the caret would
    // still be outside. With width 100, scroll -26 and offset 20, x is -3, the scroll becomes -1
    // and x 22. The limit of 0 keeps the text from leaving its left margin.
    if (caretX() < GetWidth() / 8)
        m_scroll = std::min(m_scroll + std::max(kFrameWidth - caretX(), GetWidth() / 4), 0);
    return caretX();
}

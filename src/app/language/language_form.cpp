/*
 * Runs a modal form that lists languages in a grid and returns the one the user confirms.
 * Selecting a cell switches the interface language at once, and the form then fetches its texts
 * again. Grid, link and button report to OnAction, while Return and Escape arrive in KeyDown.
 * Confirm ends the form with the language's id plus 1, which ShowLanguageSelection takes off
 * again.
 */
#include "app/language/language_form.h"

#include "app/core/language_list.h"
#include "app/forms/run_form.h"
#include "app/language/app_language.h"
#include "app/look/buttons.h"
#include "app/look/colours.h"
#include "app/look/fonts.h"
#include "app/look/painting.h"
#include "controls/dialogs/message_form.h"
#include "lang/library.h"
#include "system/process/desktop_open.h"
#include "toolkit/widgets/link_element.h"
#include "toolkit/widgets/panel.h"
#include "toolkit/widgets/simple_grid.h"

namespace {

// Ids within the section zera::langs, counted from 0, so their order has to match the texts there.
enum eText { kTextTitle, kTextSubtitle, kTextStart, kTextAskCancel, kTextOtherLanguages };

constexpr sSize kOwnedSize{380, 370};
constexpr sSize kOwnerlessSize{400, 370};
constexpr int kTitleTop = 25;
constexpr int kSubtitleTop = 55;
constexpr sPoint kLinkPosition{15, 335};
constexpr int kCellHeight = 30;

constexpr sColour kSelectedFill = 0xF4E8DD;
constexpr sColour kSelectedFrame = 0xDFCAB7;
constexpr sColour kLinkText = 0xA03030;

// The form ends with this, or else with the language's id plus 1.
constexpr int kCancelled = 0;

class cLangsGrid : public cSimpleGridChild
{
public:
    void SetLanguages(const _chainlist<int>& languages) { m_languages.assign(languages.begin(), languages.end()); }
    void SelectLanguage(int language);
    int GetSelectedLanguage() const
    {
        // A cell's number is its index in m_languages, so the grid must not be without a selection
        // when the index is used.
        return GetSelectedCell() == kNoCell ? kLangNone : m_languages[GetSelectedCell()];
    }

    void PaintCell(cCanvas& canvas, int cell, bool selected) override;
    // As wide as the client area, which keeps the languages in a single column.
    int GetCellWidth() const override { return GetClientRect().width; }
    int GetCellHeight() const override { return kCellHeight; }
    int GetCellCount() const override { return static_cast<int>(m_languages.size()); }
    int GetSpacing() const override { return 0; }
    int GetMaxColumnGap(int, int, int) const override { return 0; }

private:
    std::vector<int> m_languages;
};

void cLangsGrid::SelectLanguage(int language)
{
    // A language that is not in the list leaves the selection as it is. If one is listed twice,
    // its first cell is taken.
    if (const auto found = std::ranges::find(m_languages, language); found != m_languages.end()) {
        SetSelectedCell(static_cast<int>(found - m_languages.begin()), false);
        EnsureCellVisible(GetSelectedCell());
    }
}

void cLangsGrid::PaintCell(cCanvas& canvas, int cell, bool selected)
{
    const sRect area{0, 0, GetCellWidth(), kCellHeight};
    const sColour fill = selected ? kSelectedFill : kWhite;
    // An unselected cell has a frame in the colour of its fill, so no frame shows.
    canvas.FillRect(area, fill, selected ? kSelectedFrame : kWhite);
    if (SelectTextStyle(canvas, GetTitleFont(), kFormText, fill))
        DrawCentredText(canvas, area, GetLanguageName(m_languages[cell]));
}

class cLangSelectionForm : public cChildElement
{
public:
    cLangSelectionForm(const _chainlist<int>& languages, int preselected, const char* codename)
        : m_preselected(preselected), m_codename(codename)
    {
        m_grid.SetLanguages(languages);
    }

    const char* GetStringSection() const override { return "zera::langs"; }
    bool WantsDoubleBuffer() const override { return true; }
    void OnCreate() override;
    void OnPaint(cCanvas& canvas) override;
    bool OnAction(cChildElement* sender, cChildAction* action) override;
    bool KeyDown(int key, bool shift, bool ctrl, bool alt) override;

private:
    void ShowTexts();
    void PaintLine(cCanvas& canvas, eText text, cFontObject* font, int top) const;
    void FollowSelection();
    void Confirm();
    void AskCancel();

    cPanelChild m_listPanel;
    cLangsGrid m_grid;
    cLinkElement m_link;
    cWZIButton m_start;
    const int m_preselected;
    const _guardchar<char> m_codename;
};

void cLangSelectionForm::OnCreate()
{
    // Negative values count from the parent's far edge. In a form 380 wide the list is 380 - 31 =
    // 349 wide and ends at 15 + 349 = 364; the start button begins at 380 - 116 = 264 and also
    // ends at 364.
    AddChild(&m_listPanel, 15, 85, -31, 230);
    m_listPanel.SetColours(kWhite, kListFrame);
    m_listPanel.AddChild(&m_grid, 8, 10, -17, -21);
    // The cells shrink beside a vertical bar, so they never need a horizontal one.
    m_grid.SetContentWidth(0);
    m_grid.SetBackgroundColour(kWhite);
    m_grid.Relayout(false);
    // Comes after the relayout, because bringing the cell into view depends on the layout.
    m_grid.SelectLanguage(m_preselected);
    // Tab reaches the link before the button to its right.
    AttachChild(&m_link, kLinkPosition.x, kLinkPosition.y, 1, 1);
    AddChild(&m_start, -116, 330, 100, 26);
    m_link.SetColours(kLinkText, kFormGrey, kFormGrey);
    // Gives the link its real size in place of the 1 by 1 it was attached with, or hides it.
    ShowTexts();
    m_grid.Focus();
}

// Runs on creation and again after each change of language. Only the button and the link hold
// their texts; title and subtitle are fetched while painting.
void cLangSelectionForm::ShowTexts()
{
    m_start.SetCaption(GetString(kTextStart), -1, false);

    const char* const link = GetString(kTextOtherLanguages);
    // Without a codename there is no package whose list could be opened. A text that begins with
    // '-' turns the link off for that language.
    if (m_codename.IsEmpty() || !link || *link == '-') {
        m_link.Hide(false);
        return;
    }
    // Font and text must be set before measuring, as both can change with the language and the
    // link's rectangle follows their size.
    m_link.SetFont(GetDefaultUnderlineFont());
    m_link.SetText(link, eTextAlign::Left, false);
    sSize size;
    m_link.GetPreferredSize(size);
    m_link.SetRect(kLinkPosition.x, kLinkPosition.y, size.width, size.height);
    m_link.Show(false);
}

void cLangSelectionForm::OnPaint(cCanvas& canvas)
{
    FillCanvas(canvas, kFormGrey);
    PaintLine(canvas, kTextTitle, GetHeadlineFont(), kTitleTop);
    PaintLine(canvas, kTextSubtitle, GetSmallFont(), kSubtitleTop);
}

void cLangSelectionForm::PaintLine(cCanvas& canvas, eText text, cFontObject* font, int top) const
{
    if (SelectTextStyle(canvas, font, kFormText, kFormGrey))
        DrawCentredText(canvas, {0, top, GetWidth(), 0}, GetString(text));
}

bool cLangSelectionForm::OnAction(cChildElement* sender, cChildAction* action)
{
    // Compares the sender as well as the code, because the link and the button both send
    // kActionPlain.
    const auto is = [&](const cChildElement& element, int code) { return sender == &element && action->code == code; };
    if (is(m_grid, cLangsGrid::kActionCellSelected))
        FollowSelection();
    else if (is(m_grid, cLangsGrid::kActionCellActivated) || is(m_start, kActionPlain))
        Confirm();
    else if (is(m_link, kActionPlain))
        OpenLinkWithDesktop(GetLanguageListUrl(m_codename.Text()).Text());
    else
        return cChildElement::OnAction(sender, action);
    return true;
}

bool cLangSelectionForm::KeyDown(int key, bool shift, bool ctrl, bool alt)
{
    // Only plain Escape and Return are handled here; with a modifier they go to the base class
    // like other keys.
    if (shift || ctrl || alt || (key != kKeyEscape && key != kKeyEnter))
        return cChildElement::KeyDown(key, shift, ctrl, alt);
    // The link opens by Return as by a click.
    if (key == kKeyEnter && FocusedTakesReturnKey())
        return cChildElement::KeyDown(key, shift, ctrl, alt);
    key == kKeyEscape ? AskCancel() : Confirm();
    return true;
}

void cLangSelectionForm::FollowSelection()
{
    const int language = m_grid.GetSelectedLanguage();
    // Selecting the current language again, as when the form opens on it, needs no new texts.
    if (language >= kLanguageCount || language == GetCurrentLanguage())
        return;
    SetUILanguage(language);
    ShowTexts();
    // Title and subtitle are drawn by OnPaint, so they change only with a repaint.
    Invalidate();
}

void cLangSelectionForm::Confirm()
{
    // The added 1 keeps language 0 apart from kCancelled: 0 ends the form with 1, and 4 with 5. An
    // id outside the range leaves the form open.
    if (const int language = m_grid.GetSelectedLanguage(); language < kLanguageCount)
        EndModal(language + 1);
}

void cLangSelectionForm::AskCancel()
{
    // A refusal leaves the form open with its selection unchanged.
    if (AskConfirm(this, GetString(kTextAskCancel)))
        EndModal(kCancelled);
}

} // namespace

int ShowLanguageSelection(const _chainlist<int>& languages, int preselected, const char* codename, cChildElement* owner)
{
    // Unlike AskForLanguage, this returns a single language without making it the interface
    // language.
    if (languages.Count() < 2)
        return languages.IsEmpty() ? kLangNone : *languages.begin();
    const int result = RunForm(owner, "", owner ? kOwnedSize : kOwnerlessSize,
                               std::make_unique<cLangSelectionForm>(languages, preselected, codename));
    // Both a cancel, 0, and a form that got no window, -1, become kLangNone.
    return result > kCancelled ? result - 1 : kLangNone;
}

#include "controls/dialogs/message_form.h"

#include "base/charset/utf8.h"
#include "controls/dialogs/button_row.h"
#include "controls/theme_pictures.h"
#include "controls/tool_bar/tool_bar.h"
#include "toolkit/widgets/custom_form.h"
#include "toolkit/widgets/static_element.h"

#include <algorithm>
#include <climits>
#include <list>
#include <string>
#include <vector>

namespace {

enum eText { kTextOk, kTextYes, kTextNo };
enum eButton { kAcceptButton = 1, kRefuseButton = 2 };

constexpr int kAccepted = 1;
constexpr int kRefused = 0;

constexpr sSize kEmptyFormSize{30, 105};
constexpr int kOneLineFormHeight = 115;
constexpr int kMargin = 5;
constexpr sRect kIconRect{kMargin, 0, 33, 29};
// What the icon takes of the first line.
constexpr int kIconRoom = 37;
constexpr int kSecondLineTop = 42;
constexpr int kLinePadding = 2;
constexpr double kLineSpacing = 1.5;
// What the window manager's frame may add to the form's width.
constexpr int kWindowFrameRoom = 20;

// The bytes of the longest start of the line, but at least one character, that is no wider than the room: all of them
// when the line fits, or cannot be measured.
size_t FittingLength(cChildElement& owner, std::string_view line, cFontObject* font, int room)
{
    const auto fits = [&](size_t end) {
        sSize size;
        return !owner.MeasureText(std::string(line.substr(0, end)).c_str(), size, font) || size.width <= room;
    };
    const std::vector<size_t> ends = Utf8CharacterEnds(line);
    if (ends.empty() || fits(line.size()))
        return line.size();
    return *(std::ranges::partition_point(ends.begin() + 1, ends.end(), fits) - 1);
}

// Where a line breaks whose first `fits` bytes fit the room: after the last '/' or at the last blank there, whichever
// comes later, as a path or a sentence reads best; or else between characters.
size_t BreakPoint(std::string_view line, size_t fits)
{
    // A blank right after the part that fits may take the break too.
    const size_t blank = line.substr(0, fits + 1).rfind(' ');
    const size_t slash = line.substr(0, fits).rfind('/');
    const size_t atBlank = blank == std::string_view::npos ? 0 : blank;
    const size_t afterSlash = slash == std::string_view::npos ? 0 : slash + 1;
    const size_t best = std::max(atBlank, afterSlash);
    return best > 0 ? best : fits;
}

// The pieces of a line that is wider than the room, without the blanks at which it broke.
std::vector<std::string_view> BreakToRoom(cChildElement& owner, std::string_view line, cFontObject* font, int room)
{
    std::vector<std::string_view> pieces;
    for (size_t fits; !line.empty() && (fits = FittingLength(owner, line, font, room)) < line.size();) {
        const size_t end = BreakPoint(line, fits);
        pieces.push_back(line.substr(0, end));
        line.remove_prefix(end);
        if (line.starts_with(' '))
            line.remove_prefix(1);
    }
    pieces.push_back(line);
    return pieces;
}

class cMessageForm : public cCustomForm
{
public:
    cMessageForm(eMessageIcon icon, eMessageButtons buttons) : m_iconKind(icon), m_buttonSet(buttons) {}

    // Gives the form's size. It has no window yet, so the owner measures.
    sSize SetText(std::string_view text, cChildElement& owner);

    const char* GetStringSection() const override { return "wisp::messages"; }
    void OnCreate() override;
    bool OnAction(cChildElement* sender, cChildAction* action) override;
    bool OnOK() override { return End(kAccepted); }
    bool OnCancel() override { return End(kRefused); }

private:
    struct cStrTokenItem {
        _guardchar<char> text;
        cStaticElement label;
        bool bold = false; // the first line, which a narrow screen may break
    };

    void AddLine(std::string_view line, bool first, cChildElement& owner, int room, int& widest);

    void AttachLabel(cStaticElement& label, const sRect& rect);
    void AttachLines();
    void AttachButtons();
    void FocusFirstButton();
    bool End(int result);

    const eMessageIcon m_iconKind;
    const eMessageButtons m_buttonSet;
    cStaticElement m_icon;
    cToolBarChild m_buttons;
    std::list<cStrTokenItem> m_lines;
    int m_lineHeight = 0;
};

// Lines are not wrapped, but none makes the form wider than the screen's work area.
sSize cMessageForm::SetText(std::string_view text, cChildElement& owner)
{
    if (text.empty())
        return kEmptyFormSize;
    sSize area;
    const int room = owner.GetWorkAreaSize(area) ? area.width - kEmptyFormSize.width - kWindowFrameRoom : INT_MAX;
    int widest = 0;
    for (bool first = true; !text.empty(); first = false) {
        const std::string_view line = text.substr(0, text.find('\n'));
        text.remove_prefix(std::min(line.size() + 1, text.size()));
        AddLine(line, first, owner, room, widest);
    }
    const int furtherLines = static_cast<int>(m_lines.size()) - 1;
    return {widest + kEmptyFormSize.width,
            static_cast<int>(furtherLines * m_lineHeight * kLineSpacing) + kOneLineFormHeight};
}

void cMessageForm::AddLine(std::string_view line, bool first, cChildElement& owner, int room, int& widest)
{
    cFontObject* const font = first ? owner.GetDefaultBoldFont() : owner.GetDefaultFont();
    for (const std::string_view piece : BreakToRoom(owner, line, font, room - (first ? kIconRoom : 0))) {
        cStrTokenItem& item = m_lines.emplace_back();
        item.text = std::string(piece).c_str();
        item.bold = first;
        sSize size;
        owner.MeasureText(item.text.text, size, font);
        widest = std::max(widest, size.width + (&item == &m_lines.front() ? kIconRoom : 0));
        m_lineHeight = std::max(m_lineHeight, size.height);
    }
}

void cMessageForm::OnCreate()
{
    cCustomForm::OnCreate();
    InitStyle();
    AttachLines();
    AttachButtons();
    FocusFirstButton();
    AttachLabel(m_icon, kIconRect);
    if (m_iconKind < eMessageIcon::None)
        m_icon.SetPicture(ThemeImage(kImageInformation + static_cast<int>(m_iconKind)), true);
}

void cMessageForm::AttachLabel(cStaticElement& label, const sRect& rect)
{
    GetClientPanel()->AttachChild(&label, rect.x, rect.y, rect.width, rect.height);
    label.SetBackgroundColour(ThemeColour(kColourPanel));
    label.SetFrameColour(ThemeColour(kColourPanel));
}

void cMessageForm::AttachLines()
{
    const int width = GetClientPanel()->GetClientRect().width - 2 * kMargin;
    const int height = m_lineHeight + kLinePadding;
    int y = kSecondLineTop;
    for (auto& [text, label, bold] : m_lines) {
        if (&label == &m_lines.front().label) {
            AttachLabel(label, {kMargin + kIconRoom, (kIconRect.height - m_lineHeight) / 2, width - kIconRoom, height});
        } else {
            AttachLabel(label, {kMargin, y, width, height});
            y += static_cast<int>(m_lineHeight * kLineSpacing);
        }
        if (bold) {
            label.SetFont(GetDefaultBoldFont());
            label.SetTextColour(ThemeColour(kColourMessageTitle));
        }
        label.SetText(text.text, eTextAlign::Left, true);
    }
}

void cMessageForm::AttachButtons()
{
    AttachButtonRow(*this, m_buttons, &ThemePictures());
    if (m_buttonSet == eMessageButtons::Ok) {
        m_buttons.SetButton(kAcceptButton, GetString(kTextOk), kImageAccept);
    } else if (m_buttonSet == eMessageButtons::YesNo) {
        m_buttons.SetButton(kAcceptButton, GetString(kTextYes), kImageAccept);
        m_buttons.SetButton(kRefuseButton, GetString(kTextNo), kImageCancel);
    }
    PlaceButtonRow(*this, m_buttons);
}

// Return and space press the focused button, so one shows the focus from the start: Ok or Yes, which Return answered
// before any button had the focus.
void cMessageForm::FocusFirstButton()
{
    if (cButtonChild* const button = m_buttons.GetButton(kAcceptButton))
        button->Focus();
}

bool cMessageForm::OnAction(cChildElement* sender, cChildAction* action)
{
    if (const std::optional<int> button = m_buttons.ClickedButton(sender, action))
        return *button == kAcceptButton ? OnOK() : OnCancel();
    return cCustomForm::OnAction(sender, action);
}

bool cMessageForm::End(int result)
{
    EndModal(result);
    return true;
}

} // namespace

namespace {

// `open` points at the form while it is shown.
int RunMessageBox(cChildElement* owner, const char* text, const char* caption, eMessageCaption captionId,
                  eMessageIcon icon, eMessageButtons buttons, cChildElement*& open)
{
    if (!owner || !text)
        return kRefused;
    auto form = std::make_unique<cMessageForm>(icon, buttons);
    if (!caption)
        caption = form->GetStringVia(owner, static_cast<int>(captionId));
    const sSize size = form->SetText(text, *owner);
    open = form.get();
    const int result = owner->RunModal(caption, size.width, size.height, std::move(form), false);
    open = nullptr;
    return result == kAccepted;
}

} // namespace

int ShowMessageBox(cChildElement* owner, const char* text, const char* caption, eMessageCaption captionId,
                   eMessageIcon icon, eMessageButtons buttons)
{
    cChildElement* open = nullptr;
    return RunMessageBox(owner, text, caption, captionId, icon, buttons, open);
}

bool cWithdrawableQuestion::Ask(cChildElement* owner, const char* text)
{
    return RunMessageBox(owner, text, nullptr, eMessageCaption::Confirm, eMessageIcon::Warning, eMessageButtons::YesNo,
                         m_open) == kAccepted;
}

void cWithdrawableQuestion::Withdraw()
{
    if (m_open)
        m_open->EndModal(kRefused);
}

int ShowInfoMessage(cChildElement* owner, const char* text, const char* caption)
{
    return ShowMessageBox(owner, text, caption, eMessageCaption::Information, eMessageIcon::Information,
                          eMessageButtons::Ok);
}

int ShowWarningMessage(cChildElement* owner, const char* text, const char* caption)
{
    return ShowMessageBox(owner, text, caption, eMessageCaption::Warning, eMessageIcon::Warning, eMessageButtons::Ok);
}

int ShowErrorMessage(cChildElement* owner, const char* text, const char* caption)
{
    return ShowMessageBox(owner, text, caption, eMessageCaption::Error, eMessageIcon::Error, eMessageButtons::Ok);
}

bool AskConfirm(cChildElement* owner, const char* text, const char* caption)
{
    return ShowMessageBox(owner, text, caption, eMessageCaption::Confirm, eMessageIcon::Confirmation,
                          eMessageButtons::YesNo);
}

bool AskConfirmWarning(cChildElement* owner, const char* text, const char* caption)
{
    return ShowMessageBox(owner, text, caption, eMessageCaption::Confirm, eMessageIcon::Warning,
                          eMessageButtons::YesNo);
}

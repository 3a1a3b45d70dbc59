#include "app/wizard/target_page.h"

#include "app/core/install/install_context.h"
#include "app/language/app_language.h"
#include "app/look/colours.h"
#include "app/look/fonts.h"
#include "app/look/name_fitting.h"
#include "app/look/painting.h"
#include "app/wizard/wizard_look.h"
#include "controls/dialogs/folder_choose.h"
#include "controls/dialogs/message_form.h"
#include "system/files/file_system.h"
#include "xwin/ui_fonts.h"

namespace {

enum eText {
    kTextBrowse,
    kTextDialogTitle,
    kTextIntroduction,
    kTextSizeLine,
    kTextBelowOneMegabyte,
    kTextMegabytes,
    kTextExplanation,
    kTextBadPath,
    kTextForeignFile,
    kTextSpecialObject,
    kTextCannotWrite,
    kTextCannotRead,
    kTextSpaceUnknown,
    kTextSpaceLacking,
};

constexpr int kMargin = 20;
constexpr int kMaxPathLength = 32768;
constexpr uint64_t kMegabyte = 1 << 20;
constexpr sColour kFolderFrame = 0x9B6D18;
constexpr sColour kIntroductionText = 0x8E5535;

eText MessageOf(eStartResult result)
{
    switch (result) {
    case eStartResult::ForeignFile:
        return kTextForeignFile;
    case eStartResult::SpecialObject:
        return kTextSpecialObject;
    case eStartResult::CannotWrite:
        return kTextCannotWrite;
    case eStartResult::CannotRead:
        return kTextCannotRead;
    default:
        return kTextBadPath;
    }
}

} // namespace

void cFileSelectPanel::InitStyle()
{
    cChildElement::InitStyle();
    AddChild(&m_folder, kMargin, 70, -131, 26);
    m_folder.SetReadOnly(true);
    m_folder.SetCapacity(kMaxPathLength);
    // The darker frame shows the focus.
    m_folder.SetColours(kWhite, kFormText, kListFrame);
    m_folder.SetStateFrameColour(kEditFocused, kFolderFrame);
    m_folder.SetStateFrameColour(kEditHovered, kFolderFrame);
    m_folder.SetFont(GetTextFont());
    AddChild(&m_browse, -101, 70, 80, 26);
}

void cFileSelectPanel::Prepare(cInstallContext& context)
{
    m_context = &context;
    m_browse.SetCaption(GetString(kTextBrowse), -1, false);
    m_folder.SetText(context.ProposeTargetFolder().Text());
}

bool cFileSelectPanel::Validate()
{
    const _guardchar<char> folder = m_folder.GetCaption();
    if (!m_context || folder.IsEmpty()) {
        m_folder.Focus();
        return false;
    }
    const eStartResult result = m_context->ChooseTargetFolder(folder.text);
    if (result != eStartResult::Ready && result != eStartResult::BadPackage)
        ShowErrorMessage(this, FormatText(GetString(MessageOf(result)), m_context->failurePath.Text()).text);
    return result == eStartResult::Ready;
}

void cFileSelectPanel::OnPaint(cCanvas& canvas)
{
    FillCanvas(canvas, kWhite);
    canvas.DrawPicture(kMargin, kMargin, GetFolderPicture());
    if (!m_context)
        return;

    const eTextAlign align = RequestUIFaceForLanguage();
    const char* const name = m_context->GetString(kNameKey);
    if (name && SelectTextStyle(canvas, GetTextFont(), kIntroductionText, kWhite)) {
        const sRect room = IntroductionRoom(GetWidth());
        const auto text = FitNameInSentence(canvas, {room.width, room.height}, 0, GetString(kTextIntroduction), name);
        canvas.DrawTextEx(room.x, room.y, room.width, room.height, align, 0, text.Text(), nullptr, false);
    }

    SelectTextStyle(canvas, GetSmallFont(), kFormText, kWhite);
    const int width = GetWidth() - 2 * kMargin;
    canvas.DrawTextInRect(kMargin, 110, width, 18, eTextAlign::Left, false, 0, 0, SizeLine().Text());
    canvas.DrawTextEx(kMargin, 140, width, GetHeight() - 100, align, 0, GetString(kTextExplanation), nullptr, false);
}

_guardchar<char> cFileSelectPanel::SizeLine() const
{
    const uint64_t bytes = m_context->installSize;
    const long long megabytes = (bytes + kMegabyte - 1) / kMegabyte;
    const _guardchar<char> size =
        FormatText(GetString(bytes < kMegabyte ? kTextBelowOneMegabyte : kTextMegabytes), megabytes);
    return FormatText(GetString(kTextSizeLine), size.Text());
}

bool cFileSelectPanel::OnAction(cChildElement* sender, cChildAction* action)
{
    if (sender != &m_browse || action->code != kActionPlain)
        return cChildElement::OnAction(sender, action);
    Browse();
    return true;
}

void cFileSelectPanel::Browse()
{
    _guardchar<char> folder = m_folder.GetCaption();
    if (!m_context || !ShowFolderChooseDialog(this, GetString(kTextDialogTitle), folder))
        return;
    uint64_t total = 0;
    uint64_t available = 0;
    if (!GetDiskSpace(folder.Text(), total, available))
        ShowErrorMessage(this, GetString(kTextSpaceUnknown));
    else if (available < m_context->installSize)
        ShowErrorMessage(this, GetString(kTextSpaceLacking));
    else
        m_folder.SetText(folder.Text());
}

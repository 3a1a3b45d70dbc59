#include "app/wizard/finish_page.h"

#include "app/core/install/install_context.h"
#include "app/language/app_language.h"
#include "app/look/colours.h"
#include "app/look/fonts.h"
#include "app/look/name_fitting.h"
#include "app/look/painting.h"
#include "system/files/file_system.h"
#include "system/process/command_line.h"
#include "system/process/desktop_open.h"

namespace {

// The explanations of the job's failures follow the error title, in their order; that of a file kept for another
// package's record, and that of a target that another program took meanwhile, follow the way to start the programs.
enum eText {
    kTextSuccess,
    kTextError,
    kTextHowToStart = 13,
    kTextKeptForAnotherRecord,
    kTextFilePutMeanwhile,
    kTextFolderPutMeanwhile,
    kTextLinkPutMeanwhile,
    kTextOtherPutMeanwhile,
};

constexpr sColour kErrorText = 0x4040A0;
constexpr int kMessageTop = 40;
constexpr int kFirstBoxTop = 110;
constexpr int kBoxPitch = 25;
constexpr int kBottomMargin = 20;

// The program's path is never split, whatever it holds.
void StartRunItem(const sVUZUVRunItem& item)
{
    const char* const program = item.program.Text();
    if (item.arguments.IsEmpty()) {
        if (GetPathType(program) != ePathType::None)
            OpenWithDesktop(program);
        return;
    }
    _guardchar<char> storage;
    _typebuf<const char*> arguments;
    SplitCommandLine(item.arguments.text, storage, arguments, false);
    std::vector<const char*> words{program};
    words.insert(words.end(), arguments.Span().begin(), arguments.Span().end());
    RunProgram(words, true);
}

// What another program put at a target while the install ran, which the install does not replace. One that has gone
// again since was most likely a file, or a file that another package came to list.
int TextOfWhatWasPutThere(ePathType type)
{
    switch (type) {
    case ePathType::None:
    case ePathType::File:
        return kTextFilePutMeanwhile;
    case ePathType::Directory:
        return kTextFolderPutMeanwhile;
    case ePathType::Link:
        return kTextLinkPutMeanwhile;
    default:
        return kTextOtherPutMeanwhile;
    }
}

} // namespace

void cErrorDispl::OnPaint(cCanvas& canvas)
{
    FillCanvas(canvas, kWhite);
    if (!GetCaption() || !SelectTextStyle(canvas, GetDefaultFont(), GetBackgroundColour(), kWhite))
        return;
    const _guardchar<char> text = m_path.IsNull() ? _guardchar<char>(GetCaption())
                                                  : FitPathInSentence(canvas, {GetWidth(), GetHeight()}, 0,
                                                                      m_format.Text(), m_path.Text(), m_other.Text());
    canvas.DrawTextEx(0, 0, GetWidth(), GetHeight(), eTextAlign::Left, 0, text.Text(), nullptr, false);
}

void cErrorDispl::SetPathMessage(const char* format, const char* path, const char* other)
{
    m_format = format;
    m_path = path ? path : "";
    m_other = other ? other : "";
    SetCaption(FormatText(format, m_path.Text(), m_other.Text()).Text(), -1, true);
}

void cFinishPanel::InitStyle()
{
    cPanelChild::InitStyle();
    SetColours(kWhite, kWhite);
    AddChild(&m_result, 10, 10, -21, 20);
    m_result.SetColours(kFormText, kWhite, kWhite);
    m_result.SetFont(GetBoldFont());
    AddChild(&m_message, 10, kMessageTop, -21, kFirstBoxTop - kMessageTop);
}

void cFinishPanel::Prepare(const cInstallContext& context)
{
    m_runBoxes.clear();
    const bool done = context.jobResult == eInstallResult::Done;
    m_result.SetText(GetString(done ? kTextSuccess : kTextError), eTextAlign::Left, true);
    m_message.SetBackgroundColour(done ? kFormText : kErrorText);
    // A failure offers no programs to start: its explanation has the page below the title.
    m_message.SetSize(m_message.GetWidth(),
                      done ? kFirstBoxTop - kMessageTop : GetHeight() - kMessageTop - kBottomMargin, false);
    if (done) {
        m_message.SetCaption(GetString(kTextHowToStart), -1, true);
        AddRunBoxes(context);
    } else if (context.jobResult == eInstallResult::KeptForAnotherRecord) {
        m_message.SetPathMessage(GetString(kTextKeptForAnotherRecord), context.failurePath.Text(),
                                 context.failurePackage.Text());
    } else if (context.WasTakenMeanwhile()) {
        m_message.SetPathMessage(GetString(TextOfWhatWasPutThere(context.foundMeanwhile)), context.failurePath.Text(),
                                 "");
    } else if (context.jobResult != eInstallResult::Unfinished) {
        m_message.SetCaption(GetString(kTextError + static_cast<int>(context.jobResult)), -1, true);
    }
}

void cFinishPanel::AddRunBoxes(const cInstallContext& context)
{
    _chainlist<sVUZUVRunItem> items;
    context.GetPlacedRunItems(items);
    for (int top = kFirstBoxTop; const sVUZUVRunItem& item : items) {
        sRunBox& run = m_runBoxes.emplace_back();
        run.item = item;
        AddChild(&run.box, 15, top, -31, 18);
        run.box.SetColours(kFormText, kWhite, kWhite);
        run.box.SetText(item.label.Text(), eTextAlign::Left, false);
        run.box.SetChecked(item.checked, false);
        top += kBoxPitch;
        if (top > GetHeight() - kBottomMargin)
            break;
    }
}

void cFinishPanel::RunCheckedPrograms()
{
    for (const sRunBox& run : m_runBoxes)
        if (run.box.IsChecked())
            StartRunItem(run.item);
}

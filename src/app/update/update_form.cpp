#include "app/update/update_form.h"

#include "app/core/app_settings.h"
#include "app/core/installed_files.h"
#include "app/core/update/update_archive.h"
#include "app/core/web_address.h"
#include "app/forms/run_form.h"
#include "app/language/app_language.h"
#include "app/look/package_style.h"
#include "app/update/update_downloader.h"
#include "controls/dialogs/file_choose.h"
#include "controls/dialogs/message_form.h"
#include "system/files/file_system.h"
#include "system/files/paths.h"
#include "system/io/file_io.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

constexpr char kSection[] = "zera::updi";
enum eText {
    kTextTitle,
    kTextHeadline,
    kTextNotesTitle,
    kTextInstall,
    kTextNotNow,
    kTextSaveAs,
    kTextAllFiles,
    kTextCannotCreate,
    kTextRetry,
    kTextCannotStart,
    kTextOpenWebSite,
    kTextDownloadInBrowser,
    kTextOverwrite,
    kTextDownloading,
    kTextServerError,
    kTextCannotWrite,
};

enum eResult { kResultDeclined = 0, kResultStarted = 1 };

constexpr char kDownloadFolderKey[] = "installer/temp";
// A name that somebody else has taken is passed over for another, up to this many times: nobody can guess them.
constexpr unsigned kPartFileAttempts = 16;
constexpr std::string_view kPartSuffix = ".part";
constexpr unsigned kArchivePermissions = 0644;
constexpr sSize kFormSize{500, 450};
constexpr int kNotesTitleGap = 10;
constexpr int kNotesLineStep = 14;

} // namespace

bool ShowUpdateInfo(const sUpdateInfo& info, cChildElement* owner)
{
    const char* const title = GetAppString(kSection, kTextTitle);
    return RunForm(owner, title, kFormSize, std::make_unique<cSoftUpdateInfoForm>(info)) == kResultStarted;
}

const char* cSoftUpdateInfoForm::GetStringSection() const
{
    return kSection;
}

void cSoftUpdateInfoForm::OnCreate()
{
    cCustomForm::OnCreate();
    cPanelChild& panel = *GetClientPanel();

    panel.AddChild(&m_headline, 10, 0, -21, kHeadingHeight);
    m_headline.SetSentence(GetString(kTextHeadline), m_info.name.Text(), false);

    panel.AddChild(&m_notes, 10, 50, -21, -151);
    m_notes.SetColours(kPackageFrameColour, kWhite, kPackageTextColour);
    m_notes.SetTexts(FormatText(GetString(kTextNotesTitle), FormatVersion(m_info.offer.version).Text()).Text(),
                     m_info.offer.releaseNotes.text);
    m_notes.SetTitleGap(kNotesTitleGap);
    m_notes.SetLineSteps(1, kNotesLineStep);

    panel.AddChild(&m_webSiteLink, 10, -91, -21, 20);
    StylePackageLink(m_webSiteLink, GetString(kTextOpenWebSite));
    panel.AddChild(&m_downloadLink, 10, -71, -21, 20);
    StylePackageLink(m_downloadLink, GetString(kTextDownloadInBrowser));

    AddChild(&m_install, -256, -33, 115, 25);
    m_install.SetCaption(GetString(kTextInstall), -1, false);
    AddChild(&m_notNow, -126, -33, 115, 25);
    m_notNow.SetCaption(GetString(kTextNotNow), -1, false);
    // Return installs, so the button shows the focus from the start.
    m_install.Focus();
}

bool cSoftUpdateInfoForm::OnAction(cChildElement* sender, cChildAction* action)
{
    if (sender == &m_notes && action->code == cPropDispAreaChild::kActionResize) {
        m_notes.SetContentHeight(static_cast<cPropDispAreaChild::cPropDispResizeAction*>(action)->height);
        return true;
    }
    return (action->code == kActionPlain && OnClick(sender)) || cCustomForm::OnAction(sender, action);
}

bool cSoftUpdateInfoForm::OnClick(const cChildElement* sender)
{
    if (sender == &m_install)
        OnInstall();
    else if (sender == &m_notNow)
        OnCancel();
    else if (sender == &m_webSiteLink)
        OpenWebAddress(m_info.offer.webSiteUrl.text);
    else if (sender == &m_downloadLink)
        OpenWebAddress(m_info.offer.downloadUrl.text);
    else
        return false;
    return true;
}

bool cSoftUpdateInfoForm::OnCancel()
{
    EndModal(kResultDeclined);
    return true;
}

bool cSoftUpdateInfoForm::OnInstall()
{
    m_install.Disable(true);
    if (DownloadAndStart())
        EndModal(kResultStarted);
    m_install.Enable();
    // Disabled, the button lost the focus, which is to show where Return goes.
    m_install.Focus();
    return true;
}

// The download goes into a file that this process alone has made, beside the chosen name, and takes that name only once
// it is whole. A file that somebody else has put at the chosen name, or at the new one, is never opened for writing.
bool cSoftUpdateInfoForm::DownloadAndStart()
{
    _guardchar<char> path;
    if (!ChooseArchivePath(path))
        return false;
    cFileIO archive;
    std::string partPath;
    if (!CreatePartFile(path.Text(), archive, partPath))
        return Fail(kTextCannotCreate);
    bool verified = false;
    if (!Download(archive, verified)) {
        RemoveFile(partPath.c_str());
        return false;
    }
    if (!RenameFile(partPath.c_str(), path.Text())) {
        RemoveFile(partPath.c_str());
        return Fail(kTextCannotWrite);
    }
    // An update has no signature: only the servers' certificates vouch for the program, which may run as root.
    return (verified && StartInstallerFromArchive(archive)) || Fail(kTextCannotStart);
}

bool cSoftUpdateInfoForm::ChooseArchivePath(_guardchar<char>& path)
{
    const char* const lastSlash = std::strrchr(m_info.offer.downloadUrl.Text(), '/');
    if (!lastSlash)
        return false;
    cApplicationConfig& settings = *AppSettings();
    sFileChooseDesc choice;
    choice.name = lastSlash + 1;
    settings.GetString(kDownloadFolderKey, choice.folder);
    choice.filters.Resize(1);
    choice.filters.data[0] = {GetString(kTextAllFiles), "*", {}};
    if (!ShowFileSaveDialog(this, GetString(kTextSaveAs), choice))
        return false;

    path = choice.name;
    if (_guardchar<char> folder;
        GetParentPath(path.Text(), folder) && settings.SetString(kDownloadFolderKey, folder.Text()))
        settings.SaveAll();
    // A dangling link counts too, as the file would be created where it points.
    return GetOwnPathType(path.Text()) == ePathType::None || AskConfirmWarning(this, GetString(kTextOverwrite));
}

bool cSoftUpdateInfoForm::CreatePartFile(const char* path, cFileIO& file, std::string& partPath)
{
    // Beside the chosen name, with a random part that fits whatever that name's length: the folder may be /tmp, where
    // other users can make any name that they can guess, and the server's name may take all the room that a name has.
    for (unsigned attempt = 0; attempt < kPartFileAttempts; ++attempt) {
        if (!RandomPathBeside(path, kPartSuffix, partPath))
            return false;
        if (file.CreateExclusive(partPath.c_str(), kFileReadWrite, kArchivePermissions))
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool cSoftUpdateInfoForm::Download(cFileIO& archive, bool& verified)
{
    do {
        if (!archive.SetSize(0) || !archive.Seek(0))
            return Fail(kTextCannotWrite);
        verified = m_info.offer.verified;
        auto downloader = std::make_unique<cUpdateDownloader>(archive, m_info.offer.downloadUrl.text, verified);
        switch (RunProgressForm(this, std::move(downloader), GetString(kTextDownloading))) {
        case kDownloadComplete:
            return archive.Sync() || Fail(kTextCannotWrite);
        case kDownloadCancelled:
            return false;
        case kDownloadWriteFailed:
            return Fail(kTextCannotWrite);
        case kDownloadIncomplete:
            break;
        default:
            return Fail(kTextServerError);
        }
    } while (AskConfirmWarning(this, GetString(kTextRetry)));
    return false;
}

bool cSoftUpdateInfoForm::Fail(int textId)
{
    ShowErrorMessage(this, GetString(textId));
    return false;
}

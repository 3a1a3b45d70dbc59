// Presents a package's new version, and downloads and starts its installer on request. For the GUI thread.
#pragma once

#include "app/core/update/update_check.h"
#include "app/look/buttons.h"
#include "app/look/package_heading.h"
#include "controls/properties/display_area.h"
#include "toolkit/widgets/custom_form.h"
#include "toolkit/widgets/link_element.h"

#include <string>

class cFileIO;

struct sUpdateInfo {
    _guardchar<char> name;
    sUpdateOffer offer;
};

// True when the installer was started. The owner may be null.
bool ShowUpdateInfo(const sUpdateInfo& info, cChildElement* owner);

class cSoftUpdateInfoForm : public cCustomForm
{
public:
    // The information must outlive the form.
    explicit cSoftUpdateInfoForm(const sUpdateInfo& info) : m_info(info) {}

    void OnCreate() override;
    bool OnAction(cChildElement* sender, cChildAction* action) override;
    const char* GetStringSection() const override;
    bool OnCancel() override;
    bool OnOK() override { return OnInstall(); }

private:
    bool OnClick(const cChildElement* sender);
    bool OnInstall();
    // These three tell the user why they fail, unless that was the user's choice.
    bool DownloadAndStart();
    bool ChooseArchivePath(_guardchar<char>& path);
    static bool CreatePartFile(const char* path, cFileIO& file, std::string& partPath);
    bool Download(cFileIO& archive, bool& verified);
    bool Fail(int textId);

    const sUpdateInfo& m_info;
    cPackageHeading m_headline;
    cPropDispAreaChild m_notes;
    cLinkElement m_webSiteLink;
    cLinkElement m_downloadLink;
    cWZIButton m_install;
    cWZIButton m_notNow;
};

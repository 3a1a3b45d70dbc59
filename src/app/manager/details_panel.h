#pragma once

#include "app/look/buttons.h"
#include "app/look/package_heading.h"
#include "app/manager/installed_entry.h"
#include "toolkit/widgets/link_element.h"
#include "toolkit/widgets/panel.h"
#include "toolkit/widgets/picture_element.h"

#include <array>
#include <deque>

// The lower half of the manager window, which describes one package. It opens its links itself, and leaves the clicks
// of its buttons to its parent. For the GUI thread.
class cDetailsPanel : public cPanelChild
{
public:
    // Once the panel is attached.
    void Build();

    // The entry is borrowed until the next call of either.
    void ShowDetails(sInstalledEntry& entry);
    void ForgetEntry();
    const sInstalledEntry* GetEntry() const { return m_entry; }

    bool OnAction(cChildElement* sender, cChildAction* action) override;

    cWZIButton updateButton;
    cWZIButton uninstallButton;

private:
    void AddButton(cWZIButton& button, int x, int textId);
    void ShowControlLinks();
    void ShowWebLinks();

    const sInstalledEntry* m_entry = nullptr;
    cPictureElement m_icon;
    cPackageHeading m_name;
    cStaticElement m_version;
    cStaticElement m_installDate;
    std::deque<cLinkElement> m_controlLinks;
    std::array<cLinkElement, 3> m_webLinks;
};

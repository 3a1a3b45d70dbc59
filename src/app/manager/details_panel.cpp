/*
 * Shows one installed package and opens its links. Build attaches the fixed elements once; after
 * that ShowDetails fills them from a borrowed entry, and ForgetEntry lets go of that entry and its
 * links. The links of the package's programs are created anew for each entry, while the web links
 * are kept and are hidden or placed again. A click on a link comes back through OnAction, which
 * uses the target stored in the link and not the entry.
 */
#include "app/manager/details_panel.h"

#include "app/core/web_address.h"
#include "app/language/app_language.h"
#include "app/look/package_style.h"
#include "app/manager/manager_texts.h"
#include "system/files/file_system.h"
#include "system/process/desktop_open.h"

namespace {

constexpr int kTextLeft = 85;
constexpr int kLineHeight = 20;
// The name stands right above the version, beside the icon.
constexpr int kVersionTop = 70;
constexpr sRect kFirstControlLink{kTextLeft, 115, 300, kLineHeight};
constexpr sPoint kFirstWebLink{390, 70};

// The row number is also the index into m_webLinks, so the table needs a row for each element of
// that array. The order here is the order on the screen.
constexpr struct {
    eManagerText text;
    _guardchar<char> sInstalledEntry::*address;
} kWebLinks[] = {
    {kManagerTextPublisher, &sInstalledEntry::publisher},
    {kManagerTextSupport, &sInstalledEntry::support},
    {kManagerTextUpdates, &sInstalledEntry::updates},
};

// A command with arguments has its program in quotes. A bare path that is gone must not be split at its blanks, which
// would name another program.
bool RunControlCommand(const char* command)
{
    return *command == '"' || GetPathType(command) != ePathType::None ? OpenWithDesktop(command)
                                                                      : OpenWebAddress(command);
}

} // namespace

void cDetailsPanel::Build()
{
    SetColours(kWhite, kWhite);
    AddChild(&m_icon, 15, 20, 48, 48);
    m_icon.SetTransparent(true);
    AddChild(&m_name, kTextLeft, kVersionTop - kHeadingHeight, 350, kHeadingHeight);
    AddChild(&m_version, kTextLeft, kVersionTop, 200, kLineHeight);
    StylePackageLabel(m_version);
    AddChild(&m_installDate, kTextLeft, 90, 200, kLineHeight);
    StylePackageLabel(m_installDate);
    // Tab follows the screen: the buttons from the left, the web links, then the programs' links below them.
    AddButton(updateButton, -246, kManagerTextUpdate);
    AddButton(uninstallButton, -116, kManagerTextUninstall);
    for (cLinkElement& link : m_webLinks) {
        AttachChild(&link, kFirstWebLink.x, kFirstWebLink.y, 1, 1);
        link.Hide(false);
    }
}

void cDetailsPanel::AddButton(cWZIButton& button, int x, int textId)
{
    AddChild(&button, x, 0, 115, 30);
    button.SetCaption(GetString(textId), -1, false);
    button.SetColours(kPackageTextColour, kWhite, kPackageFrameColour, kButtonHighlightColour);
}

// Everything of the previous entry goes first, so no link keeps a target from it. m_entry must be
// set before ShowControlLinks and ShowWebLinks, which read it.
void cDetailsPanel::ShowDetails(sInstalledEntry& entry)
{
    ForgetEntry();
    m_entry = &entry;
    m_icon.SetPicture(&entry.icon48);
    // The name is passed as an argument and not as the format, so a percent sign in it is shown as
    // it is.
    m_name.SetSentence("%s", entry.name.Text(), false);
    const auto version = FormatText(GetString(kManagerTextVersion), FormatVersion(entry.version).Text());
    m_version.SetCaption(version.Text(), -1, false);
    const auto installDate = FormatText(GetString(kManagerTextInstallDate), entry.installDate.Text());
    m_installDate.SetCaption(installDate.Text(), -1, false);
    ShowControlLinks();
    ShowWebLinks();
    if (entry.HasUpdate())
        updateButton.Show(false);
    else
        updateButton.Hide(false);
    Invalidate();
}

// Must run before the entry is destroyed or replaced, as m_entry points into its owner's storage.
// It may be called with no entry shown.
void cDetailsPanel::ForgetEntry()
{
    m_entry = nullptr;
    m_icon.CreateBlank(1, 1);
    m_controlLinks.clear();
    for (cLinkElement& link : m_webLinks) {
        link.SetTarget(nullptr);
        link.Hide(false);
    }
}

void cDetailsPanel::ShowControlLinks()
{
    sRect place = kFirstControlLink;
    for (const sControlLink& control : m_entry->controlLinks) {
        // Links that would not fit whole are left out. In a panel 180 high, the links at 115, 135
        // and 155 fit, and one at 175 would end at 195, so the loop stops.
        if (place.y + place.height > GetHeight())
            break;
        // The link is attached by its address, and a deque leaves its earlier elements in place
        // when it grows at the end. A vector could move them.
        cLinkElement& link = m_controlLinks.emplace_back();
        AttachChild(&link, place.x, place.y, place.width, place.height);
        StylePackageLink(link, control.name.Text());
        link.SetTarget(control.command.Text());
        place.y += place.height;
    }
}

// Relies on ForgetEntry having hidden the links, since one without an address is skipped here and
// not touched.
void cDetailsPanel::ShowWebLinks()
{
    auto [x, y] = kFirstWebLink;
    for (size_t index = 0; index < m_webLinks.size(); ++index) {
        const _guardchar<char>& address = m_entry->*kWebLinks[index].address;
        if (address.IsEmpty())
            continue;
        cLinkElement& link = m_webLinks[index];
        // It was attached as a placeholder in Build and gets its real place here. Styling comes
        // after this, because attaching resets the element.
        AttachChild(&link, x, y, GetWidth() - x, kLineHeight);
        StylePackageLink(link, GetString(kWebLinks[index].text));
        link.SetTarget(address.Text());
        link.Show(false);
        // Moves on only after a link was shown, so a missing address leaves no gap: without a
        // publisher, support stands at 70 and updates at 90.
        y += kLineHeight;
    }
}

bool cDetailsPanel::OnAction(cChildElement* sender, cChildAction* action)
{
    const auto* const link = dynamic_cast<cLinkElement*>(sender);
    if (!link || action->code != kActionPlain)
        return cPanelChild::OnAction(sender, action);
    // The address of the sender tells the two kinds apart: a link in m_controlLinks holds a
    // command, any other a web address.
    if (std::ranges::any_of(m_controlLinks, [&](const cLinkElement& control) { return &control == link; }))
        RunControlCommand(link->GetTarget());
    else
        OpenWebAddress(link->GetTarget());
    return true;
}

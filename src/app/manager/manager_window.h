// The window that lists the installed packages, and updates and removes them. For the GUI thread.
#pragma once

#include "app/language/language_switch.h"
#include "app/manager/details_panel.h"
#include "app/manager/package_list.h"
#include "system/threads/job.h"

// Gives the exit code.
int RunManagerWindow();

class cPkgDeckForm : public cChildElement
{
public:
    void OnCreate() override;
    void OnPaint(cCanvas& canvas) override;
    bool OnAction(cChildElement* sender, cChildAction* action) override;
    const char* GetStringSection() const override;

private:
    static constexpr int kActionReadingFinished = kActionFirstOwn;

    // Reads the records and asks for each package's newest version. It touches no element.
    class cConfigReaderJob : public cJob
    {
    public:
        ~cConfigReaderJob() override;

        bool StartFor(cPkgDeckForm& form);
        // Once the form has received kActionReadingFinished.
        std::vector<sInstalledEntry> TakeEntries() { return std::exchange(m_entries, {}); }

    private:
        int Run() override;
        void ReadRecords();
        void OnFinish(int result) override;

        cPkgDeckForm* m_form = nullptr;
        std::vector<sInstalledEntry> m_entries;
    };

    void BuildTopRow();
    void BuildPanels();
    void BuildBottomRow();

    // What the user had chosen before the list was read again: the package, and the element with the focus.
    struct sChoice {
        _guardchar<char> id;
        int row = 0;
        cElementRef focused{nullptr};
    };

    void Refresh(const cElementRef& focused);
    void RememberChoice(const cElementRef& focused);
    void FinishReading();
    int ChosenRow() const;
    void ChooseRow(int row);
    void PlaceFocus(bool samePackage);
    void SelectEntry(sInstalledEntry* entry);

    bool OnClick(const cChildElement* sender);
    void RequestUpdate();
    void Uninstall();

    cWZISelButton m_titleButton;
    cLangSwitchCtl m_languageSwitch;
    cPanelChild m_listPanel;
    cPackageList m_list;
    cStaticElement m_message;
    cDetailsPanel m_details;
    cLinkElement m_removeLink;
    cWZIButton m_refreshButton;
    sChoice m_choice;
    // Last, so that it stops before anything else goes.
    cConfigReaderJob m_reader;
};

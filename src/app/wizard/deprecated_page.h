// The two faces of the page that removes the packages which the new one replaces.
#pragma once

#include "app/core/install/install_context.h"
#include "app/wizard/job_panel.h"
#include "controls/list_view/list_view.h"

using DeprecatedPackages = _chainlist<sDeprecatedPackage>;

// One row with a check box for each package. It takes its texts from the wizard. For the GUI thread.
class cDeprecatedList : public cListViewChild
{
public:
    enum class eChoice { Stay, Skip, Remove };

    // Once it is attached.
    void Build();
    void Fill(const DeprecatedPackages& packages);
    // Asks back about rows that are not checked. For Remove it has marked the packages that are to go as selected.
    eChoice Choose(DeprecatedPackages& packages);
};

// Runs the uninstaller of each selected package, and takes those that are gone out of the list. It can't be stopped.
class cSoftUninstallerPanel : public cJobPanel
{
public:
    ~cSoftUninstallerPanel() override { StopAndJoin(); }

    // Until the job has ended, the list is the job's alone.
    bool Start(DeprecatedPackages& packages);

private:
    int Run() override;

    DeprecatedPackages* m_packages = nullptr;
};

/*
 * Lets the user choose which packages to remove, then uninstalls those in a job. Both classes work
 * on one list: Choose marks its entries as selected, and Start has to come after it, as Run acts
 * on those marks and then swaps in what remains.
 */
#include "app/wizard/deprecated_page.h"

#include "app/core/uninstall/uninstaller_process.h"
#include "app/look/colours.h"
#include "app/look/fonts.h"
#include "app/wizard/wizard_texts.h"
#include "controls/dialogs/message_form.h"

namespace {

constexpr int kNameColumn = 1;
constexpr int kScrollBarRoom = 25;

} // namespace

void cDeprecatedList::Build()
{
    ShowHeader(false);
    AddColumn(kNameColumn, nullptr, GetWidth() - kScrollBarRoom, eTextAlign::Left);
    SetCheckBoxes(true);
    SetFillColour(kWhite, false);
    SetColumnFont(kNameColumn, GetTextFont());
    SetColumnTextColour(kNameColumn, kFormText, false);
    SetCaption(GetString(kWizardNothingDeprecated), -1, false);
}

void cDeprecatedList::Fill(const DeprecatedPackages& packages)
{
    DeleteAllRows();
    // Rows follow the list's order, on which Choose relies to match a row with its package.
    for (int row = 0; const sDeprecatedPackage& package : packages) {
        SetCellText(row, kNameColumn, package.displayName.Text());
        SetRowChecked(row++, true, false);
    }
}

cDeprecatedList::eChoice cDeprecatedList::Choose(DeprecatedPackages& packages)
{
    if (packages.IsEmpty())
        return eChoice::Skip;
    const bool anyChecked = IsAnyRowChecked();
    if (!anyChecked && AskConfirmWarning(this, GetString(kWizardAskKeepAll)))
        return eChoice::Skip;

    // Whoever won't keep them all has them all removed.
    for (int row = 0; sDeprecatedPackage & package : packages)
        package.selected = !anyChecked || IsRowChecked(row++);
    // With rows 0 and 2 of three checked, the second package is to stay, so the question is asked.
    // Refusing gives Stay, and the next call sets the marks anew.
    const bool agreed = std::ranges::all_of(packages, &sDeprecatedPackage::selected) ||
                        AskConfirmWarning(this, GetString(kWizardAskKeepSome));
    return agreed ? eChoice::Remove : eChoice::Stay;
}

bool cSoftUninstallerPanel::Start(DeprecatedPackages& packages)
{
    // Packages that are not selected get a step too, so that the step numbers in Run match the
    // positions in the list.
    std::vector<_guardchar<char>> names;
    for (const sDeprecatedPackage& package : packages)
        names.push_back(package.displayName);
    SetSteps(std::move(names));
    m_packages = &packages;
    return !packages.IsEmpty() && cJob::Start();
}

int cSoftUninstallerPanel::Run()
{
    DeprecatedPackages remaining;
    for (int step = 0; sDeprecatedPackage & package : *m_packages) {
        SetStep(step++);
        if (package.selected) {
            package.removalFailed = RunManagerUninstall(package.codename.Text());
            OnProgress(100);
        }
        if (!package.selected || package.removalFailed)
            remaining.Append(package);
    }
    // Kept and failed packages become the list only here, once the loop has finished walking the
    // old one.
    m_packages->Swap(remaining);
    return 0;
}

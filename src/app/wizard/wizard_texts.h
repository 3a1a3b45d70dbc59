// The texts of the wizard's frame.
#pragma once

inline constexpr char kWizardSection[] = "zera::instw";

enum eWizardText {
    kWizardTitle,
    kWizardNext,
    kWizardWelcomeLabel,
    kWizardReadmeLabel,
    kWizardLicenceLabel,
    kWizardTargetLabel,
    kWizardInstallLabel,
    kWizardFinishLabel,
    kWizardWelcomeHeading,
    kWizardReadmeHeading,
    kWizardLicenceHeading,
    kWizardTargetHeading,
    kWizardInstallHeading,
    kWizardFinishHeading,
    kWizardClose,
    kWizardAskClose,
    kWizardConfirmReadme,
    kWizardAcceptLicence,
    kWizardDeprecatedLabel,
    kWizardDeprecatedHeading,
    kWizardAskKeepAll,
    kWizardAskKeepSome,
    kWizardAskPartialRemoval,
    kWizardNothingDeprecated,
    kWizardAskAbort,
    kWizardFileInUse,
};
